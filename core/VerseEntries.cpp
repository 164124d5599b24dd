// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "VerseEntries.h"

#include "CarriedTexts.h"
#include "Content.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace morvasti {

namespace {

constexpr char16_t kIdeographicSpace = u'\u3000';

VerseLine SplitVerseLine(std::u16string_view line, std::int32_t number, std::int32_t lineStart)
{
    VerseLine out;
    out.line = number;
    out.lineStart = lineStart;
    out.secondStart = lineStart;
    const auto space = line.find(kIdeographicSpace);
    if (space == std::u16string_view::npos) {
        out.first = line;
        return out;
    }
    out.first = line.substr(0, space);
    out.second = line.substr(space + 1);
    if (!out.second.empty())
        out.secondStart = lineStart + static_cast<std::int32_t>(space + 1);
    return out;
}

} // namespace

LineKind KindOfLine(std::u16string_view line) { return ReadShapeLine(line).kind; }

VerseEntries ReadVerseEntries(std::u16string_view wholeText)
{
    const auto text = wholeText.substr(0, std::min<std::size_t>(wholeText.size(), std::numeric_limits<std::int32_t>::max()));
    VerseEntries out;
    SectionKind section = SectionKind::Main;
    std::u16string_view sectionTitle;
    std::optional<VerseEntry> open; // an entry line read, its verse lines being gathered

    const auto close = [&] {
        if (open && !open->verse.empty())
            out.entries.push_back(std::move(*open));
        open.reset();
    };

    std::int32_t number = 0;
    for (std::size_t start = 0; start < text.size(); ++number) {
        const auto lf = text.find(u'\n', start);
        const std::size_t end = lf == std::u16string_view::npos ? text.size() : lf;
        auto line = text.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        const auto lineStart = static_cast<std::int32_t>(start);
        start = end + 1;

        const ShapeLine shape = ReadShapeLine(line);
        if (shape.kind == LineKind::Verse) {
            if (open)
                open->verse.push_back(SplitVerseLine(line, number, lineStart));
            continue;
        }
        close();
        switch (shape.kind) {
        case LineKind::Heading: {
            // A category click selects the heading's name in the pane, and the next key typed
            // replaces it: a name left blank still names the category of the heading's numeral.
            std::u16string_view name = shape.second;
            if (IsBlankLine(name))
                for (const CategoryRow &row : kCategoryTable)
                    if (row.numeral == shape.first)
                        name = row.name;
            out.categories.push_back({number, lineStart, shape.first, name});
            section = SectionKind::Main;
            sectionTitle = {};
            break;
        }
        case LineKind::Supplement:
            section = SectionKind::Supplement;
            sectionTitle = line;
            break;
        case LineKind::Appendix:
            section = SectionKind::Appendix;
            sectionTitle = line;
            break;
        case LineKind::Entry:
            if (!out.categories.empty()) {
                open.emplace();
                open->category = static_cast<std::int32_t>(out.categories.size() - 1);
                open->section = section;
                open->sectionTitle = sectionTitle;
                open->number = shape.first;
                open->name = shape.second;
                open->line = number;
                open->lineStart = lineStart;
            }
            break;
        case LineKind::Verse:
        case LineKind::Empty:
            break;
        }
    }
    close();
    return out;
}

std::shared_ptr<const VerseEntries> ReadOwnVerseEntries(std::u16string text)
{
    struct Read
    {
        std::u16string text;
        VerseEntries entries;
    };
    auto read = std::make_shared<Read>();
    read->text = std::move(text);
    read->entries = ReadVerseEntries(read->text);
    return std::shared_ptr<const VerseEntries>(read, &read->entries);
}

const VerseEntries &BookEntries()
{
    static const std::u16string text = WholeTextFromLines(VerseText());
    static const VerseEntries entries = ReadVerseEntries(text);
    return entries;
}

BookDifference DifferenceFromBook(const VerseEntries &text, std::int32_t entry)
{
    BookDifference out;
    if (entry < 0 || entry >= static_cast<std::int32_t>(text.entries.size()))
        return out;
    const VerseEntry &own = text.entries[entry];
    const auto categoryName = [](const VerseEntries &entries, const VerseEntry &e) {
        return e.category >= 0 && e.category < static_cast<std::int32_t>(entries.categories.size())
                   ? entries.categories[e.category].name
                   : std::u16string_view();
    };
    const VerseEntries &book = BookEntries();
    const std::u16string_view category = categoryName(text, own);
    for (const VerseEntry &candidate : book.entries)
        if (candidate.name == own.name && candidate.sectionTitle == own.sectionTitle &&
            categoryName(book, candidate) == category) {
            out.book = &candidate;
            break;
        }
    if (!out.book)
        return out;
    const auto bookLines = static_cast<std::int32_t>(out.book->verse.size());
    const auto lines = static_cast<std::int32_t>(own.verse.size());
    for (std::int32_t i = 0; i < lines; ++i) {
        const VerseLine &line = own.verse[i];
        if (i >= bookLines || line.first != out.book->verse[i].first || line.second != out.book->verse[i].second)
            out.lines.push_back(i);
    }
    out.linesLeftOut = std::max(0, bookLines - lines);
    return out;
}

} // namespace morvasti
