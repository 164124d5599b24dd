// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// The reviewed readings files (resources/texts/*-pinyin.txt) as the tests read them, held
// against their texts by the tests' own reading of both files, without the core's tables.

#include "Core.h"
#include "TextLines.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace reviewed {

// Embedded at build time from resources/texts/, like the carried texts.
std::string_view VersePinyinText();
std::string_view IntroductionPinyinText();

// The Han ideographs, written out here rather than taken from the core.
inline bool IsIdeograph(char32_t c)
{
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x323AF);
}

// The code points of a line with their positions in it (surrogate pairs joined).
struct CodePoint
{
    char32_t c;
    std::int32_t at;
    std::int32_t length;
};

inline std::vector<CodePoint> CodePoints(std::u16string_view line)
{
    std::vector<CodePoint> out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char16_t u = line[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < line.size() && line[i + 1] >= 0xDC00 && line[i + 1] <= 0xDFFF) {
            out.push_back({0x10000 + ((char32_t{u} - 0xD800) << 10) + (line[i + 1] - 0xDC00u),
                           static_cast<std::int32_t>(i), 2});
            ++i;
        } else {
            out.push_back({u, static_cast<std::int32_t>(i), 1});
        }
    }
    return out;
}

// The readings of a line of a readings file, split at single spaces ("" for an empty line).
inline std::vector<std::u16string> SplitReadings(const std::u16string &line)
{
    std::vector<std::u16string> out;
    if (line.empty())
        return out;
    std::size_t from = 0;
    for (;;) {
        const auto space = line.find(u' ', from);
        out.push_back(line.substr(from, space == std::u16string::npos ? std::u16string::npos : space - from));
        if (space == std::u16string::npos)
            return out;
        from = space + 1;
    }
}

// A reading of the file placed on its character of the whole text (lines each ended by CR LF).
struct Placed
{
    std::int32_t start;  // in the whole text
    std::int32_t line;   // 0-based
    std::u16string reading;
};

// The file's readings on the text's Han characters, line by line as far as each line's counts
// agree; the lines where they do not are listed in misaligned (0-based).
struct Aligned
{
    std::vector<Placed> readings;
    std::vector<int> misaligned;
    std::size_t textLines = 0;
    std::size_t readingLines = 0;
};

inline Aligned Align(std::string_view textUtf8, std::string_view readingsUtf8)
{
    Aligned out;
    const auto text = Utf16Lines(textUtf8);
    const auto readings = Utf16Lines(readingsUtf8);
    out.textLines = text.size();
    out.readingLines = readings.size();
    std::int32_t lineStart = 0;
    for (std::size_t n = 0; n < text.size(); ++n) {
        std::vector<CodePoint> han;
        for (const auto &cp : CodePoints(text[n])) {
            if (IsIdeograph(cp.c))
                han.push_back(cp);
        }
        const auto tokens = n < readings.size() ? SplitReadings(readings[n]) : std::vector<std::u16string>{};
        if (tokens.size() != han.size() || n >= readings.size()) {
            out.misaligned.push_back(static_cast<int>(n));
        } else {
            for (std::size_t k = 0; k < han.size(); ++k)
                out.readings.push_back({lineStart + han[k].at, static_cast<std::int32_t>(n), tokens[k]});
        }
        lineStart += static_cast<std::int32_t>(text[n].size()) + 2;
    }
    return out;
}

} // namespace reviewed
