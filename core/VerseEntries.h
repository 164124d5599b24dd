// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// The verse text read as the work is built: categories, their sections (the main part, the
// later additions after "增辑", an appendix after "附："), the numbered formula entries and
// their verse lines, each split into its two halves. Find and recitation both read the text's
// shape through the line reader declared here, so the two agree on what an entry is.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace morvasti {

enum class LineKind : std::uint8_t {
    Heading,    // ">>>>>>" numeral "、" name
    Entry,      // ASCII digits, "．" or ".", a name of at least one code unit
    Supplement, // "增辑" alone
    Appendix,   // a line beginning with "附："
    Verse,      // anything else that is not empty
    Empty,
};

// What kind of line this is (the line without its CR LF). A line of nothing but white space
// (spaces, tabs, U+3000) counts as empty.
LineKind KindOfLine(std::u16string_view line);

inline constexpr std::u16string_view kHeadingMark = u">>>>>>";

// A line read once: its kind, and for a heading or an entry line the two parts it names.
struct ShapeLine
{
    LineKind kind = LineKind::Empty;
    // Heading: the numeral, what stands between the six signs and the first "、" (empty when
    // the line has no "、"). Entry: the digits.
    std::u16string_view first;
    // Heading: the name after the first "、" (the rest of the line when it has none). Entry:
    // the name after the stop.
    std::u16string_view second;
};

// A line of any kind but Verse and Empty begins with one of these code units, so a scan may
// pass over a line whose first unit is none of them without reading it.
constexpr bool MayBeginMarkedLine(char16_t first)
{
    return (first >= u'0' && first <= u'9') || first == kHeadingMark[0] || first == u'增' || first == u'附';
}

constexpr bool IsBlankLine(std::u16string_view line)
{
    for (char16_t c : line) {
        if (c != u' ' && c != u'\t' && c != u'\u3000')
            return false;
    }
    return true;
}

// The one reader of a line's shape; KindOfLine(line) == ReadShapeLine(line).kind. Defined here
// so that find's scan reads each entry line without a call.
inline ShapeLine ReadShapeLine(std::u16string_view line)
{
    ShapeLine out;
    if (line.empty() || !MayBeginMarkedLine(line[0])) {
        out.kind = IsBlankLine(line) ? LineKind::Empty : LineKind::Verse;
        return out;
    }
    if (line.starts_with(kHeadingMark)) {
        line.remove_prefix(kHeadingMark.size());
        const auto comma = line.find(u'、');
        out.kind = LineKind::Heading;
        if (comma == std::u16string_view::npos) {
            out.first = line.substr(0, 0);
            out.second = line;
        } else {
            out.first = line.substr(0, comma);
            out.second = line.substr(comma + 1);
        }
        return out;
    }
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= u'0' && line[digits] <= u'9')
        ++digits;
    if (digits > 0 && digits + 1 < line.size() && (line[digits] == u'．' || line[digits] == u'.')) {
        out.kind = LineKind::Entry;
        out.first = line.substr(0, digits);
        out.second = line.substr(digits + 1);
        return out;
    }
    if (line == u"增辑")
        out.kind = LineKind::Supplement;
    else if (line.starts_with(u"附："))
        out.kind = LineKind::Appendix;
    else
        out.kind = IsBlankLine(line) ? LineKind::Empty : LineKind::Verse;
    return out;
}

enum class SectionKind : std::uint8_t { Main, Supplement, Appendix };

// One verse line of an entry: the halves are split at the first U+3000 (a line without one is
// a single half, second empty). Positions count code units in the whole text.
struct VerseLine
{
    std::int32_t line = 0;      // 0-based line number
    std::int32_t lineStart = 0; // position of the line's first code unit
    std::u16string_view first;
    std::u16string_view second;
    std::int32_t secondStart = 0; // position of second's first code unit (lineStart when empty)
};

struct VerseEntry
{
    std::int32_t category = 0; // index into VerseEntries::categories
    SectionKind section = SectionKind::Main;
    std::u16string_view sectionTitle; // "" in the main part, "增辑", or the appendix line
    std::u16string_view number;       // the digits, e.g. "12"
    std::u16string_view name;         // e.g. "四君子汤"
    std::int32_t line = 0;            // the entry line
    std::int32_t lineStart = 0;
    std::vector<VerseLine> verse; // at least one
};

struct VerseCategory
{
    std::int32_t line = 0;
    std::int32_t lineStart = 0;
    std::u16string_view numeral; // e.g. "十一"
    std::u16string_view name;    // e.g. "祛寒之剂"; a blank name is the numeral's category's
};

// Every entry of the text in order, and every category heading of the text in order (also one
// under which no entry stands). The views point into the whole text that was read (a blank
// category name excepted, which is the category table's): valid while that text lives unchanged.
struct VerseEntries
{
    std::vector<VerseCategory> categories;
    std::vector<VerseEntry> entries;
};

// Reads a pane's whole text (lines ended by CR LF, or LF) once. An entry is an entry line under
// a heading followed by at least one verse line; an entry line with no verse line after it, or
// lines before the first heading, give no entry. The verse lines of an entry are the lines of
// kind Verse that follow its entry line; a line of any other kind ends them. "增辑" starts the
// category's supplement, a line beginning with "附：" an appendix; a heading starts the main part
// of its category. Never fails: an edited text gives the entries that still parse.
VerseEntries ReadVerseEntries(std::u16string_view wholeText);

// The same for a text handed over whole: the entries come with the text they point into, kept
// alive by the pointer, for a holder that has no text of its own to keep (a session in the
// tests and the benchmarks; the window's panes keep theirs in the pane's document).
std::shared_ptr<const VerseEntries> ReadOwnVerseEntries(std::u16string text);

// The book: the carried verse text (CarriedTexts.h) read once, on the first call.
const VerseEntries &BookEntries();

// How an entry of a pane's text stands against the book's entry of the same category name,
// section and name (the number may differ).
struct BookDifference
{
    const VerseEntry *book = nullptr; // the book's entry; null when the book has none so named
    std::vector<std::int32_t> lines;  // the entry's verse lines (0-based) that differ from the
                                      // book's line in their place, lines past the book's included
    std::int32_t linesLeftOut = 0;    // the book's lines past the entry's last line
    bool Differs() const { return book && (!lines.empty() || linesLeftOut > 0); }
};

// entry indexes text.entries.
BookDifference DifferenceFromBook(const VerseEntries &text, std::int32_t entry);

} // namespace morvasti
