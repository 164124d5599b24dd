// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// The tables behind Readings.h, generated at build time by scripts/build/make-reading-table.py. All of
// them are constant data: nothing runs to set them up.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace morvasti::readings {

inline constexpr std::uint16_t kNoReading = 0xFFFF;

// Every distinct reading, lower-case pinyin with its tone mark, sorted.
extern const std::u16string_view kSyllables[];
extern const std::size_t kSyllableCount;

// The default readings as runs of code points, in code point order: the code point first + k
// reads kSyllables[kRunReadings[offset + k]] for k < count, or has none (kNoReading).
struct CodeRun
{
    char32_t first;
    std::uint32_t count;
    std::uint32_t offset;
};
extern const CodeRun kRuns[];
extern const std::size_t kRunCount;
extern const std::uint16_t kRunReadings[];

// The words whose reading is fixed, by their first two code units (a word of one unit: that
// unit and 0), the longest first; the readings of word (one per character) are
// kWordReadings[readings ...].
struct FixedWord
{
    std::u16string_view word;
    std::uint32_t readings;
};
extern const FixedWord kWords[];
extern const std::size_t kWordCount;
extern const std::uint16_t kWordReadings[];

} // namespace morvasti::readings
