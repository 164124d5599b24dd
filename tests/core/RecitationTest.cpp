// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Core.h"
#include "TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

using morvasti::CharMark;
using morvasti::CompareRecitation;
using morvasti::IsIgnoredInRecitation;
using morvasti::MarkKind;
using morvasti::RecitationResult;

namespace {

// The code points of text that count, decoded here on their own.
std::u32string Counted(std::u16string_view text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (!IsIgnoredInRecitation(c))
            out += c;
    }
    return out;
}

// The marks as one letter each: = right, x wrong, - missing, + extra.
std::string Kinds(const RecitationResult &r)
{
    std::string s;
    for (const CharMark &m : r.marks)
        s += m.kind == MarkKind::Right ? '=' : m.kind == MarkKind::Wrong ? 'x' : m.kind == MarkKind::Missing ? '-' : '+';
    return s;
}

int Edits(const RecitationResult &r)
{
    return static_cast<int>(std::count_if(r.marks.begin(), r.marks.end(), [](const CharMark &m) { return m.kind != MarkKind::Right; }));
}

// The edit distance, the slow, obvious way.
int Distance(std::u32string_view a, std::u32string_view b)
{
    std::vector<int> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int next = std::min({diagonal + (a[i - 1] != b[j - 1]), row[j] + 1, row[j - 1] + 1});
            diagonal = row[j];
            row[j] = next;
        }
    }
    return row[b.size()];
}

// The marks spell both texts exactly, the counts agree with them, the edits are the fewest.
void ExpectHonest(std::u16string_view verse, std::u16string_view typed, const RecitationResult &r)
{
    std::u32string expected, given;
    int right = 0, wrong = 0, missing = 0, extra = 0;
    for (const CharMark &m : r.marks) {
        if (m.kind != MarkKind::Extra)
            expected += m.expected;
        if (m.kind != MarkKind::Missing)
            given += m.typed;
        EXPECT_EQ(m.expected == 0, m.kind == MarkKind::Extra);
        EXPECT_EQ(m.typed == 0, m.kind == MarkKind::Missing);
        if (m.kind == MarkKind::Right)
            EXPECT_EQ(m.expected, m.typed);
        if (m.kind == MarkKind::Wrong)
            EXPECT_NE(m.expected, m.typed);
        right += m.kind == MarkKind::Right;
        wrong += m.kind == MarkKind::Wrong;
        missing += m.kind == MarkKind::Missing;
        extra += m.kind == MarkKind::Extra;
    }
    const std::u32string verseChars = Counted(verse), typedChars = Counted(typed);
    EXPECT_TRUE(expected == verseChars);
    EXPECT_TRUE(given == typedChars);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.extra, extra);
    EXPECT_EQ(r.verseChars, static_cast<int>(verseChars.size()));
    EXPECT_EQ(right + wrong + missing, r.verseChars);
    EXPECT_EQ(wrong + missing + extra, Distance(verseChars, typedChars));
}

TEST(IsIgnoredInRecitation, SpacesAndPunctuationBothWidths)
{
    for (char32_t c : std::u32string(U" \t\r\n\u3000\u00A0\u2003\u200B\uFEFF,.!?;:'\"()[]-"
                                      U"，。、；：！？“”‘’（）《》〈〉【】「」『』…—·～\uFF0E\uFF3B\uFF5D\u30FB")) {
        EXPECT_TRUE(IsIgnoredInRecitation(c)) << static_cast<std::uint32_t>(c);
    }
    for (char32_t c : std::u32string(U"四君子汤㖞〇Aa1１Ａ\U00020000")) {
        EXPECT_FALSE(IsIgnoredInRecitation(c)) << static_cast<std::uint32_t>(c);
    }
}

struct Case
{
    const char *tag;
    std::u16string verse;
    std::u16string typed;
    std::string kinds; // empty: left to the alignment among those of least edits
    int right;
    int verseChars;
    int extra;
};

void PrintTo(const Case &c, std::ostream *out) { *out << c.tag; }

const std::u16string kLine = u"四君子汤中和义　参术茯苓甘草比";

std::vector<Case> Cases()
{
    return {
        {"identical", kLine, kLine, "==============", 14, 14, 0},
        {"one wrong", kLine, u"四君子汤中合义　参术茯苓甘草比", "=====x========", 13, 14, 0},
        {"one missing at the start", kLine, u"君子汤中和义　参术茯苓甘草比", "-=============", 13, 14, 0},
        {"one missing in the middle", kLine, u"四君子汤中和义　参茯苓甘草比", "========-=====", 13, 14, 0},
        {"one missing at the end", kLine, u"四君子汤中和义　参术茯苓甘草", "=============-", 13, 14, 0},
        {"one extra", kLine, u"四君子汤甲中和义　参术茯苓甘草比", "====+==========", 14, 14, 1},
        {"wrong and missing on one line", u"四君子汤中和义", u"四軍子中和义", "=x=-===", 5, 7, 0},
        {"halves swapped", kLine, u"参术茯苓甘草比　四君子汤中和义", "", 0, 14, -1},
        {"full-width punctuation and a line end typed", kLine, u"四君子汤中和义，参术茯苓甘草比。\r\n",
         "==============", 14, 14, 0},
        {"half-width punctuation, spaces and tabs typed", kLine, u" 四君子汤 中和义,\t参术\n茯苓甘草比. ",
         "==============", 14, 14, 0},
        {"U+3000 typed between every character", u"四君子汤", u"四\u3000君\u3000子\u3000汤", "====", 4, 4, 0},
        {"empty typed", u"四君子汤", u"", "----", 0, 4, 0},
        {"punctuation only typed", u"四君子汤", u"，。 \u3000\r\n", "----", 0, 4, 0},
        {"empty verse", u"", u"四君", "++", 0, 0, 2},
        {"both empty", u"", u"", "", 0, 0, 0},
        {"outside the BMP, right", u"\U00020000君\U0002A6D6", u"\U00020000君\U0002A6D6", "===", 3, 3, 0},
        {"outside the BMP, wrong", u"\U00020000君子", u"\U00020001君子", "x==", 2, 3, 0},
        {"outside the BMP, missing", u"四\U00020000君", u"四君", "=-=", 2, 3, 0},
        {"an unpaired surrogate is one character", u"四君", u"四\xD800君", "=+=", 2, 2, 1},
    };
}

class CompareRecitationTable : public testing::TestWithParam<Case>
{
};

TEST_P(CompareRecitationTable, Marks)
{
    const Case &c = GetParam();
    const RecitationResult r = CompareRecitation(c.verse, c.typed);
    EXPECT_FALSE(r.tooLong);
    if (!c.kinds.empty())
        EXPECT_EQ(Kinds(r), c.kinds);
    EXPECT_EQ(r.right, c.right);
    EXPECT_EQ(r.verseChars, c.verseChars);
    if (c.extra >= 0)
        EXPECT_EQ(r.extra, c.extra);
    ExpectHonest(c.verse, c.typed, r);
    const bool same = r.verseChars > 0 && Counted(c.verse) == Counted(c.typed);
    EXPECT_EQ(r.Score() == 1.0, same);
    EXPECT_GE(r.Score(), 0.0);
    EXPECT_LE(r.Score(), 1.0);
    if (r.verseChars > 0)
        EXPECT_DOUBLE_EQ(r.Score(), static_cast<double>(c.right) / (c.verseChars + r.extra));
}

INSTANTIATE_TEST_SUITE_P(Cases, CompareRecitationTable, testing::ValuesIn(Cases()),
                         [](const auto &info) { return TagName(info.param.tag); });

TEST(CompareRecitation, BoundOnTypedCodeUnits)
{
    const std::u16string atBound(morvasti::kRecitationLimit, u'四');
    const RecitationResult at = CompareRecitation(kLine, atBound);
    EXPECT_FALSE(at.tooLong);
    EXPECT_EQ(at.right, 1);
    EXPECT_EQ(at.extra, static_cast<int>(morvasti::kRecitationLimit) - 14);
    ExpectHonest(kLine, atBound, at);

    // Past the bound nothing is compared, even when what is typed is mostly spaces.
    const RecitationResult past = CompareRecitation(kLine, kLine + std::u16string(morvasti::kRecitationLimit, u' '));
    EXPECT_TRUE(past.tooLong);
    EXPECT_TRUE(past.marks.empty());
    EXPECT_EQ(past.Score(), 0.0);
}

// Texts of a few characters in many repeats, so that ties and long runs of edits are common.
std::u16string Scrambled(std::uint32_t seed, std::size_t length, std::u16string_view alphabet)
{
    std::u16string out;
    for (std::size_t i = 0; i < length; ++i) {
        seed = seed * 1664525u + 1013904223u;
        out += alphabet[(seed >> 16) % alphabet.size()];
    }
    return out;
}

// Past the matrix's bound the verse is split: the marks stay as honest and the edits as few.
TEST(CompareRecitation, SplitAlignmentFindsTheFewestEdits)
{
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        const std::u16string verse = Scrambled(seed, 10 + seed * 3, u"参术苓草，　");
        const std::u16string typed = Scrambled(seed * 7919u, 5 + seed * 2, u"参术苓草甘");
        SCOPED_TRACE(seed);
        const RecitationResult whole = CompareRecitation(verse, typed);
        const RecitationResult split = CompareRecitation(verse, typed, 8);
        ExpectHonest(verse, typed, whole);
        ExpectHonest(verse, typed, split);
        EXPECT_EQ(Edits(split), Edits(whole));
    }
    // A long recitation against a verse far past the matrix's bound with the default one.
    const std::u16string verse = Scrambled(3, 9000, u"参术苓草甘");
    const std::u16string typed = verse.substr(4000, morvasti::kRecitationLimit);
    const RecitationResult r = CompareRecitation(verse, typed);
    ExpectHonest(verse, typed, r);
    EXPECT_EQ(r.right, static_cast<int>(morvasti::kRecitationLimit));
}

} // namespace
