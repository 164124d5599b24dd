// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// Fuzz target for FindOccurrences, checked against a reference written the slow, obvious way:
// the text split into lines, each line's category and entry worked out line by line, the
// query tried at every position.
//
// Input: the first byte chooses the shape, the rest are 16-bit values (two bytes each). Bit 0
// of the first byte maps every value onto a token of the verse text's shape (the heading mark,
// numerals, entry numbers and stops, "增辑", "附：", line ends in three forms, letters in both
// cases, a character outside the Basic Multilingual Plane), so that headings, entries and hits
// are common; otherwise the values are code units as they are. Bits 1 to 4 give the number of
// values that make the query, which comes first; the rest is the text.
#include "FuzzInput.h"
#include "Core.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::u16string_view kTokens[] = {
    u">>>>>>", u"、", u"十一", u"1", u"23", u"．", u".", u"增辑",
    u"附：", u"\r\n", u"\n", u"\r", u"a", u"A", u"黄芪", u"\U00020000",
};

void Check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "mismatch: %s\n", what);
        std::abort();
    }
}

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// Every line end of the query, in any of its three forms, as CR LF.
std::u16string Normalised(std::u16string_view query)
{
    std::u16string lf;
    for (std::size_t i = 0; i < query.size(); ++i) {
        if (query[i] == u'\r' && i + 1 < query.size() && query[i + 1] == u'\n')
            continue; // the LF that follows stands for both
        lf += query[i] == u'\r' ? u'\n' : query[i];
    }
    std::u16string crlf;
    for (char16_t c : lf) {
        if (c == u'\n')
            crlf += u'\r';
        crlf += c;
    }
    return crlf;
}

struct RefLine
{
    std::size_t start;
    std::u16string_view text; // without CR LF
};

std::vector<RefLine> SplitLines(std::u16string_view whole)
{
    std::vector<RefLine> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= whole.size(); ++i) {
        if (i == whole.size() || whole[i] == u'\n') {
            auto text = whole.substr(start, i - start);
            if (!text.empty() && text.back() == u'\r')
                text.remove_suffix(1);
            lines.push_back({start, text});
            start = i + 1;
        }
    }
    return lines;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

struct Where
{
    int heading = -1; // line numbers, -1: none
    int entry = -1;
};

// Each line's heading and entry, read from the top down.
std::vector<Where> Attribution(const std::vector<RefLine> &lines)
{
    std::vector<Where> out;
    Where now;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto text = lines[i].text;
        std::size_t digits = 0;
        while (digits < text.size() && IsDigit(text[digits]))
            ++digits;
        if (text.substr(0, 6) == u">>>>>>") {
            now.heading = static_cast<int>(i);
            now.entry = -1;
        } else if (digits > 0 && text.size() > digits + 1 && (text[digits] == u'．' || text[digits] == u'.')) {
            now.entry = static_cast<int>(i);
        } else if (text == u"增辑" || text.substr(0, 2) == u"附：") {
            now.entry = -1;
        }
        out.push_back(now);
    }
    return out;
}

void CheckAgainstReference(std::u16string_view text, std::u16string_view query)
{
    const morvasti::Occurrences found = morvasti::FindOccurrences(text, query);
    const std::u16string needle = Normalised(query);
    const auto lines = SplitLines(text);
    const auto where = Attribution(lines);

    std::size_t next = 0; // next hit to compare
    std::size_t line = 0;
    for (std::size_t at = 0; !needle.empty() && at + needle.size() <= text.size();) {
        bool same = true;
        for (std::size_t k = 0; k < needle.size() && same; ++k)
            same = Lower(text[at + k]) == Lower(needle[k]);
        if (!same) {
            ++at;
            continue;
        }
        Check(next < found.hits.size(), "a hit is missing");
        const auto &hit = found.hits[next++];
        Check(hit.start == static_cast<std::int32_t>(at), "start");
        Check(hit.length == static_cast<std::int32_t>(needle.size()), "length");
        while (line + 1 < lines.size() && lines[line + 1].start <= at)
            ++line;
        Check(hit.line == static_cast<std::int32_t>(line), "line");

        const auto *category = found.CategoryOf(hit);
        Check((category != nullptr) == (where[line].heading >= 0), "category or none");
        if (category) {
            const auto heading = lines[static_cast<std::size_t>(where[line].heading)];
            Check(category->line == where[line].heading, "category line");
            Check(category->lineStart == static_cast<std::int32_t>(heading.start), "category line start");
            const auto rest = heading.text.substr(6);
            const auto comma = rest.find(u'、');
            const auto numeral = comma == std::u16string_view::npos ? std::u16string_view{} : rest.substr(0, comma);
            const auto name = comma == std::u16string_view::npos ? rest : rest.substr(comma + 1);
            Check(category->numeral == numeral && category->name == name, "category numeral and name");
        }
        const auto *entry = found.EntryOf(hit);
        Check((entry != nullptr) == (where[line].entry >= 0), "entry or none");
        if (entry) {
            const auto entryLine = lines[static_cast<std::size_t>(where[line].entry)];
            Check(entry->line == where[line].entry, "entry line");
            Check(entry->lineStart == static_cast<std::int32_t>(entryLine.start), "entry line start");
            std::size_t digits = 0;
            while (IsDigit(entryLine.text[digits]))
                ++digits;
            Check(entry->number == entryLine.text.substr(0, digits) &&
                      entry->name == entryLine.text.substr(digits + 1),
                  "entry number and name");
        }
        at += needle.size();
    }
    Check(next == found.hits.size(), "a hit too many");

    // Each place is listed once, in text order, and some hit refers to it.
    std::vector<bool> categoryUsed(found.categories.size()), entryUsed(found.entries.size());
    for (const auto &hit : found.hits) {
        if (hit.category != morvasti::kNoPlace)
            categoryUsed[static_cast<std::size_t>(hit.category)] = true;
        if (hit.entry != morvasti::kNoPlace)
            entryUsed[static_cast<std::size_t>(hit.entry)] = true;
    }
    Check(std::find(categoryUsed.begin(), categoryUsed.end(), false) == categoryUsed.end(), "unused category");
    Check(std::find(entryUsed.begin(), entryUsed.end(), false) == entryUsed.end(), "unused entry");
    for (std::size_t i = 1; i < found.categories.size(); ++i)
        Check(found.categories[i - 1].line < found.categories[i].line, "categories in order");
    for (std::size_t i = 1; i < found.entries.size(); ++i)
        Check(found.entries[i - 1].line < found.entries[i].line, "entries in order");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::u16string query;
    std::u16string text;
    fuzz::QueryAndText(data, size, kTokens, query, text);
    CheckAgainstReference(text, query);
    return 0;
}
