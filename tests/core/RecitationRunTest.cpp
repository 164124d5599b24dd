// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "CarriedTexts.h"
#include "Content.h"
#include "RecitationRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace morvasti;

namespace {

const std::u16string &CarriedVerse()
{
    static const std::u16string text = WholeTextFromLines(VerseText());
    return text;
}

const VerseEntries &Carried()
{
    static const VerseEntries entries = ReadVerseEntries(CarriedVerse());
    return entries;
}

std::int32_t IndexOf(std::u16string_view name, std::int32_t category = -1)
{
    const auto &all = Carried().entries;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].name == name && (category < 0 || all[i].category == category))
            return static_cast<std::int32_t>(i);
    return -1;
}

// Runs a queue of items 0..count-1, answering from answers ('y' right, 'n' wrong) in turn;
// gives the items in the order they were asked.
std::vector<std::int32_t> Asked(std::int32_t count, std::string_view answers)
{
    std::vector<std::int32_t> items;
    for (std::int32_t i = 0; i < count; ++i)
        items.push_back(i);
    RecitationRun run(items);
    std::vector<std::int32_t> asked;
    for (const char answer : answers) {
        if (run.Finished())
            break;
        asked.push_back(run.Current());
        run.Answer(answer == 'y');
    }
    if (!run.Finished())
        asked.push_back(-1); // answers ran out first
    return asked;
}

} // namespace

struct QueueCase
{
    const char *what;
    std::int32_t count;
    const char *answers;
    std::vector<std::int32_t> asked;
};

class QueueTest : public testing::TestWithParam<QueueCase>
{};

TEST_P(QueueTest, MissedItemComesBackAfterThreeOthersOrAtTheEnd)
{
    EXPECT_EQ(Asked(GetParam().count, GetParam().answers), GetParam().asked);
}

INSTANTIATE_TEST_SUITE_P(
    Run, QueueTest,
    testing::Values(QueueCase{"allRight", 3, "yyy", {0, 1, 2}},
                    QueueCase{"firstMissedReturnsAfterThree", 6, "nyyyyyy", {0, 1, 2, 3, 0, 4, 5}},
                    QueueCase{"missedTwiceReturnsTwice", 5, "nyyynyyy", {0, 1, 2, 3, 0, 4, 0}},
                    QueueCase{"fewerThanThreeLeftGoesToTheEnd", 3, "ynyy", {0, 1, 2, 1}},
                    QueueCase{"lastItemMissedIsAskedAgain", 1, "nny", {0, 0, 0}},
                    QueueCase{"secondMissComesBackAfterThreeToo", 6, "nnyyyyyy", {0, 1, 2, 3, 0, 1, 4, 5}},
                    QueueCase{"empty", 0, "", {}}),
    [](const testing::TestParamInfo<QueueCase> &info) { return std::string(info.param.what); });

TEST(RunTest, ProgressAndSummary)
{
    RecitationRun run({10, 11, 12, 13, 14});
    EXPECT_EQ(run.Total(), 5);
    EXPECT_EQ(run.Ordinal(), 1);
    run.Answer(false); // 10 back after 11, 12, 13
    EXPECT_EQ(run.Ordinal(), 2);
    EXPECT_EQ(run.Remembered(), 0);
    run.Answer(true);  // 11
    run.Answer(false); // 12 back after 13, 10, 14
    run.Answer(true);  // 13
    EXPECT_EQ(run.Current(), 10);
    EXPECT_TRUE(run.CurrentIsReturn());
    EXPECT_EQ(run.Ordinal(), 4); // a returning item is not a new one
    run.Answer(true); // 10
    EXPECT_EQ(run.Current(), 14);
    EXPECT_EQ(run.Ordinal(), 5);
    run.Answer(true);  // 14
    run.Answer(false); // 12 again, now the only one
    run.Answer(true);
    EXPECT_TRUE(run.Finished());
    EXPECT_EQ(run.Remembered(), 5);
    EXPECT_EQ(run.RightAtFirstTry(), 3);
    EXPECT_EQ(run.NeededMore(), (std::vector<std::int32_t>{10, 12}));
    EXPECT_EQ(run.Misses(12), 2);
    EXPECT_EQ(run.Misses(11), 0);
}

TEST(ScopeTest, ScopesOfTheCarriedText)
{
    const VerseEntries &carried = Carried();
    ASSERT_FALSE(carried.entries.empty());
    MissedEntries missed;
    const std::int32_t sijunzi = IndexOf(u"四君子汤");
    ASSERT_GE(sijunzi, 0);

    // 本方: the entry whose lines hold the caret; before the first entry, the first one.
    const VerseEntry &second = carried.entries[sijunzi + 1];
    EXPECT_EQ(EntryAt(carried, second.verse.back().secondStart), sijunzi + 1);
    EXPECT_EQ(EntryAt(carried, second.lineStart), sijunzi + 1);
    EXPECT_EQ(EntryAt(carried, second.lineStart - 1), sijunzi);
    EXPECT_EQ(EntryAt(carried, 0), 0);
    EXPECT_EQ(EntriesInScope(carried, RecitationScope::Formula, sijunzi, missed),
              std::vector<std::int32_t>{sijunzi});

    // 本类: the category's entries with its additions, in text order.
    const auto first = EntriesInScope(carried, RecitationScope::Category, 0, missed);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
    EXPECT_EQ(carried.entries[first.front()].name, u"四君子汤");
    EXPECT_EQ(carried.entries[first.back()].section, SectionKind::Supplement);
    for (const std::int32_t i : first)
        EXPECT_EQ(carried.entries[i].category, 0);
    EXPECT_EQ(EntriesInScope(carried, RecitationScope::All, 0, missed).size(), carried.entries.size());

    // 错题: nothing until something is missed; then exactly those, by section, number and name.
    EXPECT_TRUE(EntriesInScope(carried, RecitationScope::Missed, 0, missed).empty());
    missed.Add(carried.entries[first.back()]);
    missed.Add(carried.entries[sijunzi]);
    EXPECT_EQ(EntriesInScope(carried, RecitationScope::Missed, 0, missed),
              (std::vector<std::int32_t>{sijunzi, first.back()}));

    for (const std::int32_t out : {-1, static_cast<std::int32_t>(carried.entries.size())})
        EXPECT_TRUE(EntriesInScope(carried, RecitationScope::Formula, out, missed).empty());
    EXPECT_EQ(EntryAt(VerseEntries{}, 5), -1);
}

TEST(ScopeTest, RandomOrderIsAPermutationFixedBySeed)
{
    std::vector<std::int32_t> items;
    for (std::int32_t i = 0; i < 40; ++i)
        items.push_back(i);
    EXPECT_EQ(Ordered(items, RecitationOrder::Original, 7), items);
    const auto shuffled = Ordered(items, RecitationOrder::Random, 7);
    EXPECT_NE(shuffled, items);
    EXPECT_EQ(shuffled, Ordered(items, RecitationOrder::Random, 7));
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), items.begin()));
}

TEST(CueTest, EveryHalfWithANextHalf)
{
    const std::int32_t sijunzi = IndexOf(u"四君子汤");
    const auto cues = HalfLineCues(Carried(), {sijunzi, IndexOf(u"升阳益胃汤")});
    // Three lines of two halves, then two lines: 5 + 3 cues.
    ASSERT_EQ(cues.size(), 8U);
    EXPECT_EQ(cues[0].cue, u"四君子汤中和义");
    EXPECT_EQ(cues[0].answer, u"参术茯苓甘草比");
    EXPECT_EQ(cues[1].answer, u"益以夏陈名六君"); // across a line end
    EXPECT_EQ(cues[4].answer, u"或加香砂胃寒使");
    EXPECT_EQ(cues[5].cue, u"升阳益胃参术芪");
    EXPECT_EQ(cues[5].entry, sijunzi + 1);
}

TEST(ChoiceTest, FourDistinctNamesFromTheCategoryOrTheWork)
{
    const VerseEntries &carried = Carried();
    for (const std::int32_t entry : {IndexOf(u"四君子汤"), IndexOf(u"乌梅丸")}) {
        ASSERT_GE(entry, 0);
        for (std::uint32_t seed : {1U, 2U, 3U}) {
            const auto choices = NameChoices(carried, entry, seed);
            ASSERT_EQ(choices.size(), 4U);
            EXPECT_NE(std::find(choices.begin(), choices.end(), entry), choices.end());
            std::set<std::u16string_view> names;
            for (const std::int32_t c : choices)
                names.insert(carried.entries[c].name);
            EXPECT_EQ(names.size(), 4U);
        }
    }
    // 补益之剂 has enough names of its own.
    for (const std::int32_t c : NameChoices(carried, IndexOf(u"四君子汤"), 5))
        EXPECT_EQ(carried.entries[c].category, 0);
    // 杀虫之剂 holds three entries: the choices come from the whole work.
    const std::int32_t wumei = IndexOf(u"乌梅丸");
    bool outside = false;
    for (const std::int32_t c : NameChoices(carried, wumei, 5))
        outside = outside || carried.entries[c].category != carried.entries[wumei].category;
    EXPECT_TRUE(outside);

    // A text of one entry: one choice, itself.
    const std::u16string one = u">>>>>>一、补益之剂\r\n1．四君子汤\r\n四君子汤中和义　参术茯苓甘草比\r\n";
    EXPECT_EQ(NameChoices(ReadVerseEntries(one), 0, 1), std::vector<std::int32_t>{0});
}

// The caret at a heading, or between it and the category's first entry (where a click on the
// category puts it): that first entry, not the last one of the category before.
TEST(ScopeTest, HeadingStandsForItsCategorysFirstEntry)
{
    const VerseEntries &carried = Carried();
    for (std::size_t c = 1; c < carried.categories.size(); ++c) {
        const VerseCategory &heading = carried.categories[c];
        const auto first = std::find_if(carried.entries.begin(), carried.entries.end(),
                                        [&](const VerseEntry &e) { return e.category == static_cast<std::int32_t>(c); });
        ASSERT_NE(first, carried.entries.end());
        const auto index = static_cast<std::int32_t>(first - carried.entries.begin());
        for (const std::int32_t at : {heading.lineStart, heading.lineStart + 3, first->lineStart - 1})
            EXPECT_EQ(EntryAt(carried, at), index) << "category " << c << " at " << at;
        EXPECT_EQ(EntryAt(carried, heading.lineStart - 1), index - 1) << "category " << c;
    }
    // A heading with no entry under it: the entry before it still.
    const std::u16string text = u">>>>>>一、甲\r\n1．甲汤\r\n甲乙丙\r\n>>>>>>二、乙\r\n";
    const VerseEntries entries = ReadVerseEntries(text);
    EXPECT_EQ(EntryAt(entries, static_cast<std::int32_t>(text.find(u">>>>>>二"))), 0);
}

// Where a section (the main part of a category, its additions, an appendix) holds four names or
// more, 认方's choices all come from it: the odd one out is never the answer.
TEST(ChoiceTest, ChoicesFromTheEntrysOwnSectionWhereItHasEnough)
{
    const VerseEntries &carried = Carried();
    const auto sameSection = [&](std::int32_t a, std::int32_t b) {
        return carried.entries[a].category == carried.entries[b].category &&
               carried.entries[a].sectionTitle == carried.entries[b].sectionTitle;
    };
    std::int32_t checked = 0;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(carried.entries.size()); ++i) {
        std::set<std::u16string_view> names;
        for (std::int32_t j = 0; j < static_cast<std::int32_t>(carried.entries.size()); ++j)
            if (sameSection(i, j))
                names.insert(carried.entries[j].name);
        if (names.size() < 4)
            continue;
        ++checked;
        for (const std::int32_t c : NameChoices(carried, i, static_cast<std::uint32_t>(i)))
            EXPECT_TRUE(sameSection(i, c)) << "entry " << i << " choice " << c;
    }
    EXPECT_GT(checked, 100);
    const std::int32_t huichun = IndexOf(u"回春散");
    ASSERT_GE(huichun, 0);
    for (const std::int32_t c : NameChoices(carried, huichun, 3))
        EXPECT_EQ(carried.entries[c].sectionTitle, u"附：(二)幼科");
}

struct HiddenCase
{
    const char *what;
    const char16_t *text;
    std::vector<std::u16string> lines;
};

class HiddenTest : public testing::TestWithParam<HiddenCase>
{};

TEST_P(HiddenTest, NameHiddenWhereverTheVerseNamesIt)
{
    const VerseEntries entries = ReadVerseEntries(GetParam().text);
    ASSERT_EQ(entries.entries.size(), 1U);
    EXPECT_EQ(VerseWithNameHidden(entries.entries[0]), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Verse, HiddenTest,
    testing::Values(
        HiddenCase{"wholeName", u">>>>>>一、甲\r\n1．四君子汤\r\n四君子汤中和义　参术茯苓甘草比\r\n",
                   {u"□…中和义　参术茯苓甘草比"}},
        HiddenCase{"beginningOfTheName", u">>>>>>一、甲\r\n2．升阳益胃汤\r\n升阳益胃参术芪　黄连半夏草陈皮\r\n",
                   {u"□…参术芪　黄连半夏草陈皮"}},
        HiddenCase{"everyPlaceOnEveryLine",
                   u">>>>>>一、甲\r\n1．独参汤\r\n独参功擅得嘉名\r\n又名独参与人参\r\n",
                   {u"□…功擅得嘉名", u"又名□…与人参"}},
        HiddenCase{"notNamed", u">>>>>>一、甲\r\n1．甲乙丸\r\n丙丁戊己庚辛壬　癸子丑寅卯辰巳\r\n",
                   {u"丙丁戊己庚辛壬　癸子丑寅卯辰巳"}},
        HiddenCase{"outsideTheBmpIsOneCell", u">>>>>>一、甲\r\n1．\U00020000乙汤\r\n\U00020000乙汤方\r\n",
                   {u"□…方"}}),
    [](const testing::TestParamInfo<HiddenCase> &info) { return std::string(info.param.what); });
