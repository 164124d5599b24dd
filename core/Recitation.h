// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// A typed recitation compared with the verse it should be, character by character.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace morvasti {

// Typed text longer than this (in code units) is not compared: the window says so instead.
inline constexpr std::size_t kRecitationLimit = 2000;

// White space (line ends, U+3000 and the other Unicode spaces) and punctuation, full- and
// half-width, are left out on both sides before comparing.
bool IsIgnoredInRecitation(char32_t c);

enum class MarkKind : std::uint8_t {
    Right,   // typed == expected
    Wrong,   // typed in place of expected
    Missing, // expected, not typed
    Extra,   // typed, not in the verse
};

struct CharMark
{
    MarkKind kind = MarkKind::Right;
    char32_t expected = 0; // the verse's character; 0 for Extra
    char32_t typed = 0;    // the reader's character; 0 for Missing

    friend bool operator==(const CharMark &, const CharMark &) = default;
};

struct RecitationResult
{
    bool tooLong = false;        // typed was past kRecitationLimit; nothing compared
    std::vector<CharMark> marks; // in order; Extra marks stand where they were typed
    std::int32_t right = 0;
    std::int32_t verseChars = 0; // characters of the verse that count (none ignored)
    std::int32_t extra = 0;

    // right / (verseChars + extra): in [0, 1], and 1 only when the typed characters are the
    // verse's exactly. An empty verse scores 0.
    double Score() const;
};

// Aligns typed with verse by the least number of edits (a character wrong, missing or extra
// each costs one), so that one character left out does not mark the rest of the line wrong.
// Characters are code points: a pair of surrogates is one character.
// Time grows with the product of the two lengths (at most kRecitationLimit times the verse's);
// memory stays small: a byte a cell of the edit matrix up to kRecitationMatrixCells cells, and
// past that (a verse of thousands of characters against a long recitation) the verse is split
// in halves, each aligned on its own where two rows of costs show the best split of the typed
// text, which finds an alignment of the same least cost in about twice the time.
RecitationResult CompareRecitation(std::u16string_view verse, std::u16string_view typed);

inline constexpr std::size_t kRecitationMatrixCells = std::size_t{1} << 22;

// The same with another bound on the cells of the matrix (tests reach the split with it).
RecitationResult CompareRecitation(std::u16string_view verse, std::u16string_view typed, std::size_t matrixCells);

} // namespace morvasti
