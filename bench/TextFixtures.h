// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "Core.h"

#include <string>

// Texts that the benchmarks search: the carried verse text as a pane holds it, a large text
// made of the verse text's non-heading lines, repeated, with one heading at its very end, and
// a large text of the whole verse text pasted many times.
namespace bench {

inline std::u16string CarriedVerse()
{
    return morvasti::WholeTextFromLines(morvasti::VerseText());
}

// codeUnits code units of verse lines (no category name among them), then the heading line of
// the given category.
inline std::u16string LargeTextWithHeadingAtEnd(std::size_t codeUnits, const morvasti::CategoryRow &row)
{
    std::u16string lines;
    const std::u16string verse = CarriedVerse();
    for (std::size_t at = 0; at < verse.size();) {
        const std::size_t end = verse.find(u"\r\n", at) + 2;
        if (verse.compare(at, 6, u">>>>>>") != 0)
            lines.append(verse, at, end - at);
        at = end;
    }
    std::u16string text;
    text.reserve(codeUnits + 32);
    while (text.size() < codeUnits)
        text.append(lines, 0, std::min(lines.size(), codeUnits - text.size()));
    text += morvasti::CategoryHeading(row);
    text += u"\r\n";
    return text;
}

// The carried verse text pasted again and again, headings and all, to codeUnits code units
// (cut at a line end).
inline std::u16string RepeatedVerse(std::size_t codeUnits)
{
    const std::u16string verse = CarriedVerse();
    std::u16string text;
    text.reserve(codeUnits + verse.size());
    while (text.size() + verse.size() <= codeUnits)
        text += verse;
    const auto cut = verse.rfind(u"\r\n", codeUnits - text.size());
    if (cut != std::u16string::npos && text.size() < codeUnits)
        text.append(verse, 0, cut + 2);
    return text;
}

// 10 MB of UTF-16 text.
inline constexpr std::size_t kLargeCodeUnits = 10u * 1024u * 1024u / 2u;

} // namespace bench
