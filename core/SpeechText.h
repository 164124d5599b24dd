// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// What a speech engine is handed for 朗读: the text cut into segments (a formula's name, each
// half line, each clause of prose), each spoken as the readings of its characters in
// tone-numbered pinyin ("bai2 zhu2") for a pinyin voice, with the pause that follows it and
// the span of the text that it reads, so that the window can mark the segment being read.
// The engine never sees the characters themselves: a voice given 白术 or 人参 picks its own
// readings and gets them wrong.

#include "Readings.h"
#include "VerseEntries.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvasti {

// Pauses after a segment, in milliseconds.
inline constexpr std::int32_t kPauseAfterName = 700;   // a formula's name, before its verse
inline constexpr std::int32_t kPauseAfterHalf = 300;   // a half line (U+3000 or a line end)
inline constexpr std::int32_t kPauseAfterClause = 250; // ， 、 ； ：
inline constexpr std::int32_t kPauseAfterSentence = 450; // 。 ！ ？

struct SpeechSegment
{
    std::int32_t start = 0;  // whole-text position of the first character read
    std::int32_t length = 0; // code units up to the end of the last character read
    std::string spoken;      // tone-numbered syllables separated by one space, ASCII
    std::int32_t pauseAfter = 0; // milliseconds of silence after it
    std::int32_t readings = 0;   // how many syllables it speaks

    bool operator==(const SpeechSegment &) const = default;
};

// The segments of text, whose first code unit stands at offset in the whole text, given the
// readings of text (ReadingsOf(text) or the same positions). A segment ends at a line end
// (CR, LF, U+2029) or U+3000 where lineEndsBreak, else at U+3000 only (prose wrapped over
// several lines reads on across its line ends), and at Chinese or ASCII clause and sentence
// punctuation. Han characters are read by their readings, digits (ASCII or full-width) as
// the Chinese numerals; every other character (Latin letters, brackets, quotes, marks) is
// not spoken. A segment with nothing to speak is left out and its pause goes to the one
// before it, the longer of the two kept; the last segment's pause is kept too.
std::vector<SpeechSegment> ComposeSpeech(std::u16string_view text, std::int32_t offset,
                                         const std::vector<CharReading> &readings,
                                         bool lineEndsBreak = true);

// The same with the readings of ReadingsOf; where !lineEndsBreak the readings are taken with
// the line ends removed, so that a word wrapped over a line end keeps its fixed reading.
std::vector<SpeechSegment> ComposeSpeech(std::u16string_view text, std::int32_t offset,
                                         bool lineEndsBreak = true);

// A formula: its name, a longer pause, then its verse half line by half line. Positions are
// those of wholeText, the text that entry was read from.
std::vector<SpeechSegment> ComposeEntrySpeech(std::u16string_view wholeText, const VerseEntry &entry);

struct TextSpan
{
    std::int32_t start = 0;
    std::int32_t length = 0;
    bool operator==(const TextSpan &) const = default;
};

// The paragraph of prose at position (the introduction's text, wrapped over lines of its own):
// the lines from the one after the last empty line, or the last line ending a sentence (。！？
// or U+3000, with closing quotes or brackets after it), before position's line, through the
// next line ending a sentence or followed by an empty line, without the final line end. Empty
// where position stands on an empty line.
TextSpan ParagraphAt(std::u16string_view wholeText, std::int32_t position);

} // namespace morvasti
