// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Core.h"
#include "DrugTexts.h"
#include "Drugs.h"
#include "TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using morvasti::DrugId;
using morvasti::DrugLayer;
using morvasti::DrugLookup;
using morvasti::DrugMention;
using morvasti::FormulaId;
using morvasti::kNoDrug;
using morvasti::kNoFormula;
using morvasti::Utf8FromUtf16;

namespace {

// A mention as the tests compare them: where it stands and its drug by name.
struct Named
{
    std::int32_t start;
    std::int32_t length;
    std::int32_t line;
    std::u16string drug;

    friend bool operator==(const Named &, const Named &) = default;
};

void PrintTo(const Named &m, std::ostream *out)
{
    *out << m.line << ":" << m.start << "+" << m.length << "=" << Utf8FromUtf16(m.drug);
}

std::vector<Named> ByName(const DrugLayer &layer, const std::vector<DrugMention> &mentions)
{
    std::vector<Named> out;
    for (const auto &m : mentions)
        out.push_back({m.start, m.length, m.line, std::u16string(layer.DrugName(m.drug))});
    return out;
}

std::u16string Joined(const std::vector<std::u16string> &lines, std::u16string_view end = u"\r\n")
{
    std::u16string out;
    for (const auto &line : lines)
        out += line + std::u16string(end);
    return out;
}

// A mentions file read by the test itself: per line, (code point start, code point length, name).
struct Item
{
    std::size_t start, length;
    std::u16string drug;
};

std::vector<std::vector<Item>> ReadItems(std::string_view file)
{
    std::vector<std::vector<Item>> out;
    for (const auto &line : Utf16Lines(file)) {
        out.emplace_back();
        std::size_t from = 0;
        while (from < line.size()) {
            auto to = line.find(u' ', from);
            if (to == std::u16string::npos)
                to = line.size();
            const auto item = line.substr(from, to - from);
            const auto colon = item.find(u':');
            const auto equals = item.find(u'=');
            out.back().push_back({std::stoul(Utf8FromUtf16(item.substr(0, colon))),
                                  std::stoul(Utf8FromUtf16(item.substr(colon + 1, equals - colon - 1))),
                                  item.substr(equals + 1)});
            from = to + 1;
        }
    }
    return out;
}

// The mentions that a file gives a text whose lines are the verse's lines or others: each line
// that is a verse line gets that line's items (the lines of the fixtures are all different).
std::vector<Named> Expected(const std::vector<std::u16string> &verse, const std::vector<std::vector<Item>> &items,
                            const std::vector<std::u16string> &text, std::size_t lineEnd = 2)
{
    std::vector<Named> out;
    std::int32_t lineStart = 0;
    for (std::size_t n = 0; n < text.size(); ++n) {
        const auto it = std::find(verse.begin(), verse.end(), text[n]);
        if (it != verse.end() && !text[n].empty()) {
            const auto &line = *it;
            for (const auto &item : items[static_cast<std::size_t>(it - verse.begin())]) {
                // Code points to code units.
                std::size_t unit = 0, point = 0;
                for (; point < item.start; ++point)
                    unit += (line[unit] >= 0xD800 && line[unit] <= 0xDBFF) ? 2 : 1;
                std::size_t end = unit;
                for (std::size_t k = 0; k < item.length; ++k)
                    end += (line[end] >= 0xD800 && line[end] <= 0xDBFF) ? 2 : 1;
                out.push_back({lineStart + static_cast<std::int32_t>(unit), static_cast<std::int32_t>(end - unit),
                               static_cast<std::int32_t>(n), item.drug});
            }
        }
        lineStart += static_cast<std::int32_t>(text[n].size() + lineEnd);
    }
    return out;
}

// The first two entries of the verse and the heading before them, with their drugs as the layer
// writes them (1.1 四君子汤 and its derived formulas, 1.2 升阳益胃汤, which writes 黄芪 as 芪);
// the changes for symptoms of 升阳益胃汤 are made up here, to be read.
const std::vector<std::u16string> kVerse = {
    u">>>>>>一、补益之剂",
    u"1．四君子汤",
    u"四君子汤中和义　参术茯苓甘草比",
    u"益以夏陈名六君　祛痰补气阳虚饵",
    u"除却半夏名异功　或加香砂胃寒使",
    u"2．升阳益胃汤",
    u"升阳益胃参术芪　黄连半夏草陈皮",
    u"苓泻防风羌独活　柴胡白芍姜枣随",
};
constexpr std::string_view kMentions = "\n"
                                       "\n"
                                       "8:1=人参 9:1=白术 10:2=茯苓 12:2=甘草\n"
                                       "2:1=半夏 3:1=陈皮\n"
                                       "2:2=半夏 11:1=木香 12:1=砂仁\n"
                                       "\n"
                                       "4:1=人参 5:1=白术 6:1=黄芪 8:2=黄连 10:2=半夏 12:1=甘草 13:2=陈皮\n"
                                       "0:1=茯苓 1:1=泽泻 2:2=防风 4:1=羌活 5:2=独活 8:2=柴胡 10:2=白芍 12:1=生姜 13:1=大枣\n";
constexpr std::string_view kCompositions =
    "四君子汤\t人参 白术 茯苓 甘草\t1.1\t\n"
    "六君子汤\t人参 白术 茯苓 甘草 半夏 陈皮\t1.1 四君子汤 +半夏 +陈皮\t\n"
    "异功散\t人参 白术 茯苓 甘草 陈皮\t1.1 六君子汤 -半夏\t\n"
    "香砂六君子汤\t人参 白术 茯苓 甘草 半夏 陈皮 木香 砂仁\t1.1 六君子汤 +木香 +砂仁\t\n"
    "升阳益胃汤\t人参 白术 黄芪 黄连 半夏 甘草 陈皮 茯苓 泽泻 防风 羌活 独活 柴胡 白芍 生姜* 大枣*\t1.2\t"
    "泻:+茯苓；咳:+苦杏仁 +浙贝母\n";

std::string Utf8Lines(const std::vector<std::u16string> &lines) { return Utf8FromUtf16(Joined(lines, u"\n")); }

class FixtureLayer : public testing::Test
{
protected:
    FixtureLayer() : layer(Utf8Lines(kVerse), kMentions, kCompositions), items(ReadItems(kMentions)) {}

    DrugId Drug(std::u16string_view name) const { return layer.DrugNamed(name); }
    FormulaId Formula(std::u16string_view name) const { return layer.FormulaNamed(name); }
    std::vector<std::u16string> Names(const std::vector<FormulaId> &ids) const
    {
        std::vector<std::u16string> out;
        for (auto id : ids)
            out.emplace_back(layer.FormulaAt(id)->name);
        return out;
    }

    const DrugLayer layer;
    const std::vector<std::vector<Item>> items;
};

TEST_F(FixtureLayer, ReadsWithoutFaults)
{
    EXPECT_TRUE(layer.Faults().empty()) << (layer.Faults().empty() ? "" : layer.Faults().front());
    EXPECT_EQ(layer.Formulas().size(), 5u);
}

TEST_F(FixtureLayer, MentionsOfTheVerseAreTheFilesOnTheirCharacters)
{
    const auto text = Joined(kVerse);
    const auto got = ByName(layer, layer.MentionsOf(text));
    EXPECT_EQ(got, Expected(kVerse, items, kVerse));
    ASSERT_EQ(got.size(), 25u);
    // Each on the characters the verse writes for it.
    EXPECT_EQ(text.substr(static_cast<std::size_t>(got[0].start), 1), u"参");
    EXPECT_EQ(got[0].drug, u"人参");
    const auto qi = std::find_if(got.begin(), got.end(), [](const Named &m) { return m.drug == u"黄芪"; });
    ASSERT_NE(qi, got.end());
    EXPECT_EQ(text.substr(static_cast<std::size_t>(qi->start), static_cast<std::size_t>(qi->length)), u"芪");
    EXPECT_EQ(qi->line, 6);
}

struct EditCase
{
    const char *tag;
    std::vector<std::u16string> lines; // the edited text's lines; those equal to a verse line keep its mentions
};

void PrintTo(const EditCase &c, std::ostream *out) { *out << c.tag; }

class EditedFixture : public FixtureLayer, public testing::WithParamInterface<EditCase>
{
};

TEST_P(EditedFixture, UnchangedLinesKeepTheirMentionsAndChangedLinesHaveNone)
{
    const auto &lines = GetParam().lines;
    EXPECT_EQ(ByName(layer, layer.MentionsOf(Joined(lines))), Expected(kVerse, items, lines));
    // LF alone, as a pasted text may end its lines.
    EXPECT_EQ(ByName(layer, layer.MentionsOf(Joined(lines, u"\n"))), Expected(kVerse, items, lines, 1));
}

const std::u16string kLong(10000, u'参');

INSTANTIATE_TEST_SUITE_P(
    Texts, EditedFixture,
    testing::Values(
        EditCase{"as carried", kVerse},
        EditCase{"lines inserted above",
                 {u"", u"参术", kVerse[0], kVerse[1], kVerse[2], u"新的一行", kVerse[3], kVerse[4], kVerse[5], kVerse[6], kVerse[7]}},
        EditCase{"lines deleted above", {kVerse[3], kVerse[4], kVerse[6], kVerse[7]}},
        EditCase{"heading deleted", {kVerse[1], kVerse[2], kVerse[3], kVerse[4], kVerse[5], kVerse[6], kVerse[7]}},
        EditCase{"a character changed",
                 {kVerse[0], kVerse[1], u"四君子汤中和义　参术茯苓甘草北", kVerse[3], kVerse[4], kVerse[5], kVerse[6], kVerse[7]}},
        EditCase{"a line split in two",
                 {kVerse[0], kVerse[1], u"四君子汤中和义", u"参术茯苓甘草比", kVerse[3], kVerse[4], kVerse[5], kVerse[6], kVerse[7]}},
        EditCase{"lines moved", {kVerse[6], kVerse[7], kVerse[0], kVerse[1], kVerse[2], kVerse[3], kVerse[4], kVerse[5]}},
        EditCase{"a line copied", {kVerse[2], kVerse[2], kVerse[3], kVerse[2]}},
        EditCase{"a space added at the end", {kVerse[2] + u" ", kVerse[3]}},
        EditCase{"10,000 characters pasted", {kVerse[2], kLong, kVerse[3]}},
        EditCase{"nothing", {}},
        EditCase{"empty lines only", {u"", u"", u""}}),
    [](const auto &info) { return TagName(info.param.tag); });

TEST_F(FixtureLayer, TheLastLineNeedsNoLineEnd)
{
    const auto text = Joined(kVerse) + kVerse[2];
    const auto got = ByName(layer, layer.MentionsOf(text));
    auto lines = kVerse;
    lines.push_back(kVerse[2]);
    EXPECT_EQ(got, Expected(kVerse, items, lines));
}

TEST_F(FixtureLayer, CompositionsWithTheirBasesAndChanges)
{
    const auto *four = layer.FormulaAt(Formula(u"四君子汤"));
    const auto *six = layer.FormulaAt(Formula(u"六君子汤"));
    const auto *yigong = layer.FormulaAt(Formula(u"异功散"));
    ASSERT_TRUE(four && six && yigong);
    EXPECT_EQ(four->base, kNoFormula);
    EXPECT_EQ(four->entry, u"1.1");
    ASSERT_EQ(four->drugs.size(), 4u);
    EXPECT_EQ(layer.DrugName(four->drugs[3].drug), u"甘草");
    EXPECT_EQ(Names(four->derived), (std::vector<std::u16string>{u"六君子汤"}));
    EXPECT_EQ(six->base, Formula(u"四君子汤"));
    EXPECT_EQ(six->added, (std::vector<DrugId>{Drug(u"半夏"), Drug(u"陈皮")}));
    EXPECT_TRUE(six->removed.empty());
    EXPECT_EQ(Names(six->derived), (std::vector<std::u16string>{u"异功散", u"香砂六君子汤"}));
    EXPECT_EQ(yigong->removed, (std::vector<DrugId>{Drug(u"半夏")}));
    EXPECT_FALSE(yigong->Holds(Drug(u"半夏")));
    EXPECT_TRUE(yigong->Holds(Drug(u"陈皮")));

    const auto *shengyang = layer.FormulaAt(Formula(u"升阳益胃汤"));
    ASSERT_TRUE(shengyang);
    ASSERT_EQ(shengyang->drugs.size(), 16u);
    EXPECT_FALSE(shengyang->drugs[13].atDecocting);
    EXPECT_TRUE(shengyang->drugs[14].atDecocting);
    EXPECT_EQ(layer.DrugName(shengyang->drugs[15].drug), u"大枣");
    ASSERT_EQ(shengyang->symptomChanges.size(), 2u);
    EXPECT_EQ(shengyang->symptomChanges[1].symptom, u"咳");
    EXPECT_EQ(shengyang->symptomChanges[1].added, (std::vector<DrugId>{Drug(u"苦杏仁"), Drug(u"浙贝母")}));
    // A drug named only for a symptom is a drug of the layer but in no composition.
    EXPECT_NE(Drug(u"浙贝母"), kNoDrug);
    EXPECT_TRUE(layer.FormulasHolding(Drug(u"浙贝母")).empty());

    EXPECT_EQ(Names(layer.FormulasOfEntry(u"1.1")),
              (std::vector<std::u16string>{u"四君子汤", u"六君子汤", u"异功散", u"香砂六君子汤"}));
    EXPECT_TRUE(layer.FormulasOfEntry(u"1.3").empty());
    EXPECT_EQ(Formula(u"八珍汤"), kNoFormula);
    EXPECT_EQ(layer.FormulaAt(kNoFormula), nullptr);
}

TEST_F(FixtureLayer, FormulasThatHoldADrugWithTheDerivedOnes)
{
    const auto held = [&](std::u16string_view drug) {
        const auto ids = layer.FormulasHolding(Drug(drug));
        return Names({ids.begin(), ids.end()});
    };
    EXPECT_EQ(held(u"半夏"), (std::vector<std::u16string>{u"六君子汤", u"香砂六君子汤", u"升阳益胃汤"}));
    EXPECT_EQ(held(u"人参"), (std::vector<std::u16string>{u"四君子汤", u"六君子汤", u"异功散", u"香砂六君子汤", u"升阳益胃汤"}));
    EXPECT_EQ(held(u"黄芪"), (std::vector<std::u16string>{u"升阳益胃汤"}));
    EXPECT_EQ(held(u"生姜"), (std::vector<std::u16string>{u"升阳益胃汤"}));
    EXPECT_TRUE(layer.FormulasHolding(kNoDrug).empty());

    const auto places = layer.PlacesOf(Joined(kVerse), Drug(u"半夏"));
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ((std::vector<std::int32_t>{places[0].line, places[1].line, places[2].line}), (std::vector<std::int32_t>{3, 4, 6}));
    EXPECT_EQ(places[0].length, 1); // 夏
    EXPECT_EQ(places[1].length, 2); // 半夏
}

struct LookUpCase
{
    const char *tag;
    std::u16string_view query;
    DrugLookup::Kind kind;
    std::vector<std::u16string_view> drugs;
};

void PrintTo(const LookUpCase &c, std::ostream *out) { *out << c.tag; }

class LookUpTable : public FixtureLayer, public testing::WithParamInterface<LookUpCase>
{
};

TEST_P(LookUpTable, Finds)
{
    const auto found = layer.LookUp(GetParam().query);
    EXPECT_EQ(found.kind, GetParam().kind);
    std::vector<std::u16string_view> names;
    for (auto id : found.drugs)
        names.push_back(layer.DrugName(id));
    EXPECT_EQ(names, GetParam().drugs);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, LookUpTable,
    testing::Values(LookUpCase{"full name", u"黄芪", DrugLookup::Kind::FullName, {u"黄芪"}},
                    LookUpCase{"full name with spaces", u" 黄芪\u3000", DrugLookup::Kind::FullName, {u"黄芪"}},
                    LookUpCase{"written form", u"芪", DrugLookup::Kind::WrittenForm, {u"黄芪"}},
                    LookUpCase{"written form of the full name's first character", u"夏", DrugLookup::Kind::WrittenForm, {u"半夏"}},
                    LookUpCase{"named only for a symptom", u"浙贝母", DrugLookup::Kind::FullName, {u"浙贝母"}},
                    LookUpCase{"pinyin", u"huangqi", DrugLookup::Kind::Pinyin, {u"黄芪"}},
                    LookUpCase{"pinyin with tones and a space", u"huáng qí", DrugLookup::Kind::Pinyin, {u"黄芪"}},
                    LookUpCase{"pinyin of a drug named only for a symptom", u"zhebeimu", DrugLookup::Kind::Pinyin, {u"浙贝母"}},
                    LookUpCase{"pinyin of part of a name", u"huang", DrugLookup::Kind::None, {}},
                    LookUpCase{"Latin that is no pinyin", u"xyz", DrugLookup::Kind::None, {}},
                    LookUpCase{"names no drug", u"没有", DrugLookup::Kind::None, {}},
                    LookUpCase{"part of a form", u"茯", DrugLookup::Kind::None, {}},
                    LookUpCase{"empty", u"", DrugLookup::Kind::None, {}},
                    LookUpCase{"white space", u"  ", DrugLookup::Kind::None, {}}),
    [](const auto &info) { return TagName(info.param.tag); });

TEST(DrugLayer, WrittenFormsTheMostOftenFirstAndAFormOfSeveralDrugs)
{
    // 参 stands for 人参 twice and for 玄参 once; 二地 names two drugs on one span.
    const std::vector<std::u16string> verse = {u"参术参苓", u"二地参冬", u"人参"};
    const DrugLayer layer(Utf8Lines(verse), "0:1=人参 2:1=人参\n0:2=生地黄 0:2=熟地黄 2:1=玄参 3:1=麦冬\n0:2=人参\n", "");
    ASSERT_TRUE(layer.Faults().empty());
    const auto renshen = layer.DrugNamed(u"人参");
    const auto forms = layer.WrittenForms(renshen);
    EXPECT_EQ(std::vector<std::u16string>(forms.begin(), forms.end()), (std::vector<std::u16string>{u"参", u"人参"}));
    const auto shen = layer.LookUp(u"参");
    EXPECT_EQ(shen.kind, DrugLookup::Kind::WrittenForm);
    EXPECT_EQ(shen.drugs, (std::vector<DrugId>{renshen, layer.DrugNamed(u"玄参")}));
    const auto di = layer.LookUp(u"二地");
    EXPECT_EQ(di.drugs, (std::vector<DrugId>{layer.DrugNamed(u"生地黄"), layer.DrugNamed(u"熟地黄")}));
    // Both mentions of the span, in the file's order.
    const auto got = ByName(layer, layer.MentionsOf(Joined(verse)));
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[2], (Named{6, 2, 1, u"生地黄"}));
    EXPECT_EQ(got[3], (Named{6, 2, 1, u"熟地黄"}));
}

TEST(DrugLayer, TheCopiesOfALineWithDifferentMentionsAreMatchedInOrder)
{
    // The same line twice, its 参 人参 in the first formula and 玄参 in the second; a third line
    // copied with the same mentions both times.
    const std::vector<std::u16string> verse = {u"1．甲方", u"参苓同用", u"甘草", u"2．乙方", u"参苓同用", u"甘草"};
    const DrugLayer layer(Utf8Lines(verse), "\n0:1=人参 1:1=茯苓\n0:2=甘草\n\n0:1=玄参 1:1=茯苓\n0:2=甘草\n", "");
    ASSERT_TRUE(layer.Faults().empty());
    const auto shen = [&](const std::vector<std::u16string> &lines) {
        std::vector<std::u16string> out;
        for (const auto &m : ByName(layer, layer.MentionsOf(Joined(lines))))
            if (m.drug != u"茯苓" && m.drug != u"甘草")
                out.push_back(std::u16string(1, u'0' + static_cast<char16_t>(m.line)) + m.drug);
        return out;
    };
    EXPECT_EQ(shen(verse), (std::vector<std::u16string>{u"1人参", u"4玄参"}));
    // The first copy deleted: the one left is the first in order.
    EXPECT_EQ(shen({verse[0], verse[3], verse[4]}), (std::vector<std::u16string>{u"2人参"}));
    // A third copy has none: which formula's it would be is not known.
    EXPECT_EQ(shen({verse[1], verse[4], verse[1]}), (std::vector<std::u16string>{u"0人参", u"1玄参"}));
    // A line whose copies agree keeps its mentions in every copy.
    const auto all = ByName(layer, layer.MentionsOf(Joined({verse[2], verse[2], verse[2]})));
    EXPECT_EQ(all.size(), 3u);
}

TEST(DrugLayer, FormulasOfOneNameAndTheBaseEachDerivedOneTakes)
{
    // 甲方 twice, at 1.1 and 1.2; 乙方 at 1.2 is made from the 甲方 of its own entry, 丙方 at 1.3
    // from the nearest 甲方 before it, 丁方 at 1.1 (before the second) from the first.
    const std::vector<std::u16string> verse = {u"1．甲方", u"参术", u"2．甲方", u"苓草", u"3．丙方", u"芪"};
    const DrugLayer layer(Utf8Lines(verse), "\n0:1=人参 1:1=白术\n\n0:1=茯苓 1:1=甘草\n\n0:1=黄芪\n",
                          "甲方\t人参 白术\t1.1\t\n"
                          "丁方\t人参 白术 黄芪\t1.1 甲方 +黄芪\t\n"
                          "甲方\t茯苓 甘草\t1.2\t\n"
                          "乙方\t茯苓\t1.2 甲方 -甘草\t\n"
                          "丙方\t茯苓 甘草 黄芪\t1.3 甲方 +黄芪\t\n");
    ASSERT_TRUE(layer.Faults().empty());
    const auto first = layer.FormulaNamed(u"甲方");
    EXPECT_EQ(layer.FormulasNamed(u"甲方"), (std::vector<FormulaId>{0, 2}));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(layer.FormulaAt(layer.FormulaNamed(u"丁方"))->base, 0);
    EXPECT_EQ(layer.FormulaAt(layer.FormulaNamed(u"乙方"))->base, 2);
    EXPECT_EQ(layer.FormulaAt(layer.FormulaNamed(u"丙方"))->base, 2);
    EXPECT_EQ(layer.FormulaAt(0)->derived, (std::vector<FormulaId>{1}));
    EXPECT_EQ(layer.FormulaAt(2)->derived, (std::vector<FormulaId>{3, 4}));
    // By entry, the one of the entry's name first.
    EXPECT_EQ(layer.FormulasOfEntry(u"1.2", u"甲方"), (std::vector<FormulaId>{2, 3}));
    EXPECT_EQ(layer.FormulasOfEntry(u"1.1"), (std::vector<FormulaId>{0, 1}));
    // 丙方 is made from another entry's formula and is still its own entry's.
    EXPECT_EQ(layer.FormulasOfEntry(u"1.3"), (std::vector<FormulaId>{4}));
}

struct FaultCase
{
    const char *tag;
    std::string_view mentions;
    std::string_view compositions;
    std::size_t mentionsLeft;
    std::size_t formulasLeft;
};

void PrintTo(const FaultCase &c, std::ostream *out) { *out << c.tag; }

class FaultyFiles : public testing::TestWithParam<FaultCase>
{
};

// What cannot be read is left out and said; the rest stands.
TEST_P(FaultyFiles, AreReadAsFarAsTheyGo)
{
    const std::vector<std::u16string> verse = {u"参术茯苓", u"甘草"};
    const DrugLayer layer(Utf8Lines(verse), GetParam().mentions, GetParam().compositions);
    EXPECT_FALSE(layer.Faults().empty());
    EXPECT_EQ(layer.MentionsOf(Joined(verse)).size(), GetParam().mentionsLeft);
    EXPECT_EQ(layer.Formulas().size(), GetParam().formulasLeft);
}

constexpr std::string_view kGoodMentions = "0:1=人参 1:1=白术\n0:2=甘草\n";
constexpr std::string_view kGoodComposition = "甲方\t人参 白术 甘草\t1.1\t\n";

INSTANTIATE_TEST_SUITE_P(
    Files, FaultyFiles,
    testing::Values(FaultCase{"mention past the line", "0:1=人参 3:2=茯苓\n0:2=甘草\n", kGoodComposition, 2, 1},
                    FaultCase{"unreadable items", "0:1=人参 x:1=白术 1:0=白术 1:1= 2=茯苓\n0:2=甘草\n", kGoodComposition, 2, 1},
                    FaultCase{"a line missing", "0:1=人参 1:1=白术\n", kGoodComposition, 2, 1},
                    FaultCase{"lines over", "0:1=人参\n\n0:1=人参\n", kGoodComposition, 1, 1},
                    FaultCase{"three columns", kGoodMentions, "甲方\t人参 白术 甘草\t1.1\n乙方\t甘草\t1.1\t\n", 3, 1},
                    FaultCase{"a formula twice", kGoodMentions, "甲方\t人参\t1.1\t\n甲方\t甘草\t1.1\t\n", 3, 1},
                    FaultCase{"no such base", kGoodMentions, "甲方\t人参 白术 甘草\t1.1 丙方 +甘草\t\n", 3, 1},
                    FaultCase{"its own base", kGoodMentions, "甲方\t人参 白术 甘草\t1.1 甲方 +甘草\t\n", 3, 1},
                    FaultCase{"an unreadable change", kGoodMentions, "甲方\t人参 白术\t1.1 乙方 甘草\t\n乙方\t人参\t1.1\t\n", 3, 2},
                    FaultCase{"an unreadable symptom", kGoodMentions, "甲方\t人参 白术\t1.1\t咳杏仁\n", 3, 1}),
    [](const auto &info) { return TagName(info.param.tag); });

// The carried layer: the reviewed files on the carried verse.
class CarriedLayer : public testing::Test
{
protected:
    CarriedLayer()
        : layer(morvasti::CarriedDrugs()), verse(Utf16Lines(morvasti::VerseText())),
          text(morvasti::WholeTextFromLines(morvasti::VerseText())), entries(morvasti::ReadVerseEntries(text))
    {
    }

    DrugId Drug(std::u16string_view name) const { return layer.DrugNamed(name); }
    const morvasti::Formula *Formula(std::u16string_view name) const { return layer.FormulaAt(layer.FormulaNamed(name)); }
    std::set<std::u16string> DrugsOf(const morvasti::Formula &f) const
    {
        std::set<std::u16string> out;
        for (const auto &d : f.drugs)
            out.emplace(layer.DrugName(d.drug));
        return out;
    }

    const DrugLayer &layer;
    const std::vector<std::u16string> verse;
    const std::u16string text;
    const morvasti::VerseEntries entries;
};

TEST_F(CarriedLayer, ReadsWithoutFaults)
{
    for (const auto &fault : layer.Faults())
        ADD_FAILURE() << fault;
    EXPECT_GT(layer.DrugCount(), 200u);
    EXPECT_GT(layer.Formulas().size(), entries.entries.size());
}

TEST_F(CarriedLayer, MentionsOfTheCarriedVerseAreTheReviewedFile)
{
    const auto items = ReadItems(morvasti::VerseDrugsText());
    ASSERT_EQ(items.size(), verse.size());
    const auto got = ByName(layer, morvasti::DrugMentionsOf(text));
    EXPECT_EQ(got, Expected(verse, items, verse));
    EXPECT_GT(got.size(), 2000u);
    // Lines inserted at the top and a heading deleted move every mention below them.
    auto edited = verse;
    edited.erase(edited.begin() + 83); // >>>>>>二、发表之剂
    edited.insert(edited.begin(), {u"笔记", u""});
    EXPECT_EQ(ByName(layer, morvasti::DrugMentionsOf(Joined(edited))), Expected(verse, items, edited));
}

TEST_F(CarriedLayer, EveryEntryHasItsFormula)
{
    for (const auto &entry : entries.entries) {
        const auto code = morvasti::EntryCode(entries, entry);
        const auto formulas = layer.FormulasOfEntry(code, entry.name);
        ASSERT_FALSE(formulas.empty()) << Utf8FromUtf16(code) << " " << Utf8FromUtf16(entry.name);
        EXPECT_EQ(layer.FormulaAt(formulas.front())->name, entry.name) << Utf8FromUtf16(code);
        // Without the name too, as far as the entry's formulas show it.
        EXPECT_EQ(layer.FormulasOfEntry(code).front(), formulas.front()) << Utf8FromUtf16(code);
    }
}

TEST_F(CarriedLayer, EntryCodes)
{
    std::map<std::u16string, std::u16string> codes;
    for (const auto &entry : entries.entries)
        codes.emplace(entry.name, morvasti::EntryCode(entries, entry));
    EXPECT_EQ(codes[u"四君子汤"], u"1.1");
    EXPECT_EQ(codes[u"独参汤"], u"1.增1");
    EXPECT_EQ(codes[u"小柴胡汤"], u"5.1");
    EXPECT_EQ(codes[u"望梅丸"], u"20.附一1");
    EXPECT_EQ(codes[u"回春散"], u"20.附二1");
    // A heading with a numeral of none of the twenty categories gives no code.
    const auto odd = morvasti::ReadVerseEntries(u">>>>>>廿一、补益之剂\r\n1．甲方\r\n参术\r\n");
    ASSERT_EQ(odd.entries.size(), 1u);
    EXPECT_EQ(morvasti::EntryCode(odd, odd.entries[0]), u"");
}

// The formulas that the verse names inside another entry's verse, each with its own line.
TEST_F(CarriedLayer, FormulasNamedInsideAVerse)
{
    for (std::u16string_view name : {u"六君子汤", u"异功散", u"香砂六君子汤", u"八珍汤", u"十全大补汤", u"胃风汤", u"温胆汤",
                                     u"导痰汤", u"四苓散", u"猪苓汤", u"六味地黄丸"}) {
        const auto *f = Formula(name);
        ASSERT_NE(f, nullptr) << Utf8FromUtf16(name);
        EXPECT_NE(f->base, kNoFormula) << Utf8FromUtf16(name);
    }
}

// Well-known compositions as 方剂学 gives them, written here and not taken from the files, with
// the places where the verse names otherwise: the layer follows the verse.
struct Departure
{
    std::u16string_view textbook; // empty: the verse adds it
    std::u16string_view verse;    // empty: the verse does not name it
    const char *reason;
};

struct Textbook
{
    std::u16string_view name;
    std::vector<std::u16string_view> drugs;
    std::vector<Departure> departures;
};

const Departure kRawLicorice{u"炙甘草", u"甘草", "the verse writes 甘草 (草): 炙 is kept only where the verse writes it"};

const std::vector<Textbook> &TextbookCompositions()
{
    static const std::vector<Textbook> table = {
        {u"四君子汤", {u"人参", u"白术", u"茯苓", u"炙甘草"}, {kRawLicorice}},
        {u"六君子汤", {u"人参", u"白术", u"茯苓", u"炙甘草", u"陈皮", u"半夏"}, {kRawLicorice}},
        {u"四物汤", {u"熟地黄", u"当归", u"白芍", u"川芎"}, {}},
        {u"六味地黄丸", {u"熟地黄", u"山茱萸", u"山药", u"泽泻", u"牡丹皮", u"茯苓"}, {}},
        {u"麻黄汤", {u"麻黄", u"桂枝", u"苦杏仁", u"炙甘草"}, {kRawLicorice}},
        {u"桂枝汤", {u"桂枝", u"白芍", u"炙甘草", u"生姜", u"大枣"}, {kRawLicorice}},
        {u"小柴胡汤", {u"柴胡", u"黄芩", u"人参", u"炙甘草", u"半夏", u"生姜", u"大枣"}, {kRawLicorice}},
        {u"二陈汤",
         {u"半夏", u"橘红", u"茯苓", u"炙甘草", u"生姜", u"乌梅"},
         {{u"橘红", u"陈皮", "the verse writes 陈 (二陈汤用半夏陈): 陈皮"},
          kRawLicorice,
          {u"生姜", u"", "the verse names no 生姜 to decoct it with"},
          {u"乌梅", u"", "the verse names no 乌梅 to decoct it with"}}},
        {u"补中益气汤", {u"黄芪", u"人参", u"白术", u"炙甘草", u"当归", u"陈皮", u"升麻", u"柴胡"}, {kRawLicorice}},
        {u"大承气汤", {u"大黄", u"厚朴", u"枳实", u"芒硝"}, {}},
        {u"理中汤",
         {u"人参", u"干姜", u"白术", u"炙甘草"},
         {{u"干姜", u"炮姜", "the verse writes 黑姜, the charred 干姜"}, kRawLicorice}},
        {u"五苓散", {u"猪苓", u"泽泻", u"白术", u"茯苓", u"桂枝"}, {}},
        {u"白虎汤", {u"石膏", u"知母", u"炙甘草", u"粳米"}, {kRawLicorice}},
        {u"生脉散", {u"人参", u"麦冬", u"五味子"}, {}},
        {u"当归补血汤", {u"黄芪", u"当归"}, {}},
        {u"八珍汤",
         {u"人参", u"白术", u"茯苓", u"炙甘草", u"熟地黄", u"当归", u"白芍", u"川芎", u"生姜", u"大枣"},
         {kRawLicorice,
          {u"生姜", u"", "八珍合入四君子 joins 四物汤 and 四君子汤 and names no 姜枣"},
          {u"大枣", u"", "八珍合入四君子 joins 四物汤 and 四君子汤 and names no 姜枣"}}},
    };
    return table;
}

TEST_F(CarriedLayer, WellKnownCompositionsAsTheTextbookGivesThem)
{
    for (const auto &row : TextbookCompositions()) {
        SCOPED_TRACE(Utf8FromUtf16(row.name));
        std::set<std::u16string> want(row.drugs.begin(), row.drugs.end());
        for (const auto &d : row.departures) {
            if (!d.textbook.empty())
                ASSERT_EQ(want.erase(std::u16string(d.textbook)), 1u) << "the departure's drug is the textbook's";
            if (!d.verse.empty())
                want.emplace(d.verse);
        }
        const auto *f = Formula(row.name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(DrugsOf(*f), want);
    }
}

TEST_F(CarriedLayer, HuangqiWhereverTheVerseWritesIt)
{
    const DrugId qi = Drug(u"黄芪");
    ASSERT_NE(qi, kNoDrug);
    const auto forms = layer.WrittenForms(qi);
    EXPECT_NE(std::find(forms.begin(), forms.end(), u"芪"), forms.end());
    EXPECT_EQ(layer.LookUp(u"芪").drugs.front(), qi);
    const auto holding = layer.FormulasHolding(qi);
    const std::set<FormulaId> held(holding.begin(), holding.end());
    // Written 芪 alone in these.
    for (std::u16string_view name : {u"升阳益胃汤", u"补中益气汤", u"归脾汤", u"当归补血汤"})
        EXPECT_TRUE(held.count(layer.FormulaNamed(name))) << Utf8FromUtf16(name);
    // Every formula whose verse names 黄芪 holds it, and every formula derived from one that
    // holds it unless it takes it out.
    for (const auto &m : layer.PlacesOf(text, qi))
        EXPECT_GE(m.line, 0);
    for (std::size_t k = 0; k < layer.Formulas().size(); ++k) {
        const auto &f = layer.Formulas()[k];
        if (f.base == kNoFormula || !layer.FormulaAt(f.base)->Holds(qi))
            continue;
        const bool removed = std::find(f.removed.begin(), f.removed.end(), qi) != f.removed.end();
        EXPECT_EQ(held.count(static_cast<FormulaId>(k)) == 1, !removed) << Utf8FromUtf16(f.name);
    }
    EXPECT_EQ(layer.FormulaAt(layer.FormulaNamed(u"十全大补汤"))->Holds(qi), true);
}

TEST_F(CarriedLayer, AQueryThatNamesNoDrug)
{
    EXPECT_EQ(layer.LookUp(u"没有这味药").kind, DrugLookup::Kind::None);
    EXPECT_EQ(layer.LookUp(u"四君子汤").kind, DrugLookup::Kind::None);
    EXPECT_EQ(morvasti::kNoSuchDrugText, u"没有这味药");
    const auto shen = layer.LookUp(u"参");
    EXPECT_EQ(shen.kind, DrugLookup::Kind::WrittenForm);
    ASSERT_GT(shen.drugs.size(), 1u);
    EXPECT_EQ(shen.drugs.front(), Drug(u"人参"));
}

// Every derived formula's drugs are its base's with its changes.
TEST_F(CarriedLayer, DerivedFormulasAreTheirBasesWithTheirChanges)
{
    for (const auto &f : layer.Formulas()) {
        if (f.base == kNoFormula)
            continue;
        SCOPED_TRACE(Utf8FromUtf16(f.name));
        std::multiset<DrugId> want;
        for (const auto &d : layer.FormulaAt(f.base)->drugs)
            want.insert(d.drug);
        for (auto d : f.removed) {
            ASSERT_TRUE(want.count(d)) << Utf8FromUtf16(layer.DrugName(d)) << " is not in its base";
            want.erase(want.find(d));
        }
        want.insert(f.added.begin(), f.added.end());
        std::multiset<DrugId> got;
        for (const auto &d : f.drugs)
            got.insert(d.drug);
        EXPECT_EQ(got, want);
    }
}

} // namespace
