// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Core.h"
#include "TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

using morvasti::kCategoryTable;
using morvasti::KindOfLine;
using morvasti::LineKind;
using morvasti::ReadVerseEntries;
using morvasti::SectionKind;
using morvasti::VerseEntries;
using morvasti::VerseEntry;

namespace {

struct KindCase
{
    const char *tag;
    std::u16string_view line;
    LineKind kind;
};

void PrintTo(const KindCase &c, std::ostream *out) { *out << c.tag; }

class KindOfLineTable : public testing::TestWithParam<KindCase>
{
};

TEST_P(KindOfLineTable, Kind) { EXPECT_EQ(KindOfLine(GetParam().line), GetParam().kind); }

INSTANTIATE_TEST_SUITE_P(Lines, KindOfLineTable,
                         testing::Values(KindCase{"heading", u">>>>>>十一、祛寒之剂", LineKind::Heading},
                                         KindCase{"heading without a numeral", u">>>>>>祛寒之剂", LineKind::Heading},
                                         KindCase{"five signs", u">>>>>十一、祛寒之剂", LineKind::Verse},
                                         KindCase{"entry", u"12．理中汤", LineKind::Entry},
                                         KindCase{"entry with ASCII stop", u"2.升阳益胃汤", LineKind::Entry},
                                         KindCase{"number without a name", u"1．", LineKind::Verse},
                                         KindCase{"digits alone", u"12", LineKind::Verse},
                                         KindCase{"stop without digits", u"．理中汤", LineKind::Verse},
                                         KindCase{"supplement", u"增辑", LineKind::Supplement},
                                         KindCase{"supplement and more", u"增辑方", LineKind::Verse},
                                         KindCase{"appendix", u"附：(二)幼科", LineKind::Appendix},
                                         KindCase{"verse beginning with 附", u"附子泻心用三黄　寒加热药以维阳", LineKind::Verse},
                                         KindCase{"verse", u"四君子汤中和义　参术茯苓甘草比", LineKind::Verse},
                                         KindCase{"empty", u"", LineKind::Empty},
                                         KindCase{"white space only", u" \t\u3000", LineKind::Empty}),
                         [](const auto &info) { return TagName(info.param.tag); });

// What every result must hold, whatever the text: each view stands where its position says,
// entries and their lines in text order, each entry under an existing category.
void ExpectConsistent(std::u16string_view text, const VerseEntries &read)
{
    for (std::size_t i = 0; i < read.categories.size(); ++i) {
        const auto &c = read.categories[i];
        EXPECT_EQ(text.substr(static_cast<std::size_t>(c.lineStart), 6), u">>>>>>");
        EXPECT_EQ(c.numeral.data(), text.data() + c.lineStart + 6);
        const std::u16string_view written = text.substr(static_cast<std::size_t>(c.lineStart) + 6 + c.numeral.size() +
                                                        (c.numeral.empty() ? 0 : 1));
        // The name as the heading writes it, or where that is blank, the numeral's category's.
        if (c.name.data() != written.data())
            EXPECT_TRUE(std::any_of(kCategoryTable.begin(), kCategoryTable.end(), [&](const auto &row) {
                return row.numeral == c.numeral && row.name.data() == c.name.data();
            })) << "category " << i;
        if (i > 0)
            EXPECT_LT(read.categories[i - 1].line, c.line);
    }
    std::int32_t previousLine = -1;
    for (const VerseEntry &e : read.entries) {
        SCOPED_TRACE("entry on line " + std::to_string(e.line));
        ASSERT_GE(e.category, 0);
        ASSERT_LT(static_cast<std::size_t>(e.category), read.categories.size());
        EXPECT_LT(read.categories[static_cast<std::size_t>(e.category)].line, e.line);
        EXPECT_LT(previousLine, e.line);
        EXPECT_EQ(e.number.data(), text.data() + e.lineStart);
        EXPECT_EQ(e.name.data(), e.number.data() + e.number.size() + 1);
        ASSERT_FALSE(e.verse.empty());
        std::int32_t line = e.line;
        for (const auto &v : e.verse) {
            EXPECT_EQ(v.line, ++line);
            EXPECT_EQ(v.first.data(), text.data() + v.lineStart);
            if (!v.second.empty()) {
                EXPECT_EQ(v.second.data(), text.data() + v.secondStart);
                EXPECT_EQ(text[static_cast<std::size_t>(v.secondStart) - 1], u'\u3000');
            } else {
                EXPECT_EQ(v.secondStart, v.lineStart);
            }
            EXPECT_EQ(v.first.find(u'\u3000'), std::u16string_view::npos);
        }
        previousLine = line;
    }
}

class CarriedEntries : public testing::Test
{
protected:
    const std::u16string text = morvasti::WholeTextFromLines(morvasti::VerseText());
    const VerseEntries read = ReadVerseEntries(text);
    const std::vector<std::u16string> lines = Utf16Lines(morvasti::VerseText());

    const VerseEntry *Named(std::u16string_view name) const
    {
        for (const auto &e : read.entries) {
            if (e.name == name)
                return &e;
        }
        return nullptr;
    }
};

TEST_F(CarriedEntries, CategoriesAreTheTwentyOfTheList)
{
    ASSERT_EQ(read.categories.size(), morvasti::kCategoryTable.size());
    for (std::size_t i = 0; i < read.categories.size(); ++i) {
        EXPECT_EQ(read.categories[i].numeral, morvasti::kCategoryTable[i].numeral);
        EXPECT_EQ(read.categories[i].name, morvasti::kCategoryTable[i].name);
        EXPECT_EQ(lines[static_cast<std::size_t>(read.categories[i].line)], morvasti::CategoryHeading(morvasti::kCategoryTable[i]));
    }
}

TEST_F(CarriedEntries, EveryEntryLineOfTheTextIsAnEntryInOrder)
{
    ExpectConsistent(text, read);
    // The entry lines of the text, counted here line by line: each is followed by its verse.
    std::vector<std::int32_t> entryLines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto stop = lines[i].find(u'．');
        if (stop != std::u16string::npos && stop > 0 && lines[i].find_first_not_of(u"0123456789") == stop)
            entryLines.push_back(static_cast<std::int32_t>(i));
    }
    ASSERT_EQ(read.entries.size(), entryLines.size());
    for (std::size_t i = 0; i < entryLines.size(); ++i)
        EXPECT_EQ(read.entries[i].line, entryLines[i]);
    // Every category has entries in its main part, each numbered from 1.
    for (std::size_t c = 0; c < read.categories.size(); ++c) {
        const auto first = std::find_if(read.entries.begin(), read.entries.end(),
                                        [&](const VerseEntry &e) { return e.category == static_cast<std::int32_t>(c); });
        ASSERT_NE(first, read.entries.end()) << c;
        EXPECT_EQ(first->section, SectionKind::Main);
        EXPECT_EQ(first->number, u"1");
    }
}

TEST_F(CarriedEntries, FirstEntryHasItsLinesSplitInHalves)
{
    ASSERT_FALSE(read.entries.empty());
    const VerseEntry &e = read.entries.front();
    EXPECT_EQ(e.name, u"四君子汤");
    EXPECT_EQ(e.number, u"1");
    EXPECT_EQ(e.category, 0);
    EXPECT_EQ(e.section, SectionKind::Main);
    EXPECT_EQ(e.sectionTitle, u"");
    EXPECT_EQ(e.line, 1);
    ASSERT_GE(e.verse.size(), 2u);
    EXPECT_EQ(e.verse[0].first, u"四君子汤中和义");
    EXPECT_EQ(e.verse[0].second, u"参术茯苓甘草比");
    EXPECT_EQ(e.verse[1].first, u"益以夏陈名六君");
    EXPECT_EQ(e.verse[1].second, u"祛痰补气阳虚饵");
    // Its verse runs to the line before the next entry line.
    ASSERT_GE(read.entries.size(), 2u);
    EXPECT_EQ(e.verse.back().line + 1, read.entries[1].line);
    EXPECT_EQ(e.verse[0].lineStart, static_cast<std::int32_t>(lines[0].size() + 2 + lines[1].size() + 2));
    EXPECT_EQ(e.verse[0].secondStart, e.verse[0].lineStart + 8);
}

TEST_F(CarriedEntries, SupplementsAndAppendices)
{
    const VerseEntry *supplement = Named(u"独参汤");
    ASSERT_NE(supplement, nullptr);
    EXPECT_EQ(supplement->category, 0);
    EXPECT_EQ(supplement->section, SectionKind::Supplement);
    EXPECT_EQ(supplement->sectionTitle, u"增辑");
    EXPECT_EQ(supplement->number, u"1");
    EXPECT_EQ(lines[static_cast<std::size_t>(supplement->line - 1)], u"增辑");

    const auto last = static_cast<std::int32_t>(read.categories.size() - 1);
    const VerseEntry *first = Named(u"望梅丸");
    const VerseEntry *second = Named(u"回春散");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->category, last);
    EXPECT_EQ(first->section, SectionKind::Appendix);
    EXPECT_EQ(first->sectionTitle, u"附：(一)便用杂方");
    EXPECT_EQ(second->category, last);
    EXPECT_EQ(second->section, SectionKind::Appendix);
    EXPECT_EQ(second->sectionTitle, u"附：(二)幼科");
    EXPECT_EQ(read.entries.back().section, SectionKind::Appendix);

    // A verse line that begins with 附 is verse, not an appendix.
    const VerseEntry *fuzi = Named(u"附子泻心汤");
    ASSERT_NE(fuzi, nullptr);
    EXPECT_EQ(fuzi->verse[0].first, u"附子泻心用三黄");
    EXPECT_EQ(fuzi->section, SectionKind::Main);
}

// Find and the entries read the same shape: every hit of the space between two halves stands
// under the entry whose verse holds its line.
TEST_F(CarriedEntries, FindAgreesOnTheEntryOfEveryVerseLine)
{
    const auto found = morvasti::FindOccurrences(text, u"\u3000");
    std::size_t lines = 0;
    for (const auto &e : read.entries)
        lines += e.verse.size();
    ASSERT_EQ(found.hits.size(), lines);
    std::size_t hit = 0;
    for (const auto &e : read.entries) {
        for (const auto &v : e.verse) {
            const auto &h = found.hits[hit++];
            EXPECT_EQ(h.line, v.line);
            const auto *entry = found.EntryOf(h);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->line, e.line);
            EXPECT_EQ(entry->name, e.name);
            EXPECT_EQ(found.CategoryOf(h)->line, read.categories[static_cast<std::size_t>(e.category)].line);
        }
    }
}

// Edited texts: what still parses as an entry, under the category and section it stands in.
struct Expected
{
    std::u16string_view category; // name
    SectionKind section;
    std::u16string_view number;
    std::u16string_view name;
    std::size_t verseLines;
};

struct EditCase
{
    const char *tag;
    std::u16string text;
    std::size_t categories;
    std::vector<Expected> entries;
};

void PrintTo(const EditCase &c, std::ostream *out) { *out << c.tag; }

std::u16string Joined(std::initializer_list<std::u16string_view> lines, std::u16string_view end = u"\r\n")
{
    std::u16string whole;
    for (auto line : lines) {
        whole += line;
        whole += end;
    }
    return whole;
}

constexpr std::u16string_view kHeading1 = u">>>>>>一、补益之剂";
constexpr std::u16string_view kEntry1 = u"1．四君子汤";
constexpr std::u16string_view kVerse1a = u"四君子汤中和义　参术茯苓甘草比";
constexpr std::u16string_view kVerse1b = u"益以夏陈名六君　祛痰补气阳虚饵";
constexpr std::u16string_view kEntry2 = u"2.升阳益胃汤";
constexpr std::u16string_view kVerse2 = u"升阳益胃参术芪　黄连半夏草陈皮";
constexpr std::u16string_view kSupplement = u"增辑";
constexpr std::u16string_view kEntry3 = u"1．独参汤";
constexpr std::u16string_view kVerse3 = u"独参功擅得嘉名　血脱脉微可返生";
constexpr std::u16string_view kHeading2 = u">>>>>>十一、祛寒之剂";
constexpr std::u16string_view kEntry4 = u"1．理中汤";
constexpr std::u16string_view kVerse4 = u"理中汤主理中乡　甘草人参术黑姜";
constexpr std::u16string_view kAppendix = u"附：(一)便用杂方";
constexpr std::u16string_view kEntry5 = u"1．望梅丸";
constexpr std::u16string_view kVerse5 = u"望梅丸用盐梅肉　苏叶薄荷与柿霜";

const std::vector<Expected> kAllFive{
    {u"补益之剂", SectionKind::Main, u"1", u"四君子汤", 2},
    {u"补益之剂", SectionKind::Main, u"2", u"升阳益胃汤", 1},
    {u"补益之剂", SectionKind::Supplement, u"1", u"独参汤", 1},
    {u"祛寒之剂", SectionKind::Main, u"1", u"理中汤", 1},
    {u"祛寒之剂", SectionKind::Appendix, u"1", u"望梅丸", 1},
};

std::vector<EditCase> EditCases()
{
    return {
        {"as carried", Joined({kHeading1, kEntry1, kVerse1a, kVerse1b, kEntry2, kVerse2, kSupplement, kEntry3, kVerse3, u"",
                               kHeading2, kEntry4, kVerse4, kAppendix, kEntry5, kVerse5}),
         2, kAllFive},
        {"LF only, no line end at the end",
         Joined({kHeading1, kEntry1, kVerse1a, kVerse1b, kEntry2, kVerse2, kSupplement, kEntry3, kVerse3, u"", kHeading2,
                 kEntry4, kVerse4, kAppendix, kEntry5}, u"\n") + std::u16string(kVerse5),
         2, kAllFive},
        {"heading deleted: its entries under the one before",
         Joined({kHeading1, kEntry1, kVerse1a, kSupplement, kEntry3, kVerse3, kEntry4, kVerse4}), 1,
         {{u"补益之剂", SectionKind::Main, u"1", u"四君子汤", 1},
          {u"补益之剂", SectionKind::Supplement, u"1", u"独参汤", 1},
          {u"补益之剂", SectionKind::Supplement, u"1", u"理中汤", 1}}},
        {"lines before the first heading give nothing",
         Joined({kEntry1, kVerse1a, kSupplement, kEntry3, kVerse3, kHeading2, kEntry4, kVerse4}), 1,
         {{u"祛寒之剂", SectionKind::Main, u"1", u"理中汤", 1}}},
        {"entry without verse", Joined({kHeading1, kEntry1, kEntry2, kVerse2, kEntry3, u"", kVerse3, kEntry4}), 1,
         {{u"补益之剂", SectionKind::Main, u"2", u"升阳益胃汤", 1}}},
        {"verse without entry", Joined({kHeading1, kVerse1a, kSupplement, kVerse3, kEntry2, kVerse2}), 1,
         {{u"补益之剂", SectionKind::Supplement, u"2", u"升阳益胃汤", 1}}},
        {"a blank line ends the verse", Joined({kHeading1, kEntry1, kVerse1a, u"\u3000 ", kVerse1b}), 1,
         {{u"补益之剂", SectionKind::Main, u"1", u"四君子汤", 1}}},
        {"a heading resets the section", Joined({kHeading1, kSupplement, kHeading2, kEntry4, kVerse4}), 2,
         {{u"祛寒之剂", SectionKind::Main, u"1", u"理中汤", 1}}},
        // A category click selects the heading's name; the next key replaces it.
        {"heading's name typed over with a space", Joined({u">>>>>>一、 ", kEntry1, kVerse1a, kHeading2, kEntry4, kVerse4}), 2,
         {{u"补益之剂", SectionKind::Main, u"1", u"四君子汤", 1}, {u"祛寒之剂", SectionKind::Main, u"1", u"理中汤", 1}}},
        {"heading's name deleted", Joined({kHeading1, kEntry1, kVerse1a, u">>>>>>十一、", kEntry4, kVerse4}), 2,
         {{u"补益之剂", SectionKind::Main, u"1", u"四君子汤", 1}, {u"祛寒之剂", SectionKind::Main, u"1", u"理中汤", 1}}},
        {"heading's name typed over with a word", Joined({u">>>>>>一、补", kEntry1, kVerse1a}), 1,
         {{u"补", SectionKind::Main, u"1", u"四君子汤", 1}}},
        {"headings only", Joined({kHeading1, kHeading2}), 2, {}},
        {"empty text", u"", 0, {}},
        {"line ends only", u"\r\n\n\r\n", 0, {}},
    };
}

class EditedTexts : public testing::TestWithParam<EditCase>
{
};

TEST_P(EditedTexts, EntriesThatStillParse)
{
    const EditCase &c = GetParam();
    const VerseEntries read = ReadVerseEntries(c.text);
    ExpectConsistent(c.text, read);
    EXPECT_EQ(read.categories.size(), c.categories);
    ASSERT_EQ(read.entries.size(), c.entries.size());
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const auto &e = read.entries[i];
        EXPECT_EQ(read.categories[static_cast<std::size_t>(e.category)].name, c.entries[i].category);
        EXPECT_EQ(e.section, c.entries[i].section);
        EXPECT_EQ(e.sectionTitle, e.section == SectionKind::Main ? u"" : e.section == SectionKind::Supplement ? kSupplement : kAppendix);
        EXPECT_EQ(e.number, c.entries[i].number);
        EXPECT_EQ(e.name, c.entries[i].name);
        EXPECT_EQ(e.verse.size(), c.entries[i].verseLines);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, EditedTexts, testing::ValuesIn(EditCases()),
                         [](const auto &info) { return TagName(info.param.tag); });

TEST(ReadVerseEntries, HalvesAndPositionsOfEditedLines)
{
    // A line without U+3000 is one half; one with two keeps the second in its second half; LF
    // line ends count one code unit.
    const std::u16string text = Joined({kHeading1, kEntry1, u"四君子汤中和义", u"参术　茯苓　甘草", u"　后半"}, u"\n");
    const VerseEntries read = ReadVerseEntries(text);
    ExpectConsistent(text, read);
    ASSERT_EQ(read.entries.size(), 1u);
    const auto &verse = read.entries[0].verse;
    ASSERT_EQ(verse.size(), 3u);
    const auto start = static_cast<std::int32_t>(kHeading1.size() + 1 + kEntry1.size() + 1);
    EXPECT_EQ(verse[0].lineStart, start);
    EXPECT_EQ(verse[0].first, u"四君子汤中和义");
    EXPECT_EQ(verse[0].second, u"");
    EXPECT_EQ(verse[0].secondStart, start);
    EXPECT_EQ(verse[1].lineStart, start + 8);
    EXPECT_EQ(verse[1].first, u"参术");
    EXPECT_EQ(verse[1].second, u"茯苓　甘草");
    EXPECT_EQ(verse[1].secondStart, start + 11);
    EXPECT_EQ(verse[2].first, u"");
    EXPECT_EQ(verse[2].second, u"后半");
    EXPECT_EQ(read.entries[0].lineStart, static_cast<std::int32_t>(kHeading1.size() + 1));
    EXPECT_EQ(read.categories[0].numeral, u"一");
}

} // namespace
