// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace morvasti {

// A category heading line that some occurrence stands under, as the text writes it now:
// ">>>>>>" numeral "、" name. Any line that begins with ">>>>>>" is a heading; numeral is what
// stands between the six signs and the first "、" (empty when the line has no "、", and then
// name is the rest of the line).
struct CategoryPlace
{
    std::int32_t line = 0;      // 0-based line number
    std::int32_t lineStart = 0; // position of the line's first code unit
    std::u16string_view numeral;
    std::u16string_view name;
};

// A formula entry line that some occurrence stands under: ASCII digits, a full-width "．" or an
// ASCII ".", and a name of at least one code unit, e.g. "1．四君子汤".
struct EntryPlace
{
    std::int32_t line = 0;
    std::int32_t lineStart = 0;
    std::u16string_view number; // the digits, e.g. "12"
    std::u16string_view name;
};

inline constexpr std::int32_t kNoPlace = -1;

// One occurrence of a query. category and entry index Occurrences::categories and ::entries,
// or are kNoPlace.
struct Occurrence
{
    std::int32_t start = 0;  // position of the first code unit in the whole text
    std::int32_t length = 0; // code units of the text that matched
    std::int32_t line = 0;   // 0-based line of the first code unit; a line's CR LF belongs to it
    std::int32_t category = kNoPlace;
    std::int32_t entry = kNoPlace;

    friend bool operator==(const Occurrence &, const Occurrence &) = default;
};

// Every occurrence in text order, and the headings and entries that they stand under, each
// listed once, in text order, and only when some occurrence refers to it. The views point into
// the whole text that was searched: they are valid while that text lives unchanged.
struct Occurrences
{
    std::vector<Occurrence> hits;
    std::vector<CategoryPlace> categories;
    std::vector<EntryPlace> entries;

    const CategoryPlace *CategoryOf(const Occurrence &hit) const
    {
        return hit.category == kNoPlace ? nullptr : &categories[static_cast<std::size_t>(hit.category)];
    }
    const EntryPlace *EntryOf(const Occurrence &hit) const
    {
        return hit.entry == kNoPlace ? nullptr : &entries[static_cast<std::size_t>(hit.entry)];
    }
};

// Every occurrence of query in wholeText (lines ended by LF, normally CR LF), from the start,
// without overlaps: after a hit the search goes on behind it. A hit is the exact sequence of
// code units of the query, except that ASCII letters match in either case. A line end in the
// query, whether CR LF, LF alone or CR alone, stands for the text's CR LF. An empty query finds
// nothing. Only the first 2^31 - 1 code units are searched.
//
// Where a hit stands is read from the text's own shape in the same pass: its category is the
// last heading line at or above the hit's line (none above: no category); its entry is the last
// entry line at or above the hit's line, unless a heading, a supplement line ("增辑" alone) or
// an appendix heading (a line beginning with "附：") stands between them or is the hit's line.
Occurrences FindOccurrences(std::u16string_view wholeText, std::u16string_view query);

// Occurrences found otherwise (only their start and length are read: in text order, without
// overlaps, inside the first 2^31 - 1 code units) with their lines, categories and entries as
// FindOccurrences gives them, by the same rules, in one pass over the lines up to the last hit.
Occurrences PlaceOccurrences(std::u16string_view wholeText, std::vector<Occurrence> hits);

// FindOccurrences(wholeText, query) and, placed in the same pass by the same rules, others: hits
// found otherwise (only their start and length are read: in text order, without overlaps among
// them or with a hit of query, none starting on an LF). All of them in text order.
Occurrences FindOccurrencesAlongWith(std::u16string_view wholeText, std::u16string_view query,
                                     std::vector<Occurrence> others);

} // namespace morvasti
