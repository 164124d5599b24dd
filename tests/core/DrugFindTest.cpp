// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// Find by drug and the index of drugs, on the carried verse and on edited copies of it. What
// should be found is read here from the verse's own lines: every 芪 of a verse line is 黄芪.
#include "Content.h"
#include "CarriedTexts.h"
#include "DrugFind.h"
#include "TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using morvasti::DrugFind;
using morvasti::DrugId;
using morvasti::DrugLayer;
using morvasti::DrugLookup;
using morvasti::Occurrence;

namespace {

const DrugLayer &Layer() { return morvasti::CarriedDrugs(); }

std::u16string Joined(const std::vector<std::u16string> &lines)
{
    std::u16string out;
    for (const auto &line : lines)
        out += line + u"\r\n";
    return out;
}

const std::vector<std::u16string> &VerseLines()
{
    static const auto lines = Utf16Lines(morvasti::VerseText());
    return lines;
}

bool IsEntryOrHeading(std::u16string_view line)
{
    if (line.starts_with(u">>>>>>"))
        return true;
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= u'0' && line[digits] <= u'9')
        ++digits;
    return digits > 0 && digits < line.size() && (line[digits] == u'．' || line[digits] == u'.');
}

// The position of every 芪 on a verse line (entry lines and headings left out) of lines.
std::vector<std::int32_t> QiPositions(const std::vector<std::u16string> &lines)
{
    std::vector<std::int32_t> out;
    std::int32_t lineStart = 0;
    for (const auto &line : lines) {
        if (!IsEntryOrHeading(line)) {
            for (std::size_t at = line.find(u'芪'); at != std::u16string::npos; at = line.find(u'芪', at + 1))
                out.push_back(lineStart + static_cast<std::int32_t>(at));
        }
        lineStart += static_cast<std::int32_t>(line.size() + 2);
    }
    return out;
}

// Where each hit's 芪 stands (the last unit of 黄芪, the only unit of 芪).
std::vector<std::int32_t> QiOfHits(const DrugFind &found)
{
    std::vector<std::int32_t> out;
    for (const Occurrence &hit : found.found.hits)
        out.push_back(hit.start + hit.length - 1);
    return out;
}

std::int32_t LineOf(std::u16string_view verseLine)
{
    const auto &lines = VerseLines();
    return static_cast<std::int32_t>(std::find(lines.begin(), lines.end(), verseLine) - lines.begin());
}

const morvasti::DrugFormulaPlace *PlaceOf(const DrugFind &found, std::u16string_view name)
{
    for (const auto &place : found.formulas) {
        if (Layer().FormulaAt(place.formula)->name == name)
            return &place;
    }
    return nullptr;
}

} // namespace

// 35 places: every 芪 that a verse line writes, 黄芪 in full or 芪 alone; a text find of 黄芪
// finds 9, two of them in entry lines (3．黄芪鳖甲散 …), which name a formula, not a drug.
TEST(DrugFind, HuangqiFindsEveryPlaceWhateverTheVerseWrites)
{
    const auto text = Joined(VerseLines());
    const DrugFind found = morvasti::FindDrug(Layer(), text, u"黄芪");
    ASSERT_EQ(found.lookup.kind, DrugLookup::Kind::FullName);
    EXPECT_EQ(QiOfHits(found), QiPositions(VerseLines()));
    EXPECT_EQ(found.found.hits.size(), 35u);
    EXPECT_EQ(found.carriedPlaces, 35u);
    EXPECT_EQ(morvasti::FindOccurrences(text, u"黄芪").hits.size(), 9u);
    // Placed as a text find places its hits.
    std::vector<Occurrence> bare;
    for (const Occurrence &hit : found.found.hits)
        bare.push_back({hit.start, hit.length});
    const auto placed = morvasti::PlaceOccurrences(text, bare);
    ASSERT_EQ(placed.hits.size(), found.found.hits.size());
    for (std::size_t k = 0; k < placed.hits.size(); ++k) {
        const Occurrence &hit = found.found.hits[k];
        const auto written = text.substr(static_cast<std::size_t>(hit.start), static_cast<std::size_t>(hit.length));
        EXPECT_TRUE(written == u"黄芪" || written == u"芪") << morvasti::Utf8FromUtf16(written);
        EXPECT_EQ(hit.line, placed.hits[k].line);
        ASSERT_TRUE(found.found.EntryOf(hit) && placed.EntryOf(placed.hits[k]));
        EXPECT_EQ(found.found.EntryOf(hit)->line, placed.EntryOf(placed.hits[k])->line);
        EXPECT_EQ(found.found.CategoryOf(hit)->line, placed.CategoryOf(placed.hits[k])->line);
    }
    EXPECT_EQ(found.found.entries.size(), placed.entries.size());
    EXPECT_EQ(found.found.categories.size(), placed.categories.size());
}

// Every formula that holds 黄芪 is listed once, with a place: in its own entry, or for one
// that has it from its base, the base's.
TEST(DrugFind, FormulasHoldingTheDrugWithTheirPlaces)
{
    const auto text = Joined(VerseLines());
    const DrugFind found = morvasti::FindDrug(Layer(), text, u"黄芪");
    const DrugId huangqi = Layer().DrugNamed(u"黄芪");
    const auto holding = Layer().FormulasHolding(huangqi);
    ASSERT_EQ(found.formulas.size(), holding.size());
    for (std::size_t k = 0; k < holding.size(); ++k) {
        EXPECT_EQ(found.formulas[k].formula, holding[k]);
        ASSERT_GE(found.formulas[k].hit, 0) << morvasti::Utf8FromUtf16(Layer().FormulaAt(holding[k])->name);
    }
    struct Row
    {
        std::u16string_view formula, placeOf, line;
    };
    const Row rows[] = {
        {u"升阳益胃汤", u"升阳益胃汤", u"升阳益胃参术芪　黄连半夏草陈皮"},
        {u"十全大补汤", u"十全大补汤", u"再加黄芪与肉桂　十全大补补方雄"}, // added to 八珍汤
        {u"人参养营汤", u"十全大补汤", u"再加黄芪与肉桂　十全大补补方雄"}, // from 十全大补汤
        {u"调中益气汤", u"补中益气汤", u"补中益气芪术陈　升柴参草当归身"},
        {u"补中益气汤", u"补中益气汤", u"补中益气芪术陈　升柴参草当归身"},
    };
    for (const Row &row : rows) {
        const auto *place = PlaceOf(found, row.formula);
        ASSERT_TRUE(place) << morvasti::Utf8FromUtf16(row.formula);
        EXPECT_EQ(Layer().FormulaAt(place->placeOf)->name, row.placeOf) << morvasti::Utf8FromUtf16(row.formula);
        EXPECT_EQ(found.found.hits[static_cast<std::size_t>(place->hit)].line, LineOf(row.line))
            << morvasti::Utf8FromUtf16(row.formula);
    }
}

TEST(DrugFind, QueriesThatNameADrug)
{
    const DrugId huangqi = Layer().DrugNamed(u"黄芪");
    ASSERT_NE(huangqi, morvasti::kNoDrug);
    for (const std::u16string_view query : {u"黄芪", u" 黄芪 ", u"芪", u"huangqi", u"HuangQi", u"huáng qí", u"huang2qi2", u"hq"}) {
        const auto named = morvasti::LookUpDrug(Layer(), query).drugs;
        EXPECT_NE(std::find(named.begin(), named.end(), huangqi), named.end()) << morvasti::Utf8FromUtf16(query);
    }
    // Initials name every drug they spell; whole syllables only the one.
    EXPECT_EQ(morvasti::LookUpDrug(Layer(), u"huangqi").drugs, std::vector<DrugId>{huangqi});
    EXPECT_GT(morvasti::LookUpDrug(Layer(), u"hq").drugs.size(), 1u);
    // 参 stands for several drugs: the places of each, one hit a place.
    const DrugFind shen = morvasti::FindDrug(Layer(), Joined(VerseLines()), u"参");
    EXPECT_GT(shen.lookup.drugs.size(), 1u);
    EXPECT_EQ(Layer().DrugName(shen.lookup.drugs.front()), u"人参");
    for (std::size_t k = 1; k < shen.found.hits.size(); ++k)
        EXPECT_GE(shen.found.hits[k].start, shen.found.hits[k - 1].start + shen.found.hits[k - 1].length);
}

TEST(DrugFind, AQueryThatNamesNoDrugFindsNothing)
{
    const auto text = Joined(VerseLines());
    for (const std::u16string_view query : {u"", u"   ", u"茶叶蛋", u"x", u"zzzz", u"四君子汤"}) {
        const DrugFind found = morvasti::FindDrug(Layer(), text, query);
        EXPECT_EQ(found.lookup.kind, DrugLookup::Kind::None) << morvasti::Utf8FromUtf16(query);
        EXPECT_TRUE(found.found.hits.empty());
        EXPECT_TRUE(found.formulas.empty());
    }
    const std::u16string pasted(10000, u'芪');
    EXPECT_TRUE(morvasti::FindDrug(Layer(), text, pasted).found.hits.empty());
}

// The quick way to the places (only the lines holding a form) gives what all the mentions give,
// on the verse, on the verse moved down, with a line changed and a line copied.
TEST(DrugFind, PlacesAreTheMentionsOfTheDrug)
{
    auto shifted = VerseLines();
    shifted.insert(shifted.begin(), {u"笔记", u""});
    auto edited = VerseLines();
    edited[static_cast<std::size_t>(LineOf(u"升阳益胃参术芪　黄连半夏草陈皮"))] = u"升阳益胃参术芪　黄连半夏草陈";
    edited.push_back(VerseLines()[static_cast<std::size_t>(LineOf(u"四君子汤中和义　参术茯苓甘草比"))]);
    const std::vector<std::u16string> *texts[] = {&VerseLines(), &shifted, &edited};
    for (const auto *lines : texts) {
        const auto text = Joined(*lines);
        for (const std::u16string_view name : {u"黄芪", u"人参", u"生地黄", u"熟地黄", u"甘草", u"生姜"}) {
            const DrugId drug = Layer().DrugNamed(name);
            ASSERT_NE(drug, morvasti::kNoDrug) << morvasti::Utf8FromUtf16(name);
            const auto places = Layer().PlacesOfAny(text, std::vector<DrugId>{drug});
            std::vector<morvasti::DrugMention> quick;
            for (const auto &p : places)
                quick.push_back(p.mention);
            EXPECT_EQ(quick, Layer().PlacesOf(text, drug)) << morvasti::Utf8FromUtf16(name);
        }
    }
}

// A changed line names no drug, and what it named is not guessed: its formula has no place.
TEST(DrugFind, AChangedLineNamesNothing)
{
    auto lines = VerseLines();
    const auto changed = static_cast<std::size_t>(LineOf(u"升阳益胃参术芪　黄连半夏草陈皮"));
    lines[changed] = u"升阳益胃参术芪　黄连半夏草陈";
    const DrugFind found = morvasti::FindDrug(Layer(), Joined(lines), u"黄芪");
    EXPECT_EQ(found.found.hits.size(), 34u);
    EXPECT_EQ(found.carriedPlaces, 35u);
    for (const Occurrence &hit : found.found.hits)
        EXPECT_NE(hit.line, static_cast<std::int32_t>(changed));
    const auto *place = PlaceOf(found, u"升阳益胃汤");
    ASSERT_TRUE(place);
    EXPECT_EQ(place->hit, -1);
    // Every line changed: nothing found, every formula still listed.
    const DrugFind none = morvasti::FindDrug(Layer(), u"参术芪\r\n黄芪\r\n", u"黄芪");
    EXPECT_TRUE(none.found.hits.empty());
    EXPECT_FALSE(none.formulas.empty());
    EXPECT_TRUE(std::all_of(none.formulas.begin(), none.formulas.end(), [](const auto &p) { return p.hit == -1; }));
}

TEST(DrugIndex, EveryDrugSortedByPinyinWithItsFormulas)
{
    const auto rows = morvasti::DrugIndex(Layer());
    ASSERT_EQ(rows.size(), Layer().DrugCount());
    const auto at = [&](std::u16string_view name) {
        return std::find_if(rows.begin(), rows.end(), [&](const auto &r) { return r.name == name; }) - rows.begin();
    };
    // bái zhú, dà huáng, gān cǎo, huáng qí, huáng qín, rén shēn, zhī zǐ
    const std::u16string_view order[] = {u"白术", u"大黄", u"甘草", u"黄芪", u"黄芩", u"人参", u"栀子"};
    for (std::size_t k = 1; k < std::size(order); ++k)
        EXPECT_LT(at(order[k - 1]), at(order[k])) << morvasti::Utf8FromUtf16(order[k]);
    const auto &huangqi = rows[static_cast<std::size_t>(at(u"黄芪"))];
    EXPECT_EQ(huangqi.pinyin, u"huáng qí");
    EXPECT_EQ(huangqi.formulas, Layer().FormulasHolding(huangqi.drug).size());
    EXPECT_GT(huangqi.formulas, 30u);
    const auto &baizhu = rows[static_cast<std::size_t>(at(u"白术"))];
    EXPECT_EQ(baizhu.pinyin, u"bái zhú"); // 术 read zhú in a drug's name, not shù
}

TEST(DrugIndex, FilterAsOneTypes)
{
    const auto rows = morvasti::DrugIndex(Layer());
    const auto matching = [&](std::u16string_view filter) {
        std::vector<std::u16string> out;
        for (const auto &row : rows) {
            if (morvasti::DrugIndexRowMatches(Layer(), row, filter))
                out.emplace_back(row.name);
        }
        return out;
    };
    const auto has = [](const std::vector<std::u16string> &names, std::u16string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    EXPECT_EQ(matching(u"").size(), rows.size());
    for (const std::u16string_view filter : {u"黄芪", u"芪", u"huangq", u"Huang Q", u"hq", u"huang'qi"}) {
        const auto names = matching(filter);
        EXPECT_TRUE(has(names, u"黄芪")) << morvasti::Utf8FromUtf16(filter);
        EXPECT_FALSE(has(names, u"人参")) << morvasti::Utf8FromUtf16(filter);
    }
    EXPECT_TRUE(has(matching(u"参"), u"玄参"));
    EXPECT_TRUE(matching(u"qqqq").empty());
    EXPECT_TRUE(matching(u"茶叶蛋").empty());
}
