// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// The recitation session on the carried text, driven as the window drives it.
#include "CarriedTexts.h"
#include "Content.h"
#include "RecitationSession.h"

#include <gtest/gtest.h>


using namespace morvasti;

namespace {

const std::u16string &CarriedVerse()
{
    static const std::u16string text = WholeTextFromLines(VerseText());
    return text;
}

// A session on the carried text with the caret on the entry line of name.
RecitationSession SessionAt(std::u16string_view name, RecitationWay way, bool hint = false)
{
    RecitationSession session;
    session.SetEntries(morvasti::ReadOwnVerseEntries(CarriedVerse()));
    const std::u16string line = u"．" + std::u16string(name) + u"\r\n";
    session.SetCaret(static_cast<std::int32_t>(CarriedVerse().find(line)));
    session.SetWay(way);
    session.SetHint(hint);
    return session;
}

std::u16string Joined(const std::vector<std::u16string> &halves)
{
    std::u16string out;
    for (const auto &h : halves)
        out += h;
    return out;
}

} // namespace

struct ScoreCase
{
    const char *what;
    std::u16string typedAfter; // appended to the verse typed right
    std::size_t cut;           // code units cut from the verse's end first
    const char16_t *score;
    bool right;
};

class SessionScoreTest : public testing::TestWithParam<ScoreCase>
{};

// The score is out of the verse's characters; extras are errors of their own.
TEST_P(SessionScoreTest, ScoreIsOutOfTheVerse)
{
    RecitationSession session = SessionAt(u"八珍糕", RecitationWay::Write);
    ASSERT_EQ(session.Start(1), StartOutcome::Started);
    std::u16string typed = Joined(session.Item().halves);
    ASSERT_EQ(typed.size(), 28U);
    typed.resize(typed.size() - GetParam().cut);
    session.Type(typed + GetParam().typedAfter);
    ASSERT_EQ(session.Check(), CheckOutcome::Checked);
    EXPECT_EQ(session.ScoreText(), GetParam().score);
    EXPECT_EQ(session.Right(), GetParam().right);
}

INSTANTIATE_TEST_SUITE_P(Session, SessionScoreTest,
                         testing::Values(ScoreCase{"allRight", u"", 0, u"28 / 28 字", true},
                                         ScoreCase{"threeExtra", u"又又又", 0, u"28 / 28 字，多 3 字", false},
                                         ScoreCase{"lastOneWrongIsNoExtra", u"又", 1, u"27 / 28 字", false},
                                         ScoreCase{"twoMissing", u"", 2, u"26 / 28 字", false}),
                         [](const auto &info) { return std::string(info.param.what); });

// 接句: the retry asks the halves missed, and the summary names them.
TEST(SessionTest, NextHalfRetriesAndNamesTheHalvesMissed)
{
    RecitationSession session = SessionAt(u"四君子汤", RecitationWay::NextHalf);
    ASSERT_EQ(session.Start(1), StartOutcome::Started);
    const std::int32_t total = session.Total();
    ASSERT_GT(total, 2);
    std::u16string missed;
    for (std::int32_t asked = 0; session.Running(); ++asked) {
        const bool miss = asked == 1;
        if (miss)
            missed = session.Item().halves.front();
        session.Type(miss ? u"不知道" : session.Item().halves.front());
        ASSERT_EQ(session.Check(), CheckOutcome::Checked);
        EXPECT_EQ(session.Right(), !miss);
        ASSERT_TRUE(session.Next());
    }
    ASSERT_TRUE(session.Finished());
    EXPECT_EQ(session.RightAtFirstTry(), total - 1);
    const std::vector<SummaryRow> rows = session.Summary();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].what, u"四君子汤：" + missed);
    EXPECT_EQ(rows[0].misses, 1);
    ASSERT_EQ(session.RetryMissed(2), StartOutcome::Started);
    EXPECT_EQ(session.Total(), 1);
    EXPECT_EQ(session.Item().halves.front(), missed);
}

// 首字提示 in each way; nothing once checked or without the tick.
TEST(SessionTest, HintInEveryWay)
{
    RecitationSession write = SessionAt(u"四君子汤", RecitationWay::Write, true);
    ASSERT_EQ(write.Start(1), StartOutcome::Started);
    const std::vector<std::u16string> halves = write.Item().halves;
    ASSERT_EQ(halves.size(), 6U);
    const std::vector<std::pair<std::u16string, std::vector<bool>>> rows{
        {u"", {true, true, true, true, true, true}},
        // Until the reader types past a half's first character, it shows; line ends and the
        // space between halves do not count.
        {halves[0], {false, true, true, true, true, true}},
        {halves[0] + u"\u3000\n" + halves[1].substr(0, 1), {false, false, true, true, true, true}},
        {halves[0] + halves[1] + halves[2] + u"益", {false, false, false, false, true, true}},
    };
    for (const auto &[typed, hinted] : rows) {
        write.Type(typed);
        EXPECT_EQ(write.HintedHalves(), hinted) << typed.size();
    }
    write.SetHint(false);
    EXPECT_EQ(write.HintedHalves(), std::vector<bool>(6, false));

    RecitationSession next = SessionAt(u"四君子汤", RecitationWay::NextHalf, true);
    ASSERT_EQ(next.Start(1), StartOutcome::Started);
    EXPECT_EQ(next.HintCharacter(), next.Item().halves.front().substr(0, 1));
    RecitationSession name = SessionAt(u"四君子汤", RecitationWay::Name, true);
    ASSERT_EQ(name.Start(1), StartOutcome::Started);
    EXPECT_EQ(name.HintCharacter(), u"四");
    name.Type(u"四君子汤");
    ASSERT_EQ(name.Check(), CheckOutcome::Checked);
    EXPECT_EQ(name.HintCharacter(), u"");
}

// 逐句显示 takes 记住了 only once something is revealed; 没记住 at any time.
TEST(SessionTest, RememberedOnlyAfterSomethingIsShown)
{
    RecitationSession session = SessionAt(u"独参汤", RecitationWay::Reveal);
    ASSERT_EQ(session.Start(1), StartOutcome::Started);
    EXPECT_FALSE(session.CanJudge(true));
    EXPECT_FALSE(session.Judge(true));
    EXPECT_EQ(session.Remembered(), 0);
    ASSERT_TRUE(session.Judge(false)); // it comes back at once: nothing else is left
    ASSERT_TRUE(session.Running());
    EXPECT_EQ(session.Shown(), 0);
    ASSERT_TRUE(session.Reveal(false));
    EXPECT_EQ(session.Shown(), 1);
    ASSERT_TRUE(session.Judge(true));
    EXPECT_TRUE(session.Finished());
    EXPECT_EQ(session.RightAtFirstTry(), 0);
    EXPECT_EQ(session.Summary().size(), 1U);
}

// 认方 shows the name after the answer; 看答案 counts as not remembered and keeps what was typed.
TEST(SessionTest, NameShownAfterTheAnswerAndGivingUpIsAMiss)
{
    RecitationSession name = SessionAt(u"四君子汤", RecitationWay::Name);
    ASSERT_EQ(name.Start(1), StartOutcome::Started);
    EXPECT_EQ(name.NameShown(), u"");
    ASSERT_EQ(name.Choices().size(), 4U);
    std::int32_t wrong = 0;
    while (name.RunEntries().entries[name.Choices()[wrong]].name == u"四君子汤")
        ++wrong;
    ASSERT_TRUE(name.Choose(wrong));
    EXPECT_FALSE(name.Right());
    EXPECT_EQ(name.NameShown(), u"四君子汤");

    RecitationSession write = SessionAt(u"独参汤", RecitationWay::Write);
    ASSERT_EQ(write.Start(1), StartOutcome::Started);
    write.Type(u"独参");
    ASSERT_TRUE(write.GiveUp());
    EXPECT_TRUE(write.Checked());
    EXPECT_FALSE(write.Right());
    EXPECT_EQ(write.Typed(), u"独参");
    EXPECT_EQ(write.Check(), CheckOutcome::NotNow);
    ASSERT_TRUE(write.Next());
    ASSERT_TRUE(write.Running()); // it comes back
    EXPECT_EQ(write.Typed(), u"");
    write.Type(Joined(write.Item().halves));
    ASSERT_EQ(write.Check(), CheckOutcome::Checked);
    ASSERT_TRUE(write.Next());
    ASSERT_TRUE(write.Finished());
    EXPECT_EQ(write.RightAtFirstTry(), 0);
    ASSERT_EQ(write.Summary().size(), 1U);
    EXPECT_EQ(write.Summary()[0].what, u"独参汤");
}

// 认方 takes the name typed in characters or in pinyin, tones and spaces optional; a reading
// that is not the formula's (参 cān, 散 sàn) or a name by initials is a miss.
TEST(SessionTest, NameTypedInPinyin)
{
    struct Case
    {
        const char16_t *formula;
        const char16_t *typed;
        bool right;
    };
    const Case cases[] = {
        {u"四君子汤", u"四君子汤", true},
        {u"四君子汤", u"si jun zi tang", true},
        {u"四君子汤", u"sijunzitang", true},
        {u"四君子汤", u"sì jūn zǐ tāng", true},
        {u"四君子汤", u"si4jun1zi3tang1", true},
        {u"四君子汤", u"sjzt", true},
        {u"四君子汤", u"SJZT", true},
        {u"四君子汤", u"sjz", false},
        {u"四君子汤", u"sjzd", false},
        {u"独参汤", u"dst", true},
        {u"四君子汤", u"si jun zi", false},
        {u"独参汤", u"du shen tang", true},
        {u"独参汤", u"du can tang", false},
        {u"四逆散", u"si ni san", true},
        {u"四逆散", u"si4 ni4 san3", true},
        {u"四逆散", u"si4 ni4 san4", false},
    };
    for (const Case &c : cases) {
        RecitationSession name = SessionAt(c.formula, RecitationWay::Name);
        ASSERT_EQ(name.Start(1), StartOutcome::Started);
        name.Type(c.typed);
        ASSERT_EQ(name.Check(), CheckOutcome::Checked);
        EXPECT_EQ(name.Right(), c.right) << "case " << (&c - cases);
    }
}

// A name that the verse itself gives the formula is right: the appendix's 回春散 is 回春丹 in its
// own verse line. Another type of formula is still wrong.
TEST(SessionTest, NameTheVerseGivesIsRight)
{
    const struct
    {
        const char16_t *formula;
        const char16_t *typed;
        bool right;
    } cases[] = {
        {u"回春散", u"回春散", true}, {u"回春散", u"回春丹", true}, {u"回春散", u"hui chun dan", true},
        {u"回春散", u"回春汤", false}, {u"回春散", u"回春", false}, {u"四君子汤", u"四君子丹", false},
    };
    for (const auto &c : cases) {
        RecitationSession name = SessionAt(c.formula, RecitationWay::Name);
        ASSERT_EQ(name.Start(1), StartOutcome::Started);
        name.Type(c.typed);
        ASSERT_EQ(name.Check(), CheckOutcome::Checked);
        EXPECT_EQ(name.Right(), c.right) << "case " << (&c - cases);
    }
}

// The category the reader chose holds when the text is read again (开始 reads the pane), until
// the caret moves.
TEST(SessionTest, ChosenCategoryHoldsUntilTheCaretMoves)
{
    RecitationSession session = SessionAt(u"四君子汤", RecitationWay::Write);
    session.SetScope(RecitationScope::Category);
    EXPECT_EQ(session.ScopeName(), u"补益之剂");
    session.SetCategory(1);
    session.SetEntries(morvasti::ReadOwnVerseEntries(CarriedVerse()));
    const std::int32_t caret = static_cast<std::int32_t>(CarriedVerse().find(u"．四君子汤\r\n"));
    session.SetCaret(caret);
    EXPECT_EQ(session.ScopeName(), u"发表之剂");
    ASSERT_EQ(session.Start(1), StartOutcome::Started);
    EXPECT_EQ(session.RunEntries().entries[session.Item().entry].category, 1);
    session.SetCaret(static_cast<std::int32_t>(CarriedVerse().find(u"．保赤丹\r\n")));
    EXPECT_EQ(session.ScopeName(), u"经产之剂");
}

// Typing nothing or too much changes nothing; a way changed during a run waits for the next.
TEST(SessionTest, BadChecksAndChangesDuringARunLoseNothing)
{
    RecitationSession session = SessionAt(u"独参汤", RecitationWay::Write);
    ASSERT_EQ(session.Start(1), StartOutcome::Started);
    const std::vector<std::pair<std::u16string, CheckOutcome>> rows{
        {u"", CheckOutcome::NothingTyped},
        {u"，。　 !?\n", CheckOutcome::NothingTyped},
        {std::u16string(kRecitationLimit + 1, u'参'), CheckOutcome::TooLong},
    };
    for (const auto &[typed, outcome] : rows) {
        session.Type(typed);
        EXPECT_EQ(session.Check(), outcome);
        EXPECT_FALSE(session.Checked());
        EXPECT_EQ(session.Typed(), typed);
    }
    session.SetWay(RecitationWay::Reveal);
    EXPECT_EQ(session.RunWay(), RecitationWay::Write);
    EXPECT_FALSE(session.Reveal(true));
    session.Type(u"独参功擅得嘉名");
    EXPECT_EQ(session.Check(), CheckOutcome::Checked);
}

// 本方 follows the caret; a run under way keeps its items, the next run takes the caret's.
TEST(SessionTest, FormulaFollowsTheCaret)
{
    RecitationSession session = SessionAt(u"独参汤", RecitationWay::Reveal);
    EXPECT_EQ(session.ScopeName(), u"独参汤");
    const auto at = [](std::u16string_view name) {
        return static_cast<std::int32_t>(CarriedVerse().find(u"．" + std::u16string(name) + u"\r\n"));
    };
    session.SetCaret(at(u"保赤丹"));
    EXPECT_EQ(session.ScopeName(), u"保赤丹");
    session.SetScope(RecitationScope::Category);
    EXPECT_EQ(session.ScopeName(), u"经产之剂");
    session.SetScope(RecitationScope::Formula);
    ASSERT_EQ(session.Start(1), StartOutcome::Started);
    session.SetCaret(at(u"四君子汤"));
    EXPECT_EQ(session.ScopeName(), u"四君子汤");
    EXPECT_EQ(session.RunEntries().entries[session.Item().entry].name, u"保赤丹");
    ASSERT_TRUE(session.Reveal(true));
    ASSERT_TRUE(session.Judge(true));
    ASSERT_TRUE(session.Finished());
    ASSERT_EQ(session.Start(1), StartOutcome::Started);
    EXPECT_EQ(session.RunEntries().entries[session.Item().entry].name, u"四君子汤");
    session.SetScope(RecitationScope::All);
    EXPECT_EQ(session.ScopeName(), u"全部方歌");
}

// 跟读 reads each half its times, in order, shows the halves read so far, and goes on through
// the scope's formulas; a formula read through counts as remembered.
TEST(SessionTest, FollowReadsEveryHalfItsTimesInOrder)
{
    for (const std::int32_t repeats : {1, 2, 3}) {
        RecitationSession session = SessionAt(u"四君子汤", RecitationWay::Follow);
        session.SetScope(RecitationScope::Category);
        session.SetRepeats(repeats);
        ASSERT_EQ(session.Start(1), StartOutcome::Started);
        const std::int32_t formulas = session.Total();
        ASSERT_GT(formulas, 1);
        std::int32_t read = 0, entry = -1, previousEntry = -1;
        while (session.Running()) {
            const RecitationItem &item = session.Item();
            if (item.entry != entry) {
                // A new formula, after the one before it: from its first half.
                EXPECT_GT(item.entry, previousEntry);
                previousEntry = entry = item.entry;
                read = 0;
            }
            const auto halves = static_cast<std::int32_t>(item.halves.size());
            ASSERT_LT(read, halves * repeats);
            EXPECT_EQ(session.FollowHalf(), read / repeats);
            EXPECT_EQ(session.FollowRepetition(), read % repeats);
            EXPECT_EQ(session.Shown(), read / repeats + 1);
            ++read;
            const bool last = read == halves * repeats;
            ASSERT_TRUE(session.FollowNext());
            if (last && session.Running()) {
                EXPECT_NE(session.Item().entry, entry);
            }
        }
        EXPECT_TRUE(session.Finished());
        EXPECT_EQ(session.RightAtFirstTry(), formulas);
        EXPECT_TRUE(session.Summary().empty());
        EXPECT_FALSE(session.FollowNext());
    }

    RecitationSession other = SessionAt(u"四君子汤", RecitationWay::Write);
    ASSERT_EQ(other.Start(1), StartOutcome::Started);
    EXPECT_FALSE(other.FollowNext());
    for (const auto &[asked, kept] : {std::pair{0, 1}, {1, 1}, {3, 3}, {9, 3}, {-2, 1}}) {
        other.SetRepeats(asked);
        EXPECT_EQ(other.Repeats(), kept);
    }
}

// 组成 on 四君子汤's entry: 四君子汤, 六君子汤, 异功散, 香砂六君子汤 …, each asked until once
// right; the summary names the formulas missed, and a retry asks only those.
TEST(SessionTest, CompositionAsksEachFormulaOfTheEntryAndRelearnsTheMissed)
{
    RecitationSession session = SessionAt(u"四君子汤", RecitationWay::Composition, true);
    ASSERT_EQ(session.Start(1), StartOutcome::Started);
    const std::int32_t total = session.Total();
    ASSERT_GE(total, 3);
    EXPECT_EQ(session.Item().cue, u"四君子汤");
    EXPECT_EQ(session.HintCharacter(), u"人 白 茯 甘");

    // One near and one left out: wrong, scored out of the drugs asked.
    session.Type(u"党参、白术、茯苓");
    ASSERT_EQ(session.Check(), CheckOutcome::Checked);
    EXPECT_FALSE(session.Right());
    EXPECT_EQ(session.ScoreText(), u"2 / 4 味，错 1 味");
    EXPECT_EQ(session.CompositionMarks().marks.front().kind, DrugMarkKind::Near);
    ASSERT_TRUE(session.Next());

    for (int guard = 0; session.Running() && guard < 100; ++guard) {
        std::u16string typed;
        for (const std::u16string &drug : session.Item().halves)
            typed += drug + u" ";
        // 六君子汤 with 橘皮 for 陈皮: the same drug, right.
        if (session.Item().cue == u"六君子汤")
            typed = u"人参 白术 茯苓 甘草 半夏 橘皮";
        session.Type(typed);
        ASSERT_EQ(session.Check(), CheckOutcome::Checked);
        EXPECT_TRUE(session.Right()) << Utf8FromUtf16(session.Item().cue);
        ASSERT_TRUE(session.Next());
    }
    ASSERT_TRUE(session.Finished());
    EXPECT_EQ(session.RightAtFirstTry(), total - 1);
    const auto rows = session.Summary();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows.front().what, u"四君子汤");
    EXPECT_EQ(rows.front().misses, 1);

    ASSERT_EQ(session.RetryMissed(2), StartOutcome::Started);
    EXPECT_EQ(session.Total(), 1);
    EXPECT_EQ(session.Item().cue, u"四君子汤");
    ASSERT_TRUE(session.GiveUp());
    EXPECT_FALSE(session.Right());
    EXPECT_EQ(session.CompositionMarks().marks.size(), 4U);
}

// The entry's formulas are found by its place (1.1) when its heading's name is edited.
TEST(SessionTest, CompositionOfAnEditedHeadingAsksTheEntrysFormula)
{
    std::u16string text = CarriedVerse();
    const auto at = text.find(u"．四君子汤\r\n");
    ASSERT_NE(at, std::u16string::npos);
    text.replace(at + 1, 4, u"四君子方");
    RecitationSession session;
    session.SetEntries(morvasti::ReadOwnVerseEntries(text));
    session.SetCaret(static_cast<std::int32_t>(at));
    session.SetWay(RecitationWay::Composition);
    ASSERT_EQ(session.Start(1), StartOutcome::Started);
    EXPECT_EQ(session.Item().cue, u"四君子汤");
    EXPECT_EQ(session.Item().halves.size(), 4U);
}

// 挖空 asks the mentions of the lines that are still the book's; a verse edited on every line
// hides nothing and is asked whole, as 默写 asks it. It applies to 默写 only.
TEST(SessionTest, BlanksAskOnlyTheMentionsOfUneditedLines)
{
    std::u16string text = CarriedVerse();
    const auto first = text.find(u"参术茯苓甘草比");
    ASSERT_NE(first, std::u16string::npos);
    text.replace(first, 7, u"参术茯苓甘草也");
    RecitationSession session;
    session.SetEntries(morvasti::ReadOwnVerseEntries(text));
    session.SetCaret(static_cast<std::int32_t>(text.find(u"．四君子汤\r\n")));
    session.SetWay(RecitationWay::Write);
    session.SetBlanks(true);
    ASSERT_EQ(session.Start(1), StartOutcome::Started);
    ASSERT_TRUE(session.AsksBlanks());
    // Lines 2 and 3: 夏 陈, then 半夏 香 砂.
    ASSERT_EQ(session.Hidden().hidden.size(), 5U);
    EXPECT_EQ(session.Hidden().lines.front(), u"四君子汤中和义　参术茯苓甘草也");
    session.Type(u"夏 陈 半夏 香 砂");
    ASSERT_EQ(session.Check(), CheckOutcome::Checked);
    EXPECT_TRUE(session.Right());
    EXPECT_EQ(session.ScoreText(), u"5 / 5 处");

    for (const char16_t *line : {u"益以夏陈名六君", u"除却半夏名异功"}) {
        const auto at = text.find(line);
        ASSERT_NE(at, std::u16string::npos);
        text.replace(at, 2, u"某某");
    }
    session.SetEntries(morvasti::ReadOwnVerseEntries(text));
    ASSERT_EQ(session.Start(1), StartOutcome::Started);
    EXPECT_FALSE(session.AsksBlanks());
    session.Type(u"四君子汤中和义");
    ASSERT_EQ(session.Check(), CheckOutcome::Checked);
    EXPECT_EQ(session.ScoreText(), u"7 / 42 字");

    session.SetWay(RecitationWay::Composition);
    session.SetEntries(morvasti::ReadOwnVerseEntries(CarriedVerse()));
    ASSERT_EQ(session.Start(1), StartOutcome::Started);
    EXPECT_FALSE(session.AsksBlanks());
}
