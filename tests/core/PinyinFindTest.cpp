// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Core.h"
#include "Readings.h"
#include "ReviewedReadings.h"
#include "TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using morvasti::ClassifyPinyinQuery;
using morvasti::FindOccurrences;
using morvasti::FindOccurrencesWithPinyin;
using morvasti::PinyinQueryKind;
using morvasti::Utf8FromUtf16;

namespace {

// A reading or a query letter apart from its tone: ASCII letters, ü as v.
struct Toned
{
    std::string letters;
    int tone = 0; // 1 to 4; 5 neutral; 0 none given
};

// One letter of a query with what stands around it.
struct QueryLetter
{
    char letter;
    int markTone = 0;     // a tone mark on it
    int digitAfter = 0;   // a tone digit right after it
    bool boundBefore = false; // a space or apostrophe before it
};

bool Vowel(char16_t u, char &base, int &tone)
{
    static const std::u16string_view marked[] = {u"āáǎà", u"ēéěè", u"īíǐì", u"ōóǒò", u"ūúǔù", u"ǖǘǚǜ"};
    static const char bases[] = "aeiouv";
    for (int v = 0; v < 6; ++v) {
        const auto at = marked[v].find(u);
        if (at != std::u16string_view::npos) {
            base = bases[v];
            tone = static_cast<int>(at) + 1;
            return true;
        }
    }
    return false;
}

Toned Untone(std::u16string_view reading)
{
    Toned out;
    out.tone = 5;
    for (const char16_t u : reading) {
        char base = 0;
        int tone = 0;
        if (Vowel(u, base, tone)) {
            out.letters += base;
            out.tone = tone;
        } else {
            out.letters += u == u'ü' ? 'v' : static_cast<char>(u);
        }
    }
    return out;
}

// The query as the tests read it: only what ClassifyPinyinQuery calls Pinyin is given here.
std::vector<QueryLetter> ReadQuery(std::u16string_view query)
{
    std::vector<QueryLetter> out;
    bool bound = false;
    for (const char16_t u : query) {
        char base = 0;
        int tone = 0;
        if (u == u' ' || u == u'\'') {
            bound = true;
        } else if (u >= u'1' && u <= u'5') {
            out.back().digitAfter = u - u'0';
            bound = true;
        } else {
            if (!Vowel(u, base, tone))
                base = u == u'ü' ? 'v' : static_cast<char>(u >= u'A' && u <= u'Z' ? u - u'A' + u'a' : u);
            out.push_back({base, tone, 0, bound && !out.empty()});
            bound = false;
        }
    }
    return out;
}

// The most readings of run[from...] that spell query[at...], each whole or by its first letter
// or zh/ch/sh; 0 when they cannot.
std::size_t Spell(const std::vector<QueryLetter> &query, std::size_t at, const std::vector<Toned> &run,
                  std::size_t from)
{
    if (from == run.size() || from == morvasti::kMaxPinyinSyllables)
        return 0;
    const Toned &r = run[from];
    std::vector<std::size_t> lengths{r.letters.size(), 1};
    if (r.letters.size() > 2 && r.letters[1] == 'h' && std::string("zcs").find(r.letters[0]) != std::string::npos)
        lengths.push_back(2);
    std::size_t best = 0;
    for (const std::size_t n : lengths) {
        if (at + n > query.size())
            continue;
        const bool whole = n == r.letters.size();
        bool fits = true;
        for (std::size_t k = 0; k < n && fits; ++k) {
            const QueryLetter &q = query[at + k];
            fits = q.letter == r.letters[k] && (k == 0 || !q.boundBefore) &&
                   (q.markTone == 0 || (whole && q.markTone == r.tone)) &&
                   (k + 1 < n || q.digitAfter == 0 || q.digitAfter == r.tone);
        }
        if (!fits)
            continue;
        if (at + n == query.size())
            best = std::max<std::size_t>(best, 1);
        else if (const std::size_t more = Spell(query, at + n, run, from + 1); more > 0)
            best = std::max(best, more + 1);
    }
    return best;
}

struct Span
{
    std::int32_t start;
    std::int32_t length;
    friend bool operator==(const Span &, const Span &) = default;
};

struct Reading
{
    std::int32_t start;
    std::int32_t length;
    std::u16string reading;
};

// Every hit of a pinyin query over these readings: at each character the longest run of
// adjacent characters whose readings spell the query, then on behind it.
std::vector<Span> ReferenceHits(const std::vector<Reading> &placed, std::u16string_view query)
{
    const auto letters = ReadQuery(query);
    std::vector<Span> out;
    for (std::size_t i = 0; i < placed.size();) {
        std::vector<Toned> run;
        for (std::size_t k = i; k < placed.size() &&
                                (k == i || placed[k].start == placed[k - 1].start + placed[k - 1].length);
             ++k)
            run.push_back(Untone(placed[k].reading));
        const std::size_t n = Spell(letters, 0, run, 0);
        if (n == 0) {
            ++i;
            continue;
        }
        const Reading &last = placed[i + n - 1];
        out.push_back({placed[i].start, last.start + last.length - placed[i].start});
        i += n;
    }
    return out;
}

// The same over the verse as the reviewed file reads it.
std::vector<Span> ReferenceHits(std::u16string_view query)
{
    static const auto placed = [] {
        std::vector<Reading> out;
        for (const auto &r : reviewed::Align(morvasti::VerseText(), reviewed::VersePinyinText()).readings)
            out.push_back({r.start, 1, r.reading});
        return out;
    }();
    return ReferenceHits(placed, query);
}

void ExpectSamePlaces(const morvasti::Occurrences &a, const morvasti::Occurrences &b)
{
    EXPECT_EQ(a.hits, b.hits);
    ASSERT_EQ(a.categories.size(), b.categories.size());
    for (std::size_t i = 0; i < a.categories.size(); ++i)
        EXPECT_TRUE(a.categories[i].line == b.categories[i].line && a.categories[i].name == b.categories[i].name) << i;
    ASSERT_EQ(a.entries.size(), b.entries.size());
    for (std::size_t i = 0; i < a.entries.size(); ++i)
        EXPECT_TRUE(a.entries[i].line == b.entries[i].line && a.entries[i].name == b.entries[i].name) << i;
}

// The find of text by query, with its readings made inside the find; the find with them made
// beforehand and kept (as a pane keeps them) must give the same, place for place.
morvasti::Occurrences Find(std::u16string_view text, std::u16string_view query)
{
    morvasti::Occurrences found = FindOccurrencesWithPinyin(text, query);
    const morvasti::TextReadings kept(text);
    EXPECT_EQ(kept.TextSize(), text.size());
    {
        SCOPED_TRACE("with the readings kept: " + Utf8FromUtf16(query));
        ExpectSamePlaces(FindOccurrencesWithPinyin(text, kept, query), found);
    }
    return found;
}

std::vector<Span> SpansOf(const morvasti::Occurrences &found)
{
    std::vector<Span> out;
    for (const auto &hit : found.hits)
        out.push_back({hit.start, hit.length});
    return out;
}

struct PinyinCase
{
    const char16_t *query;
    std::vector<std::u16string> found;    // found at every place where they stand
    std::vector<std::u16string> notFound; // found at none
};

std::vector<PinyinCase> PinyinCases()
{
    return {
        {u"huangqi", {u"黄芪"}, {}},
        {u"huang qi", {u"黄芪"}, {}},
        {u"huáng qí", {u"黄芪"}, {}},
        {u"huang2qi2", {u"黄芪"}, {}},
        {u"hq", {u"黄芪"}, {}},
        {u"HuangQi", {u"黄芪"}, {}},
        {u"huang'qi", {u"黄芪"}, {}},
        {u"huangq", {u"黄芪"}, {}},
        {u"huang4qi", {}, {u"黄芪"}},
        {u"hua ngqi", {}, {u"黄芪"}},
        {u"bz", {u"白术", u"白芷"}, {}},
        {u"baizhu", {u"白术"}, {u"白芷"}},
        {u"bai zhu2", {u"白术"}, {u"白芷"}},
        {u"bai zhù", {}, {u"白术"}},
        {u"baishu", {}, {u"白术"}},
        {u"sjz", {u"四君子"}, {}},
        {u"sijunzitang", {u"四君子汤"}, {}},
        {u"renshen", {u"人参"}, {}},
        {u"rencan", {}, {u"人参"}},
        {u"chuanxiong", {u"川芎"}, {}},
        {u"chx", {u"川芎"}, {}},
        {u"ejiao", {u"阿胶"}, {}},
        {u"sinisan", {u"四逆散"}, {}},
        {u"sanhan", {u"散寒"}, {}},
        {u"xiangru", {u"香薷"}, {}},
    };
}

class PinyinFind : public testing::TestWithParam<PinyinCase>
{
};

TEST_P(PinyinFind, FindsTheRunsThatTheReviewedReadingsSpell)
{
    const std::u16string query = GetParam().query;
    ASSERT_EQ(ClassifyPinyinQuery(query), PinyinQueryKind::Pinyin);
    const std::u16string whole = morvasti::WholeTextFromLines(morvasti::VerseText());
    const auto found = Find(whole, query);
    const auto spans = SpansOf(found);
    EXPECT_EQ(spans, ReferenceHits(query));

    // Each word is found where a find of its characters finds it, standing under the same
    // category and entry.
    for (const auto &word : GetParam().found) {
        const auto han = FindOccurrences(whole, word);
        ASSERT_FALSE(han.hits.empty()) << Utf8FromUtf16(word);
        for (const auto &h : han.hits) {
            const auto it = std::find_if(found.hits.begin(), found.hits.end(),
                                         [&](const auto &p) { return p.start == h.start; });
            ASSERT_NE(it, found.hits.end()) << Utf8FromUtf16(word) << " at " << h.start;
            EXPECT_GE(it->length, h.length);
            EXPECT_EQ(it->line, h.line);
            ASSERT_EQ(found.CategoryOf(*it) == nullptr, han.CategoryOf(h) == nullptr);
            if (han.CategoryOf(h))
                EXPECT_EQ(found.CategoryOf(*it)->name, han.CategoryOf(h)->name);
            ASSERT_EQ(found.EntryOf(*it) == nullptr, han.EntryOf(h) == nullptr);
            if (han.EntryOf(h))
                EXPECT_EQ(found.EntryOf(*it)->name, han.EntryOf(h)->name);
        }
    }
    for (const auto &word : GetParam().notFound) {
        for (const auto &h : FindOccurrences(whole, word).hits) {
            EXPECT_FALSE(std::any_of(found.hits.begin(), found.hits.end(),
                                     [&](const auto &p) { return p.start == h.start; }))
                << Utf8FromUtf16(word) << " at " << h.start;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CarriedVerse, PinyinFind, testing::ValuesIn(PinyinCases()),
                         [](const auto &info) { return TagName(Utf8FromUtf16(info.param.query).c_str()) +
                                                       "_" + std::to_string(info.index); });

// Edited texts against the reference over ReadingsOf: a character read inside a word that begins
// before it, readings across a surrogate pair, a character without a reading between two, and
// one long run without a break.
TEST(PinyinFind, EditedTextsAsTheirReadingsSpellThem)
{
    std::u16string longRun;
    for (int i = 0; i < 300; ++i)
        longRun += u"黄芪";
    const struct
    {
        std::u16string text;
        const char16_t *query;
        std::size_t hits;
    } cases[] = {
        {u"柏子仁，柏", u"bai", 1},       {u"柏子仁，柏", u"bo", 1},      {u"柏子仁", u"zr", 1},
        {u"柏子仁", u"ziren", 1},          {u"黄芪𠀀黄芪", u"huangqi", 2},
        {u"黄芪𠀀黄芪", u"hqhhq", 1}, {u"黄鿿芪", u"hq", 0},  {longRun, u"huangqi", 300},
        {longRun, u"hqhq", 150},           {longRun, u"qihuang", 299},
    };
    for (const auto &c : cases) {
        std::vector<Reading> placed;
        for (const auto &r : morvasti::ReadingsOf(c.text))
            placed.push_back({r.start, r.length, std::u16string(r.reading)});
        const auto spans = SpansOf(Find(c.text, c.query));
        EXPECT_EQ(spans, ReferenceHits(placed, c.query)) << Utf8FromUtf16(c.text.substr(0, 12)) << " / "
                                                         << Utf8FromUtf16(c.query);
        EXPECT_EQ(spans.size(), c.hits) << Utf8FromUtf16(c.text.substr(0, 12)) << " / " << Utf8FromUtf16(c.query);
    }
}

TEST(PinyinFind, LatinTextAndReadingsInTextOrderWithTheirPlaces)
{
    const std::u16string text = u">>>>>>一、补益之剂\r\n1．黄芪汤\r\nHuangqi 黄芪　hq\r\n增辑\r\n黄芪\r\n";
    const auto found = Find(text, u"huangqi");
    ASSERT_EQ(found.hits.size(), 4u);
    const std::int32_t starts[] = {16, 21, 29, 40};
    const std::int32_t lines[] = {1, 2, 2, 4};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(found.hits[i].start, starts[i]) << i;
        EXPECT_EQ(found.hits[i].line, lines[i]) << i;
        EXPECT_EQ(found.hits[i].length, i == 1 ? 7 : 2) << i;
        ASSERT_NE(found.CategoryOf(found.hits[i]), nullptr);
        EXPECT_EQ(found.CategoryOf(found.hits[i])->name, u"补益之剂");
    }
    EXPECT_EQ(found.categories.size(), 1u);
    ASSERT_EQ(found.entries.size(), 1u);
    EXPECT_EQ(found.entries[0].name, u"黄芪汤");
    EXPECT_EQ(found.entries[0].number, u"1");
    EXPECT_EQ(found.hits[0].entry, 0);
    EXPECT_EQ(found.hits[2].entry, 0);
    EXPECT_EQ(found.hits[3].entry, morvasti::kNoPlace); // below 增辑

    const auto initials = Find(text, u"hq");
    ASSERT_EQ(initials.hits.size(), 4u);
    EXPECT_EQ(initials.hits[2].start, 32); // the Latin "hq"
    EXPECT_EQ(initials.hits[2].length, 2);
}

TEST(PinyinFind, OtherQueriesFindWhatTheFindOfTextFinds)
{
    const std::u16string whole = morvasti::WholeTextFromLines(morvasti::VerseText());
    const std::u16string tooLong(10000, u'a');
    std::u16string pastedPinyin;
    while (pastedPinyin.size() < 10000)
        pastedPinyin += u"huangqi";
    for (const std::u16string query : {u"h", u"q", u"12", u"1", u"黄芪", u"1．", u"'", u"  ", u"huang9"}) {
        EXPECT_EQ(SpansOf(Find(whole, query)), SpansOf(FindOccurrences(whole, query))) << Utf8FromUtf16(query);
    }
    EXPECT_FALSE(FindOccurrencesWithPinyin(whole, u"12").hits.empty());
    EXPECT_TRUE(FindOccurrencesWithPinyin(whole, tooLong).hits.empty());
    EXPECT_TRUE(FindOccurrencesWithPinyin(whole, pastedPinyin).hits.empty());
    const std::u16string pasted = whole + pastedPinyin;
    EXPECT_EQ(SpansOf(FindOccurrencesWithPinyin(pasted, pastedPinyin)), SpansOf(FindOccurrences(pasted, pastedPinyin)));
    EXPECT_EQ(FindOccurrencesWithPinyin(pasted, pastedPinyin).hits.size(), 1u);
}

// Readings kept for another text are not taken for this one: a text of another length is read
// afresh, and the readings of the empty text find nothing by pinyin.
TEST(PinyinFind, ReadingsKeptForAnotherTextAreNotTaken)
{
    const std::u16string text = u"黄芪，白术";
    const morvasti::TextReadings other(u"白术");
    EXPECT_EQ(SpansOf(FindOccurrencesWithPinyin(text, other, u"huangqi")), (std::vector<Span>{{0, 2}}));
    EXPECT_EQ(SpansOf(FindOccurrencesWithPinyin(text, morvasti::TextReadings(), u"bz")), (std::vector<Span>{{3, 2}}));
    EXPECT_TRUE(FindOccurrencesWithPinyin(u"", morvasti::TextReadings(), u"bz").hits.empty());
    EXPECT_EQ(morvasti::TextReadings(text).Count(), 4u);
}

struct KindCase
{
    std::u16string query;
    PinyinQueryKind kind;
};

TEST(ClassifyPinyinQuery, TellsPinyinFromOtherQueries)
{
    const KindCase cases[] = {
        {u"huangqi", PinyinQueryKind::Pinyin},
        {u"hq", PinyinQueryKind::Pinyin},
        {u"huáng qí", PinyinQueryKind::Pinyin},
        {u"huang2qi2", PinyinQueryKind::Pinyin},
        {u"lü", PinyinQueryKind::Pinyin},
        {u"lv4", PinyinQueryKind::Pinyin},
        {u"xi'an", PinyinQueryKind::Pinyin},
        {u"h", PinyinQueryKind::NotPinyin},
        {u"h2", PinyinQueryKind::NotPinyin},
        {u"", PinyinQueryKind::NotPinyin},
        {u"黄芪", PinyinQueryKind::NotPinyin},
        {u"huang芪", PinyinQueryKind::NotPinyin},
        {u"huang qi!", PinyinQueryKind::NotPinyin},
        {u"huang22", PinyinQueryKind::NotPinyin},
        {u"2huang", PinyinQueryKind::NotPinyin},
        {u"huang9", PinyinQueryKind::NotPinyin},
        {u"2", PinyinQueryKind::Invalid},
        {u"'", PinyinQueryKind::Invalid},
        {u"12 3'4", PinyinQueryKind::Invalid},
        {u" ", PinyinQueryKind::Invalid},
        {std::u16string(morvasti::kMaxPinyinLetters, u'a'), PinyinQueryKind::Pinyin},
        {std::u16string(morvasti::kMaxPinyinLetters + 1, u'a'), PinyinQueryKind::TooLong},
        {std::u16string(10000, u'z'), PinyinQueryKind::TooLong},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ClassifyPinyinQuery(c.query), c.kind) << Utf8FromUtf16(c.query.substr(0, 20));
}

struct SpellCase
{
    const char16_t *name;
    const char16_t *typed;
    bool spells;
};

TEST(SpellsName, TakesTheNameInWholeSyllablesWithOrWithoutTonesAndSpaces)
{
    const SpellCase cases[] = {
        {u"四君子汤", u"sijunzitang", true},
        {u"四君子汤", u"si jun zi tang", true},
        {u"四君子汤", u"Si Jun Zi Tang", true},
        {u"四君子汤", u"sì jūn zǐ tāng", true},
        {u"四君子汤", u"si4jun1zi3tang1", true},
        {u"四君子汤", u"四君子汤", true},
        {u"四君子汤", u"sjzt", false},
        {u"四君子汤", u"sijunzi", false},
        {u"四君子汤", u"sijunzitangtang", false},
        {u"四君子汤", u"sì jùn zǐ tāng", false},
        {u"四君子汤", u"sij unzitang", false},
        {u"四君子汤", u"", false},
        {u"白术散", u"baizhusan", true},
        {u"白术散", u"baishusan", false},
        {u"补肺阿胶散", u"bufei ejiao san", true},
        {u"人参养荣汤", u"renshenyangrongtang", true},
        {u"人参养荣汤", u"rencanyangrongtang", false},
        {u"", u"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(morvasti::SpellsName(c.name, c.typed), c.spells)
            << Utf8FromUtf16(c.name) << " / " << Utf8FromUtf16(c.typed);
}

} // namespace
