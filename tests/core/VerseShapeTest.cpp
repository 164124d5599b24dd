// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// The carried verse text, line by line: every line must be of a known kind, in a sound order,
// and the figures pinned at the end catch an accidental edit.
#include "Core.h"
#include "TextLines.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace morvasti;

namespace {

// The figures of the carried edition.
constexpr std::size_t kVerseLines = 1147;
constexpr int kVerseEntries = 308;
constexpr int kVerseVerseLines = 727;
constexpr int kVerseEntriesWithTwoLines = 239;
constexpr int kVerseSupplements = 16;
constexpr int kVerseEmptyLines = 74;
constexpr std::size_t kVerseWholeTextUnits = 15390;
constexpr std::size_t kVerseSecondHeadingAt = 1130;

enum class Kind
{
    Heading,
    Entry,
    Verse,
    Supplement,
    Appendix,
    Empty,
};

bool IsCjk(char16_t c) { return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF); }

bool AllCjk(std::u16string_view s)
{
    for (char16_t c : s)
        if (!IsCjk(c))
            return false;
    return !s.empty();
}

constexpr std::u16string_view kAppendices[] = {u"附：(一)便用杂方", u"附：(二)幼科"};

struct Line
{
    Kind kind;
    int number = 0;             // entries
    std::optional<std::size_t> category; // headings
};

std::optional<Line> Classify(std::u16string_view line)
{
    if (line.empty())
        return Line{Kind::Empty};
    if (line == u"增辑")
        return Line{Kind::Supplement};
    for (auto appendix : kAppendices)
        if (line == appendix)
            return Line{Kind::Appendix};
    if (line.starts_with(u">>>>>>")) {
        for (std::size_t row = 0; row < kCategoryTable.size(); ++row)
            if (line == CategoryHeading(kCategoryTable[row]))
                return Line{Kind::Heading, 0, row};
        return std::nullopt;
    }
    if (line.size() == 15 && line[7] == u'\u3000' && AllCjk(line.substr(0, 7)) &&
        AllCjk(line.substr(8)))
        return Line{Kind::Verse};
    std::size_t digits = 0;
    int number = 0;
    while (digits < line.size() && line[digits] >= u'0' && line[digits] <= u'9')
        number = number * 10 + (line[digits++] - u'0');
    if (digits > 0 && digits < 4 && line[digits] != u'0' && digits + 1 < line.size() &&
        line[digits] == u'．' && line[0] != u'0') {
        const auto name = line.substr(digits + 1);
        if (name.find_first_of(u" \u3000．.") == std::u16string_view::npos)
            return Line{Kind::Entry, number};
    }
    return std::nullopt;
}

std::string Utf8(std::u16string_view s)
{
    return morvasti::Utf8FromUtf16(s);
}

} // namespace

TEST(VerseShape, EveryLineHasAKindAndTheOrderHolds)
{
    const auto lines = Utf16Lines(VerseText());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(VerseText().back(), '\n') << "the last line ends like every other";
    EXPECT_EQ(VerseText().find('\r'), std::string_view::npos) << "resources use LF only";

    std::map<Kind, int> counts;
    std::size_t nextCategory = 0;
    int expectedNumber = 1;
    int versesOfEntry = -1; // -1: not inside an entry
    int emptyRun = 0;
    int appendices = 0;
    int entriesWithTwoVerses = 0;
    const auto closeEntry = [&](std::size_t at) {
        if (versesOfEntry == 2)
            ++entriesWithTwoVerses;
        EXPECT_TRUE(versesOfEntry == -1 || versesOfEntry >= 2)
            << "entry before line " << at + 1 << " has fewer than two verse lines";
        versesOfEntry = -1;
    };

    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + Utf8(lines[i]));
        const auto line = Classify(lines[i]);
        ASSERT_TRUE(line.has_value()) << "a line of no kind";
        ++counts[line->kind];
        switch (line->kind) {
        case Kind::Heading:
            closeEntry(i);
            EXPECT_EQ(line->category, nextCategory) << "headings out of order";
            if (i == 0)
                EXPECT_EQ(emptyRun, 0);
            else
                EXPECT_TRUE(emptyRun >= 3 && emptyRun <= 7) << emptyRun << " empty lines before";
            nextCategory = *line->category + 1;
            expectedNumber = 1;
            appendices = 0;
            break;
        case Kind::Supplement:
        case Kind::Appendix:
            closeEntry(i);
            EXPECT_GT(nextCategory, 0u) << "marker before the first heading";
            if (line->kind == Kind::Appendix) {
                EXPECT_EQ(nextCategory, kCategoryTable.size()) << "appendices belong to the last category";
                EXPECT_EQ(lines[i], kAppendices[appendices]) << "appendices out of order";
                ++appendices;
            }
            expectedNumber = 1;
            break;
        case Kind::Entry:
            closeEntry(i);
            EXPECT_EQ(line->number, expectedNumber) << "numbering";
            EXPECT_GT(i, 0u);
            ++expectedNumber;
            versesOfEntry = 0;
            break;
        case Kind::Verse:
            EXPECT_GE(versesOfEntry, 0) << "a verse line outside an entry";
            EXPECT_EQ(emptyRun, 0) << "an empty line inside an entry";
            ++versesOfEntry;
            break;
        case Kind::Empty:
            break;
        }
        emptyRun = line->kind == Kind::Empty ? emptyRun + 1 : 0;
    }
    closeEntry(lines.size());
    EXPECT_EQ(nextCategory, kCategoryTable.size());
    EXPECT_EQ(emptyRun, 0) << "no empty line after the last verse line";
    EXPECT_EQ(Classify(lines.back())->kind, Kind::Verse);
    EXPECT_EQ(appendices, 2);

    // The figures of the carried edition; a change here must be deliberate.
    EXPECT_EQ(lines.size(), kVerseLines);
    EXPECT_EQ(counts[Kind::Heading], 20);
    EXPECT_EQ(counts[Kind::Entry], kVerseEntries);
    EXPECT_EQ(counts[Kind::Verse], kVerseVerseLines);
    EXPECT_EQ(counts[Kind::Supplement], kVerseSupplements);
    EXPECT_EQ(counts[Kind::Appendix], 2);
    EXPECT_EQ(counts[Kind::Empty], kVerseEmptyLines);
    EXPECT_EQ(entriesWithTwoVerses, kVerseEntriesWithTwoLines);
}

TEST(VerseShape, EveryCategoryNameStandsOnlyInItsHeading)
{
    const auto whole = WholeTextFromLines(VerseText());
    for (const auto &category : kCategoryTable) {
        const auto heading = CategoryHeading(category);
        const auto at = whole.find(heading);
        ASSERT_NE(at, std::u16string::npos);
        EXPECT_TRUE(at == 0 || whole.substr(at - 2, 2) == u"\r\n");
        EXPECT_EQ(whole.find(category.name), at + heading.size() - category.name.size());
        EXPECT_EQ(whole.find(category.name, at + heading.size()), std::u16string::npos)
            << Utf8(category.name) << " occurs again after its heading";
    }
}

TEST(VerseShape, WholeTextFigures)
{
    const auto whole = WholeTextFromLines(VerseText());
    EXPECT_EQ(whole.size(), kVerseWholeTextUnits);
    const auto second = whole.find(CategoryHeading(kCategoryTable[1]));
    EXPECT_EQ(second, kVerseSecondHeadingAt);
}
