// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Core.h"
#include "TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using morvasti::FindOccurrences;
using morvasti::Occurrences;

namespace {

// A whole text from its lines, and positions in it from a line and a column, computed here
// from the lines alone.
struct Lines
{
    std::vector<std::u16string> lines;

    std::u16string Whole() const
    {
        std::u16string whole;
        for (const auto &line : lines)
            whole += line + u"\r\n";
        return whole;
    }
    std::int32_t Start(int line, int column) const
    {
        std::size_t at = 0;
        for (int i = 0; i < line; ++i)
            at += lines[static_cast<std::size_t>(i)].size() + 2;
        return static_cast<std::int32_t>(at) + column;
    }
};

// A small text of the verse text's shape.
const Lines kShaped{{
    u">>>>>>一、补益之剂",  // 0
    u"1．四君子汤",         // 1
    u"四君子汤中和义　参术茯苓甘草比", // 2
    u"2.升阳益胃汤",        // 3  (ASCII full stop)
    u"升阳益胃参术芪　黄连半夏草陈皮", // 4
    u"增辑",                // 5
    u"黄连半夏",            // 6
    u"1．黄芪汤",           // 7
    u"黄芪一味",            // 8
    u"",                    // 9
    u">>>>>>十一、祛寒之剂", // 10
    u"黄连在前",            // 11  (before the category's first entry)
    u"12．理中汤",          // 12
    u"理中汤主理中乡　甘草人参术黑姜", // 13
    u"附：(一)便用杂方",    // 14
    u"黄连一两",            // 15
}};

struct Expected
{
    int line;
    int column;
    std::u16string_view category; // name, empty for none
    std::u16string_view entry;    // name, empty for none
};

struct Case
{
    const char *tag;
    Lines text;
    std::u16string query;
    std::vector<Expected> hits;
    int length = -1; // code units of a hit; -1: those of the query
};

void PrintTo(const Case &c, std::ostream *out) { *out << c.tag; }

Lines Edited(Lines lines, std::size_t line, std::u16string replacement)
{
    lines.lines[line] = std::move(replacement);
    return lines;
}

Lines Without(Lines lines, std::size_t line)
{
    lines.lines.erase(lines.lines.begin() + static_cast<std::ptrdiff_t>(line));
    return lines;
}

const Lines kIntroduction{{
    u"《Morvasti》是一部方书，",
    u"以歌诀写成。",
}};

std::vector<Case> Cases()
{
    return {
        {"in a heading: category, no entry", kShaped, u"补益", {{0, 8, u"补益之剂", u""}}},
        {"in a later heading", kShaped, u"祛寒", {{10, 9, u"祛寒之剂", u""}}},
        {"on an entry line: that entry", kShaped, u"四君子汤",
         {{1, 2, u"补益之剂", u"四君子汤"}, {2, 0, u"补益之剂", u"四君子汤"}}},
        {"entry with an ASCII full stop", kShaped, u"参术芪", {{4, 4, u"补益之剂", u"升阳益胃汤"}}},
        {"supplement and appendix end the entry; a heading too", kShaped, u"黄连",
         {{4, 8, u"补益之剂", u"升阳益胃汤"},
          {6, 0, u"补益之剂", u""},
          {11, 0, u"祛寒之剂", u""},
          {15, 0, u"祛寒之剂", u""}}},
        {"entries start again after the supplement", kShaped, u"黄芪",
         {{7, 2, u"补益之剂", u"黄芪汤"}, {8, 0, u"补益之剂", u"黄芪汤"}}},
        {"several hits on one line", kShaped, u"中",
         {{2, 4, u"补益之剂", u"四君子汤"},
          {12, 4, u"祛寒之剂", u"理中汤"},
          {13, 1, u"祛寒之剂", u"理中汤"}, {13, 5, u"祛寒之剂", u"理中汤"}}},
        {"the introduction: no heading at all", kIntroduction, u"方", {{0, 13, u"", u""}}},
        {"ASCII letters in either case", kIntroduction, u"mORVASTI", {{0, 1, u"", u""}}},
        {"a typed copy of a name is a hit like any", Edited(kShaped, 9, u"补益之剂"), u"补益之剂",
         {{0, 8, u"补益之剂", u""}, {9, 0, u"补益之剂", u"黄芪汤"}}},
        {"typed at the very top", Lines{{u"补益之剂"}}, u"补益之剂", {{0, 0, u"", u""}}},
        {"deleted heading: the previous category", Without(kShaped, 10), u"理中",
         {{11, 3, u"补益之剂", u"理中汤"}, {12, 0, u"补益之剂", u"理中汤"}, {12, 4, u"补益之剂", u"理中汤"}}},
        {"deleted first heading: no category", Without(kShaped, 0), u"四君",
         {{0, 2, u"", u"四君子汤"}, {1, 0, u"", u"四君子汤"}}},
        {"a heading as it reads now", Edited(kShaped, 10, u">>>>>>十一、温里之剂"), u"理中汤主",
         {{13, 0, u"温里之剂", u"理中汤"}}},
        {"an entry number without a name is no entry", Edited(kShaped, 7, u"1．"), u"黄芪",
         {{8, 0, u"补益之剂", u""}}},
        {"a hit across a line end stands where it starts", kShaped, u"\r\n>>>>>>十一",
         {{9, 0, u"补益之剂", u"黄芪汤"}}},
        {"line ends as hits, a heading between them", Lines{{u"甲", u">>>>>>一、补益之剂", u"1．四君子汤"}},
         u"\r\n", {{0, 1, u"", u""}, {1, 12, u"补益之剂", u""}, {2, 6, u"补益之剂", u"四君子汤"}}},
        // U+1D11E and U+20000 take two code units each.
        {"astral characters before the hit", Lines{{u"\U0001D11E\U00020000黄芪"}}, u"黄芪",
         {{0, 4, u"", u""}}},
        {"CR LF in the query", kShaped, u"黄芪汤\r\n黄", {{7, 2, u"补益之剂", u"黄芪汤"}}},
        {"LF alone in the query stands for CR LF", kShaped, u"黄芪汤\n黄", {{7, 2, u"补益之剂", u"黄芪汤"}}, 6},
        {"CR alone in the query stands for CR LF", kShaped, u"黄芪汤\r黄", {{7, 2, u"补益之剂", u"黄芪汤"}}, 6},
        {"no overlaps", Lines{{u"aaa", u"AaAa"}}, u"aa", {{0, 0, u"", u""}, {1, 0, u"", u""}, {1, 2, u"", u""}}},
        {"empty query", kShaped, u"", {}},
        {"query longer than the text", Lines{{u"黄"}}, u"黄芪汤黄芪汤", {}},
        {"no hit", kShaped, u"桂枝", {}},
        {"no case folding beyond ASCII", Lines{{u"ＡＢＣ"}}, u"ａｂｃ", {}},
    };
}

class FindOccurrencesTable : public testing::TestWithParam<Case>
{
};

TEST_P(FindOccurrencesTable, HitsAndWhereTheyStand)
{
    const Case &c = GetParam();
    const std::u16string whole = c.text.Whole();
    const Occurrences found = FindOccurrences(whole, c.query);
    ASSERT_EQ(found.hits.size(), c.hits.size());
    const int length = c.length >= 0 ? c.length : static_cast<int>(c.query.size());
    for (std::size_t i = 0; i < c.hits.size(); ++i) {
        SCOPED_TRACE("hit " + std::to_string(i));
        const auto &hit = found.hits[i];
        const auto &expected = c.hits[i];
        EXPECT_EQ(hit.start, c.text.Start(expected.line, expected.column));
        EXPECT_EQ(hit.length, length);
        EXPECT_EQ(hit.line, expected.line);
        const auto *category = found.CategoryOf(hit);
        EXPECT_EQ(category ? category->name : u"", expected.category);
        const auto *entry = found.EntryOf(hit);
        EXPECT_EQ(entry ? entry->name : u"", expected.entry);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FindOccurrencesTable, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case> &info) {
                             std::string name;
                             for (const char *p = info.param.tag; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(FindOccurrences, PlacesCarryTheirLineNumeralAndNumber)
{
    const std::u16string whole = kShaped.Whole();
    const Occurrences found = FindOccurrences(whole, u"理中汤主");
    ASSERT_EQ(found.hits.size(), 1u);
    const auto *category = found.CategoryOf(found.hits[0]);
    const auto *entry = found.EntryOf(found.hits[0]);
    ASSERT_TRUE(category && entry);
    EXPECT_EQ(category->numeral, u"十一");
    EXPECT_EQ(category->line, 10);
    EXPECT_EQ(category->lineStart, kShaped.Start(10, 0));
    EXPECT_EQ(entry->number, u"12");
    EXPECT_EQ(entry->line, 12);
    EXPECT_EQ(entry->lineStart, kShaped.Start(12, 0));
    // Each place is listed once, and only when a hit refers to it.
    const Occurrences many = FindOccurrences(whole, u"汤");
    EXPECT_EQ(many.categories.size(), 2u);
    EXPECT_EQ(many.entries.size(), 4u);
}

TEST(FindOccurrences, LineEndsWithoutCrAndTextWithoutFinalLineEnd)
{
    const std::u16string text = u">>>>>>一、补益之剂\n1．四君子汤\n四君子汤";
    const Occurrences found = FindOccurrences(text, u"四君子汤");
    ASSERT_EQ(found.hits.size(), 2u);
    EXPECT_EQ(found.hits[1].start, 20);
    EXPECT_EQ(found.hits[1].line, 2);
    EXPECT_EQ(found.EntryOf(found.hits[1])->name, u"四君子汤");
}

// The carried verse text, checked against its lines read here.
class CarriedVerse : public testing::Test
{
protected:
    const std::u16string whole = morvasti::WholeTextFromLines(morvasti::VerseText());
    const std::vector<std::u16string> lines = Utf16Lines(morvasti::VerseText());

    std::size_t NaiveCount(std::u16string_view needle) const
    {
        std::size_t count = 0;
        for (std::size_t at = 0; at + needle.size() <= whole.size();) {
            if (whole.compare(at, needle.size(), needle) == 0) {
                ++count;
                at += needle.size();
            } else {
                ++at;
            }
        }
        return count;
    }
};

TEST_F(CarriedVerse, EveryHitOfHuangqiStandsOnItsLineUnderItsHeadingAndEntry)
{
    const Occurrences found = FindOccurrences(whole, u"黄芪");
    ASSERT_EQ(found.hits.size(), NaiveCount(u"黄芪"));
    ASSERT_GE(found.hits.size(), 3u);
    std::int32_t lineStart = 0;
    std::size_t line = 0;
    for (const auto &hit : found.hits) {
        while (line < lines.size() && lineStart + static_cast<std::int32_t>(lines[line].size()) + 2 <= hit.start)
            lineStart += static_cast<std::int32_t>(lines[line++].size()) + 2;
        ASSERT_LT(line, lines.size());
        SCOPED_TRACE("line " + std::to_string(line));
        EXPECT_EQ(hit.line, static_cast<std::int32_t>(line));
        EXPECT_EQ(lines[line].substr(static_cast<std::size_t>(hit.start - lineStart), 2), u"黄芪");
        // The heading: the nearest line above that starts with the heading mark.
        std::size_t heading = line;
        while (!lines[heading].starts_with(u">>>>>>"))
            --heading;
        ASSERT_NE(found.CategoryOf(hit), nullptr);
        EXPECT_EQ(found.CategoryOf(hit)->line, static_cast<std::int32_t>(heading));
        EXPECT_EQ(u">>>>>>" + std::u16string(found.CategoryOf(hit)->numeral) + u"、" +
                      std::u16string(found.CategoryOf(hit)->name),
                  lines[heading]);
        // In the carried text every 黄芪 stands under an entry: its line reads number, stop, name.
        ASSERT_NE(found.EntryOf(hit), nullptr);
        const auto &entry = *found.EntryOf(hit);
        EXPECT_GT(entry.line, static_cast<std::int32_t>(heading));
        EXPECT_LE(entry.line, hit.line);
        const std::u16string_view entryLine = lines[static_cast<std::size_t>(entry.line)];
        EXPECT_TRUE(entryLine.starts_with(entry.number) && entryLine.ends_with(entry.name) &&
                    entryLine.size() == entry.number.size() + 1 + entry.name.size());
    }
    // The entry line itself, the verse under it, and a verse line several lines below its entry.
    EXPECT_EQ(lines[static_cast<std::size_t>(found.hits[0].line)], u"3．黄芪鳖甲散");
    EXPECT_EQ(found.EntryOf(found.hits[0])->number, u"3");
    EXPECT_EQ(found.EntryOf(found.hits[1])->name, u"黄芪鳖甲散");
    EXPECT_EQ(found.EntryOf(found.hits[2])->name, u"小建中汤");
    EXPECT_GT(found.hits[2].line, found.EntryOf(found.hits[2])->line + 1);
}

TEST_F(CarriedVerse, EveryCategoryNameHitsItsOwnHeading)
{
    for (const auto &row : morvasti::kCategoryTable) {
        const Occurrences found = FindOccurrences(whole, row.name);
        ASSERT_EQ(found.hits.size(), 1u);
        const auto &hit = found.hits[0];
        EXPECT_EQ(lines[static_cast<std::size_t>(hit.line)], morvasti::CategoryHeading(row));
        ASSERT_NE(found.CategoryOf(hit), nullptr);
        EXPECT_EQ(found.CategoryOf(hit)->numeral, row.numeral);
        EXPECT_EQ(found.CategoryOf(hit)->name, row.name);
        EXPECT_EQ(found.EntryOf(hit), nullptr);
        EXPECT_EQ(hit.start, morvasti::LocateCategory(whole, row.name).start);
    }
}

TEST_F(CarriedVerse, CountsMatchANaiveSearch)
{
    for (std::u16string_view query : {u"汤", u"　", u"\r\n", u"之剂\r\n1．", u"\r\n\r\n", u">>>>>>"}) {
        EXPECT_EQ(FindOccurrences(whole, query).hits.size(), NaiveCount(query));
    }
}

// Hits found otherwise are placed in the pass of a find as the find of their own text places
// them: across the verse (in blocks and in the scan's tail), past the last place where the
// query can begin, with and without hits of the query between them.
TEST_F(CarriedVerse, OtherHitsArePlacedAsTheFindOfTheirTextPlacesThem)
{
    const std::u16string text = whole + u"abc 黄芪 abc\r\n>>>>>>一、补益之剂\r\n黄芪";
    const Occurrences han = FindOccurrences(text, u"黄芪");
    ASSERT_GE(han.hits.size(), 10u);
    std::vector<morvasti::Occurrence> others;
    for (const auto &hit : han.hits)
        others.push_back({hit.start, hit.length});
    for (std::u16string_view query : {u"abc", u"zz", u"abcdefghijklmnop"}) {
        SCOPED_TRACE(std::string(query.begin(), query.end()));
        const Occurrences latin = FindOccurrences(text, query);
        const Occurrences both = morvasti::FindOccurrencesAlongWith(text, query, others);
        ASSERT_EQ(both.hits.size(), han.hits.size() + latin.hits.size());
        std::size_t h = 0;
        std::size_t l = 0;
        for (const auto &hit : both.hits) {
            const bool isHan = h < han.hits.size() && han.hits[h].start == hit.start;
            const Occurrences &from = isHan ? han : latin;
            const auto &expected = isHan ? han.hits[h++] : latin.hits[l++];
            SCOPED_TRACE("at " + std::to_string(hit.start));
            EXPECT_EQ(hit.start, expected.start);
            EXPECT_EQ(hit.length, expected.length);
            EXPECT_EQ(hit.line, expected.line);
            ASSERT_EQ(both.CategoryOf(hit) == nullptr, from.CategoryOf(expected) == nullptr);
            if (from.CategoryOf(expected))
                EXPECT_EQ(both.CategoryOf(hit)->line, from.CategoryOf(expected)->line);
            ASSERT_EQ(both.EntryOf(hit) == nullptr, from.EntryOf(expected) == nullptr);
            if (from.EntryOf(expected))
                EXPECT_EQ(both.EntryOf(hit)->line, from.EntryOf(expected)->line);
        }
    }
    // Only hits past the text's end are dropped; a text shorter than the query still places them.
    EXPECT_EQ(morvasti::FindOccurrencesAlongWith(u"黄芪", u"huangqi", {{0, 1}, {1, 5}}).hits.size(), 1u);
    EXPECT_EQ(morvasti::FindOccurrencesAlongWith(u"a\n黄芪", u"huangqi", {{2, 2}}).hits[0].line, 1);
}

} // namespace
