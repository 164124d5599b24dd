// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "CarriedTexts.h"
#include "Content.h"
#include "SpeechText.h"
#include "TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

using namespace morvasti;

namespace {

const std::u16string &CarriedVerse()
{
    static const std::u16string text = WholeTextFromLines(VerseText());
    return text;
}

std::string SpokenOf(const std::vector<SpeechSegment> &segments)
{
    std::string all;
    for (const auto &s : segments)
        all += (all.empty() ? "" : " | ") + s.spoken;
    return all;
}

// What the engine is handed for a word or a line: the reviewed readings, never the guesses of
// a voice that reads characters (术 shu4, 参 can1, 朴 pu3, 散 as san4 in a formula's name).
struct ReadingCase
{
    const char *tag;
    std::u16string_view text;
    const char *spoken; // the segments' texts, joined by " | "
};

void PrintTo(const ReadingCase &c, std::ostream *out) { *out << c.tag; }

class ComposedReadings : public testing::TestWithParam<ReadingCase>
{
};

TEST_P(ComposedReadings, AreTheReviewedOnes)
{
    EXPECT_EQ(SpokenOf(ComposeSpeech(GetParam().text, 0)), GetParam().spoken);
}

INSTANTIATE_TEST_SUITE_P(
    Polyphones, ComposedReadings,
    testing::Values(ReadingCase{"baizhu", u"白术", "bai2 zhu2"},
                    ReadingCase{"renshen", u"人参", "ren2 shen1"},
                    ReadingCase{"houpo", u"厚朴", "hou4 po4"},
                    ReadingCase{"san as formula type", u"五苓散", "wu3 ling2 san3"},
                    ReadingCase{"verse line", u"四君子汤中和义　参术茯苓甘草比",
                                "si4 jun1 zi3 tang1 zhong1 he2 yi4 | shen1 zhu2 fu2 ling2 gan1 cao3 bi3"},
                    ReadingCase{"neutral tone and v", u"绿的", "lv4 de5"},
                    ReadingCase{"digits as numerals", u"１2．白术", "yi1 er4 | bai2 zhu2"},
                    ReadingCase{"Latin and marks not spoken", u"《白术》Morvasti (人参)", "bai2 zhu2 ren2 shen1"},
                    ReadingCase{"nothing to speak", u"Morvasti ！—", ""}),
    [](const auto &info) { return TagName(info.param.tag); });

// Where the segments stand and the pauses after them.
struct SegmentCase
{
    const char *tag;
    std::u16string_view text;
    std::int32_t offset;
    bool lineEndsBreak;
    std::vector<SpeechSegment> segments; // start, length, spoken, pause, readings
};

void PrintTo(const SegmentCase &c, std::ostream *out) { *out << c.tag; }

class ComposedSegments : public testing::TestWithParam<SegmentCase>
{
};

TEST_P(ComposedSegments, StandAndPause)
{
    const auto &c = GetParam();
    EXPECT_EQ(ComposeSpeech(c.text, c.offset, c.lineEndsBreak), c.segments);
}

INSTANTIATE_TEST_SUITE_P(
    Pauses, ComposedSegments,
    testing::Values(
        SegmentCase{"halves and lines", u"白术　人参\r\n厚朴", 0, true,
                    {{0, 2, "bai2 zhu2", kPauseAfterHalf, 2},
                     {3, 2, "ren2 shen1", kPauseAfterHalf, 2},
                     {7, 2, "hou4 po4", 0, 2}}},
        SegmentCase{"clause and sentence", u"白术，人参。", 10, true,
                    {{10, 2, "bai2 zhu2", kPauseAfterClause, 2}, {13, 2, "ren2 shen1", kPauseAfterSentence, 2}}},
        SegmentCase{"breaks in a row keep the longest pause", u"白术。”\r\n\r\n　人参", 0, true,
                    {{0, 2, "bai2 zhu2", kPauseAfterSentence, 2}, {9, 2, "ren2 shen1", 0, 2}}},
        SegmentCase{"mark ends at the last character read", u"“白术”，", 0, true,
                    {{1, 2, "bai2 zhu2", kPauseAfterClause, 2}}},
        SegmentCase{"prose reads on over a line end, its word whole", u"白\r\n术，人参", 5, false,
                    {{5, 4, "bai2 zhu2", kPauseAfterClause, 2}, {10, 2, "ren2 shen1", 0, 2}}},
        SegmentCase{"empty", u"", 0, true, {}}),
    [](const auto &info) { return TagName(info.param.tag); });

TEST(EntrySpeech, NameThenEachHalfLine)
{
    const std::u16string &whole = CarriedVerse();
    const VerseEntries entries = ReadVerseEntries(whole);
    const auto entry = std::find_if(entries.entries.begin(), entries.entries.end(),
                                    [](const VerseEntry &e) { return e.name == u"四君子汤"; });
    ASSERT_NE(entry, entries.entries.end());
    const auto segments = ComposeEntrySpeech(whole, *entry);
    ASSERT_EQ(segments.size(), 1 + 2 * entry->verse.size());
    const auto textOf = [&](const SpeechSegment &s) {
        return std::u16string_view(whole).substr(static_cast<std::size_t>(s.start),
                                                 static_cast<std::size_t>(s.length));
    };
    EXPECT_EQ(textOf(segments[0]), u"四君子汤");
    EXPECT_EQ(segments[0].spoken, "si4 jun1 zi3 tang1");
    EXPECT_EQ(segments[0].pauseAfter, kPauseAfterName);
    std::int32_t syllables = 0;
    for (std::size_t i = 0; i < entry->verse.size(); ++i) {
        const SpeechSegment &first = segments[1 + 2 * i];
        const SpeechSegment &second = segments[2 + 2 * i];
        EXPECT_EQ(textOf(first), entry->verse[i].first);
        EXPECT_EQ(textOf(second), entry->verse[i].second);
        EXPECT_EQ(first.pauseAfter, kPauseAfterHalf);
        EXPECT_EQ(second.pauseAfter, i + 1 < entry->verse.size() ? kPauseAfterHalf : 0);
        syllables += first.readings + second.readings;
    }
    EXPECT_EQ(syllables, 42);
    EXPECT_EQ(segments[2].spoken, "shen1 zhu2 fu2 ling2 gan1 cao3 bi3");
}

// Over the whole carried verse the engine gets ASCII pinyin only, one syllable for each
// character that the mark covers and that has a reading.
TEST(EntrySpeech, WholeVerseIsSpokenAsPinyinOnly)
{
    const std::u16string &whole = CarriedVerse();
    const auto segments = ComposeSpeech(whole, 0);
    ASSERT_FALSE(segments.empty());
    for (const auto &s : segments) {
        ASSERT_TRUE(std::all_of(s.spoken.begin(), s.spoken.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '1' && c <= '5') || c == ' ';
        })) << s.spoken;
        const auto syllables = std::count(s.spoken.begin(), s.spoken.end(), ' ') + 1;
        EXPECT_EQ(syllables, s.readings) << s.spoken;
    }
}

struct ParagraphCase
{
    const char *tag;
    std::int32_t position;
    TextSpan span;
};

void PrintTo(const ParagraphCase &c, std::ostream *out) { *out << c.tag; }

class Paragraphs : public testing::TestWithParam<ParagraphCase>
{
};

// Lines 0 and 1 are one wrapped paragraph; line 2 ends with U+3000; line 3 is empty; line 4
// has no stop and runs to the end of the text.
constexpr std::u16string_view kProse = u"甲乙丙\r\n丁。”\r\n戊　\r\n\r\n己庚\r\n";

TEST_P(Paragraphs, AtThePosition)
{
    EXPECT_EQ(ParagraphAt(kProse, GetParam().position), GetParam().span);
}

INSTANTIATE_TEST_SUITE_P(
    Prose, Paragraphs,
    testing::Values(ParagraphCase{"first line", 1, {0, 8}}, ParagraphCase{"its last line", 6, {0, 8}},
                    ParagraphCase{"on a line end", 4, {0, 8}}, ParagraphCase{"after a stop", 10, {10, 2}},
                    ParagraphCase{"empty line", 14, {14, 0}}, ParagraphCase{"last lines", 17, {16, 2}},
                    ParagraphCase{"past the end", 99, {16, 2}}),
    [](const auto &info) { return TagName(info.param.tag); });

} // namespace
