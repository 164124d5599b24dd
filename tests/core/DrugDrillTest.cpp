// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Cards.h"
#include "CardsFile.h"
#include "CarriedTexts.h"
#include "Content.h"
#include "DrugDrill.h"
#include "DrugTexts.h"
#include "Recitation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace morvasti;

namespace {

const DrugLayer &Layer() { return CarriedDrugs(); }

const Formula &Named(std::u16string_view name)
{
    const Formula *formula = Layer().FormulaAt(Layer().FormulaNamed(name));
    if (!formula)
        ADD_FAILURE() << "no formula " << Utf8FromUtf16(name);
    static const Formula none;
    return formula ? *formula : none;
}

std::vector<std::string> Names(const std::vector<DrugId> &drugs)
{
    std::vector<std::string> out;
    for (const DrugId drug : drugs)
        out.push_back(Utf8FromUtf16(Layer().DrugName(drug)));
    return out;
}

// A mark as the tests write it: "R 人参", "N 人参<党参", "M 甘草", "O 生姜", "X 黄连".
std::vector<std::string> Marks(const CompositionResult &result)
{
    std::vector<std::string> out;
    for (const DrugMark &mark : result.marks) {
        const std::string typed = mark.typed >= 0 ? Utf8FromUtf16(result.items[static_cast<std::size_t>(mark.typed)]) : "";
        const std::string drug = Utf8FromUtf16(Layer().DrugName(mark.drug));
        switch (mark.kind) {
        case DrugMarkKind::Right: out.push_back("R " + drug); break;
        case DrugMarkKind::Near: out.push_back("N " + drug + "<" + typed); break;
        case DrugMarkKind::Missing: out.push_back("M " + drug); break;
        case DrugMarkKind::Optional: out.push_back("O " + drug); break;
        case DrugMarkKind::Extra: out.push_back("X " + typed); break;
        }
    }
    return out;
}

TEST(DrugNames, CarriedTableReadsWholeAndNamesOnlyDrugsOfTheLayer)
{
    const DrugNameTable &names = CarriedDrugNames();
    EXPECT_TRUE(names.Faults().empty()) << names.Faults().front();
    EXPECT_GE(names.SynonymCount(), 30U);
    EXPECT_GE(names.NearCount(), 30U);
}

TEST(DrugNames, TableFaultsAreListed)
{
    const DrugNameTable names("同\t不是药\t某名\n同\t白芍\t人参\n异\t人参\t党参\n其\t人参\t党参\t理由\n同\t陈皮\t橘皮\n"
                              "同\t青皮\t橘皮\n异\t人参\t人参\t同名\n",
                              Layer());
    EXPECT_EQ(names.Faults().size(), 6U);
    EXPECT_EQ(names.Accepted(u"橘皮"), Layer().DrugNamed(u"陈皮"));
    EXPECT_EQ(names.Accepted(u"人参"), Layer().DrugNamed(u"人参")); // still its own drug
}

TEST(DrugDrill, TypedItemsSplitAtEverySeparatorAndItsRuns)
{
    const std::vector<std::u16string> expected{u"人参", u"白术", u"茯苓", u"甘草"};
    for (const std::u16string_view typed : {u"人参 白术 茯苓 甘草", u"人参、白术、茯苓、甘草", u"人参，白术,茯苓\t甘草",
                                            u"  人参、、 白术　　茯苓 ，甘草、 ", u"人参\r\n白术\n茯苓;甘草"})
        EXPECT_EQ(TypedDrugItems(typed), expected) << Utf8FromUtf16(typed);
    EXPECT_TRUE(TypedDrugItems(u" 、，\t").empty());
}

struct DrillCase
{
    const char16_t *formula;
    const char16_t *typed;
    std::vector<std::string> marks;
    bool allRight;
};

TEST(DrugDrill, EachDrugRightNearMissingOrExtra)
{
    const std::vector<DrillCase> cases{
        // Any order, any separator.
        {u"四君子汤", u"甘草、茯苓 白术，人参", {"R 人参", "R 白术", "R 茯苓", "R 甘草"}, true},
        // 党参 is another plant: wrong, with its reason; 甘草 left out.
        {u"四君子汤", u"党参 白术 茯苓", {"N 人参<党参", "R 白术", "R 茯苓", "M 甘草"}, false},
        // Names the materia medica takes as the same drug.
        {u"桂枝汤", u"桂枝 芍药 甘草 生姜 大枣", {"R 桂枝", "R 白芍", "R 甘草", "R 生姜", "R 大枣"}, true},
        {u"麻黄汤", u"麻黄 桂枝 杏仁 甘草", {"R 麻黄", "R 桂枝", "R 苦杏仁", "R 甘草"}, true},
        {u"六君子汤", u"人参 白术 茯苓 甘草 半夏 橘皮", {"R 人参", "R 白术", "R 茯苓", "R 甘草", "R 半夏", "R 陈皮"}, true},
        // Near names: 赤芍 for 白芍, 干姜 for 生姜; 肉桂 for 桂枝; an unknown name and one typed twice are extra.
        {u"桂枝汤", u"肉桂 赤芍 甘草 干姜 大枣 甘草 桂皮",
         {"N 桂枝<肉桂", "N 白芍<赤芍", "R 甘草", "N 生姜<干姜", "R 大枣", "X 甘草", "X 桂皮"}, false},
        // A near name of a drug the formula holds too is not taken as near: 白芍 and 赤芍 both typed.
        {u"桂枝汤", u"桂枝 白芍 赤芍 甘草 生姜 大枣", {"R 桂枝", "R 白芍", "R 甘草", "R 生姜", "R 大枣", "X 赤芍"}, false},
        {u"四君子汤", u"", {"M 人参", "M 白术", "M 茯苓", "M 甘草"}, false},
    };
    for (const DrillCase &c : cases) {
        const auto result = CheckComposition(Layer(), CarriedDrugNames(), Named(c.formula), c.typed);
        EXPECT_EQ(Marks(result), c.marks) << Utf8FromUtf16(c.formula) << ": " << Utf8FromUtf16(c.typed);
        EXPECT_EQ(result.AllRight(), c.allRight) << Utf8FromUtf16(c.typed);
    }
}

TEST(DrugDrill, NearAnswersGiveTheirReason)
{
    const auto result = CheckComposition(Layer(), CarriedDrugNames(), Named(u"四君子汤"), u"党参 白术 茯苓 甘草");
    ASSERT_EQ(result.marks.front().kind, DrugMarkKind::Near);
    EXPECT_NE(result.marks.front().reason.find(u"党参"), std::u16string_view::npos);
    EXPECT_EQ(result.right, 3);
    EXPECT_EQ(result.wrong, 1);
    EXPECT_EQ(result.asked, 4);
}

TEST(DrugDrill, DrugsAddedAtDecoctingAreOptional)
{
    // A formula with drugs at decocting, found in the layer rather than named here.
    const Formula *found = nullptr;
    for (const Formula &f : Layer().Formulas())
        if (!found && f.drugs.size() >= 3 &&
            std::count_if(f.drugs.begin(), f.drugs.end(), [](const FormulaDrug &d) { return d.atDecocting; }) == 1)
            found = &f;
    ASSERT_NE(found, nullptr);
    std::u16string asked, all;
    for (const FormulaDrug &d : found->drugs) {
        all += std::u16string(Layer().DrugName(d.drug)) + u" ";
        if (!d.atDecocting)
            asked += std::u16string(Layer().DrugName(d.drug)) + u" ";
    }
    const auto without = CheckComposition(Layer(), CarriedDrugNames(), *found, asked);
    EXPECT_TRUE(without.AllRight());
    EXPECT_EQ(without.right, without.asked);
    EXPECT_EQ(std::count_if(without.marks.begin(), without.marks.end(),
                            [](const DrugMark &m) { return m.kind == DrugMarkKind::Optional; }),
              1);
    const auto with = CheckComposition(Layer(), CarriedDrugNames(), *found, all);
    EXPECT_TRUE(with.AllRight());
    EXPECT_EQ(with.right, with.asked + 1);
}

TEST(DrugDrill, TooLongIsNotCompared)
{
    const std::u16string typed(kRecitationLimit + 1, u'参');
    const auto result = CheckComposition(Layer(), CarriedDrugNames(), Named(u"四君子汤"), typed);
    EXPECT_TRUE(result.tooLong);
    EXPECT_FALSE(result.AllRight());
    EXPECT_TRUE(result.marks.empty());
}

TEST(DrugDrill, HintIsTheFirstCharacterOfEachDrugInOrder)
{
    EXPECT_EQ(CompositionHint(Layer(), Named(u"四君子汤")), (std::vector<std::u16string>{u"人", u"白", u"茯", u"甘"}));
    EXPECT_EQ(CompositionHint(Layer(), Named(u"六君子汤")).size(), 6U);
}

// The comparisons as 方剂学 gives the compositions: 麻黄汤 麻黄 桂枝 杏仁 炙甘草; 桂枝汤 桂枝
// 芍药 炙甘草 生姜 大枣 (甘草 as the verse writes it).
TEST(FormulaComparison, SharedAndOwnDrugsInTheVersesOrder)
{
    struct Case
    {
        const char16_t *first;
        const char16_t *second;
        std::vector<std::string> both, onlyFirst, onlySecond;
    };
    const std::vector<Case> cases{
        {u"麻黄汤", u"桂枝汤", {"桂枝", "甘草"}, {"麻黄", "苦杏仁"}, {"白芍", "生姜", "大枣"}},
        {u"四君子汤", u"六君子汤", {"人参", "白术", "茯苓", "甘草"}, {}, {"半夏", "陈皮"}},
        {u"小柴胡汤", u"大柴胡汤", {"柴胡", "半夏", "黄芩", "生姜", "大枣"}, {"人参", "甘草"}, {"大黄", "枳实", "白芍"}},
    };
    for (const Case &c : cases) {
        const auto compared = CompareFormulas(Named(c.first), Named(c.second));
        EXPECT_EQ(Names(compared.both), c.both) << Utf8FromUtf16(c.first);
        EXPECT_EQ(Names(compared.onlyFirst), c.onlyFirst) << Utf8FromUtf16(c.first);
        EXPECT_EQ(Names(compared.onlySecond), c.onlySecond) << Utf8FromUtf16(c.first);
        const auto back = CompareFormulas(Named(c.second), Named(c.first));
        EXPECT_EQ(back.onlyFirst, compared.onlySecond);
        EXPECT_EQ(back.onlySecond, compared.onlyFirst);
    }
}

struct Carried
{
    std::u16string text = WholeTextFromLines(VerseText());
    VerseEntries entries = ReadVerseEntries(text);
    const VerseEntry &Entry(std::u16string_view name) const
    {
        for (const VerseEntry &e : entries.entries)
            if (e.name == name)
                return e;
        ADD_FAILURE() << "no entry " << Utf8FromUtf16(name);
        return entries.entries.front();
    }
};

TEST(DrugBlanks, OnlyTheDrugMentionsAreHidden)
{
    const Carried carried;
    const auto hidden = VerseWithDrugsHidden(Layer(), carried.text, carried.Entry(u"四君子汤"));
    ASSERT_FALSE(hidden.lines.empty());
    EXPECT_EQ(hidden.lines.front(), u"四君子汤中和义　□□□□□□比");
    ASSERT_GE(hidden.hidden.size(), 4U);
    std::vector<std::u16string> written;
    for (std::size_t k = 0; k < 4; ++k)
        written.push_back(hidden.hidden[k].written);
    EXPECT_EQ(written, (std::vector<std::u16string>{u"参", u"术", u"茯苓", u"甘草"}));
    EXPECT_EQ(hidden.hidden[0].column, 8);
}

TEST(DrugBlanks, ASpanNamingTwoDrugsIsOneBlank)
{
    const Carried carried;
    const auto hidden = VerseWithDrugsHidden(Layer(), carried.text, carried.Entry(u"百合固金汤"));
    ASSERT_FALSE(hidden.hidden.empty());
    const auto twoDrugs = std::find_if(hidden.hidden.begin(), hidden.hidden.end(),
                                       [](const HiddenMention &h) { return h.written == u"二地黄"; });
    ASSERT_NE(twoDrugs, hidden.hidden.end());
    EXPECT_EQ(Names(twoDrugs->drugs), (std::vector<std::string>{"生地黄", "熟地黄"}));
    // Every line keeps its length and every blank stands where its mention was.
    const VerseEntry &entry = carried.Entry(u"百合固金汤");
    for (const HiddenMention &h : hidden.hidden)
        for (std::size_t k = 0; k < h.written.size(); ++k)
            EXPECT_EQ(hidden.lines[static_cast<std::size_t>(h.line)][static_cast<std::size_t>(h.column) + k], u'□');
    ASSERT_EQ(hidden.lines.size(), entry.verse.size());
}

TEST(DrugBlanks, EachBlankRightOrWrongInOrder)
{
    const Carried carried;
    HiddenVerse verse = VerseWithDrugsHidden(Layer(), carried.text, carried.Entry(u"四君子汤"));
    verse.hidden.resize(4);
    const auto marks = CheckBlanks(verse, u"参、术、苓、甘草、多");
    ASSERT_EQ(marks.size(), 5U);
    EXPECT_TRUE(marks[0].right && marks[1].right && marks[3].right);
    EXPECT_FALSE(marks[2].right);
    EXPECT_EQ(marks[2].expected, u"茯苓");
    EXPECT_EQ(marks[2].typed, u"苓");
    EXPECT_TRUE(marks[4].expected.empty());
    EXPECT_FALSE(marks[4].right);
    const auto short_ = CheckBlanks(verse, u"参");
    ASSERT_EQ(short_.size(), 4U);
    EXPECT_TRUE(short_[0].right);
    EXPECT_TRUE(short_[3].typed.empty());
    EXPECT_FALSE(short_[3].right);
}

TEST(DrugBlanks, AnEditedLineHidesNothing)
{
    std::u16string text = WholeTextFromLines(VerseText());
    const auto at = text.find(u"四君子汤中和义　参术茯苓甘草比");
    ASSERT_NE(at, std::u16string::npos);
    text[at + 14] = u'草'; // 比 → 草: the line is no longer the carried one
    const VerseEntries entries = ReadVerseEntries(text);
    const auto entry = std::find_if(entries.entries.begin(), entries.entries.end(),
                                    [](const VerseEntry &e) { return e.name == u"四君子汤"; });
    ASSERT_NE(entry, entries.entries.end());
    const auto hidden = VerseWithDrugsHidden(Layer(), text, *entry);
    EXPECT_EQ(hidden.lines.front(), u"四君子汤中和义　参术茯苓甘草草");
    EXPECT_TRUE(std::none_of(hidden.hidden.begin(), hidden.hidden.end(), [](const HiddenMention &h) { return h.line == 0; }));
}

TEST(CompositionCards, FrontNameBackDrugsAndVerseIdsStableAndOwn)
{
    const Carried carried;
    std::vector<std::int32_t> all;
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(carried.entries.entries.size()); ++k)
        all.push_back(k);
    const std::string text = CompositionCardsText(carried.entries, all, Layer());
    EXPECT_EQ(text, CompositionCardsText(carried.entries, all, Layer()));
    const CardsFile file = ReadCardsFile(text);
    ASSERT_EQ(file.error, "");
    ASSERT_EQ(file.headers.size(), 5U);
    EXPECT_EQ(file.records.size(), Layer().Formulas().size());

    std::set<std::string> verseIds;
    for (const VerseEntry &entry : carried.entries.entries)
        verseIds.insert(CardId(carried.entries, entry));
    std::set<std::string> ids;
    for (const auto &record : file.records) {
        ASSERT_EQ(record.size(), 5U);
        EXPECT_TRUE(ids.insert(record[4]).second) << "id twice: " << record[4];
        EXPECT_EQ(verseIds.count(record[4]), 0U);
    }
    // 六君子汤 from 四君子汤's entry: its drugs, then the entry's verse, in 四君子汤's deck and tags.
    const auto six = std::find_if(file.records.begin(), file.records.end(),
                                  [](const auto &r) { return r[0] == "六君子汤"; });
    ASSERT_NE(six, file.records.end());
    const auto back = HtmlLines((*six)[1]);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->front(), "人参、白术、茯苓、甘草、半夏、陈皮");
    EXPECT_EQ(back->at(1), "四君子汤中和义　参术茯苓甘草比");
    const auto verseCard = ReadCardsFile(CardsText(carried.entries, {0})).records.at(0);
    EXPECT_EQ((*six)[2], verseCard[2]);
    EXPECT_EQ((*six)[3], verseCard[3]);
}

TEST(CompositionCards, DecoctingDrugsMarked)
{
    const Carried carried;
    const auto entry = std::find_if(carried.entries.entries.begin(), carried.entries.entries.end(),
                                    [](const VerseEntry &e) { return e.name == u"升阳益胃汤"; });
    ASSERT_NE(entry, carried.entries.entries.end());
    const auto index = static_cast<std::int32_t>(entry - carried.entries.entries.begin());
    const auto records = ReadCardsFile(CompositionCardsText(carried.entries, {index}, Layer())).records;
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0][0], "升阳益胃汤");
    EXPECT_NE(records[0][1].find("生姜（煎加）"), std::string::npos) << records[0][1];
}

} // namespace
