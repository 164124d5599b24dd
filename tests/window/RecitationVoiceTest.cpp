// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// 注音 and the voice in the recitation window, with a fake engine behind the speech layer: the
// readings over what is shown and none over a hidden cell, 逐句显示 saying each half revealed,
// 跟读's order, repeats, pause and end, and the message where the voice fails.
#include "WindowTestMain.h"

#include "FakeSpeechEngine.h"
#include "ReadAloud.h"
#include "RecitationWindow.h"

#include "Core.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>

using namespace platform;

namespace {

FakeSpeechEngine *g_engine = nullptr;
int g_made = 0;

// What the verse label shows, as plain text (readings and characters alike).
QString Shown(const RecitationWindow *window)
{
    return QTextDocumentFragment::fromHtml(window->Verse->text()).toPlainText();
}

constexpr auto kFirstHalf = "si4 jun1 zi3 tang1 zhong1 he2 yi4";
constexpr auto kSecondHalf = "shen1 zhu2 fu2 ling2 gan1 cao3 bi3";

} // namespace

class RecitationVoiceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readingsOverWhatIsShown();
    void readingsOverTheMarkedAnswerAndNotOverAHiddenName();
    void revealSaysEachHalfRevealed();
    void followReadsEachHalfItsTimesWithAPauseAfter();
    void followPausesAndEndsWithTheWindow();
    void throwingHandlerIsReported();
    void failingVoiceIsSaidInPlace();
    void panesAndRecitationShareOneReader();
    void cleanup();

private:
    void StartRun(RecitationWindow *window, RecitationWindow::Way way);
};

void RecitationVoiceTest::initTestCase()
{
    SetSpeechEngineFactory([](QObject *parent) -> SpeechEngine * {
        ++g_made;
        g_engine = new FakeSpeechEngine(parent, SpeechEngine::State::Ready);
        return g_engine;
    });
    QVERIFY(Form1);
    QVERIFY(ShowActiveForm1());
}

void RecitationVoiceTest::cleanup()
{
    if (RecitationWindow *window = Form1->RecitationTool()) {
        window->Readings->setChecked(false);
        window->Speak->setChecked(false);
        window->Repeats->setCurrentIndex(0);
    }
    QVERIFY(RestoreForm1());
    if (g_engine)
        g_engine->said.clear();
}

void RecitationVoiceTest::StartRun(RecitationWindow *window, RecitationWindow::Way way)
{
    window->Scope->setCurrentIndex(0);
    window->WayChoice->setCurrentIndex(window->WayChoice->findData(int(way)));
    window->Order->setCurrentIndex(0);
    // A run with progress is replaced only when the reader says so (RecitationTest's
    // runWithProgressIsKeptOrRestartedOnAsking): here the box is answered 重新开始.
    bool asked = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || asked)
            return;
        asked = true;
        for (QAbstractButton *button : box->buttons())
            if (button->text() == QStringLiteral("重新开始"))
                button->click();
    });
    poll.start();
    QTest::keyClick(window->Start, Qt::Key_Space);
    poll.stop();
    if (asked)
        QVERIFY(WaitActive(window));
}

// 逐句显示 with 注音: a reading over each character revealed, none over the cells still hidden;
// off again, none at all.
void RecitationVoiceTest::readingsOverWhatIsShown()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    window->Readings->setChecked(true);
    StartRun(window, RecitationWindow::Way::Reveal);
    QVERIFY(window->Running());
    QVERIFY(!Shown(window).contains(QStringLiteral("jūn")));
    QTest::keyClick(window->Verse, Qt::Key_Space);
    QVERIFY2(Shown(window).contains(QStringLiteral("jūn")), qPrintable(Shown(window)));
    QVERIFY(!Shown(window).contains(QStringLiteral("zhú")));
    QTest::keyClick(window->Verse, Qt::Key_Space);
    // 参术 in this verse: shēn zhú.
    QVERIFY(Shown(window).contains(QStringLiteral("shēn")));
    QVERIFY(Shown(window).contains(QStringLiteral("zhú")));
    QVERIFY(!Shown(window).contains(QStringLiteral("cān")));
    window->Readings->setChecked(false);
    QVERIFY(!Shown(window).contains(QStringLiteral("zhú")));
    QVERIFY(Shown(window).contains(QStringLiteral("参术茯苓甘草比")));
}

void RecitationVoiceTest::readingsOverTheMarkedAnswerAndNotOverAHiddenName()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    window->Readings->setChecked(true);
    // 默写 with 术 left out: the missing character drawn in its place, its reading over it.
    StartRun(window, RecitationWindow::Way::Write);
    window->Answer->setPlainText(QStringLiteral("四君子汤中和义参茯苓甘草比"));
    QTest::keyClick(window->Check, Qt::Key_Space);
    QVERIFY(window->Session().Checked());
    QVERIFY2(Shown(window).contains(QStringLiteral("zhú")), qPrintable(Shown(window)));
    QVERIFY(Shown(window).contains(QStringLiteral("术")));

    // 认方: the name hidden in its first line, and no reading over its cells.
    StartRun(window, RecitationWindow::Way::Name);
    QVERIFY(window->Running());
    const QString shown = Shown(window);
    QVERIFY2(shown.contains(QStringLiteral("zhōng")), qPrintable(shown));
    QVERIFY(!shown.contains(QStringLiteral("sì")));
    QVERIFY(!shown.contains(QStringLiteral("四君子汤")));
}

void RecitationVoiceTest::revealSaysEachHalfRevealed()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    window->Speak->setChecked(true);
    StartRun(window, RecitationWindow::Way::Reveal);
    QVERIFY(!g_engine || g_engine->said.isEmpty()); // nothing is said before a half shows
    QTest::keyClick(window->Verse, Qt::Key_Space);
    QVERIFY(g_engine);
    QCOMPARE(g_engine->said, QStringList{QString::fromLatin1(kFirstHalf)});
    g_engine->FinishSaying();
    QTRY_VERIFY(!window->Reader()->IsReading());
    QTest::keyClick(window->Verse, Qt::Key_Space);
    QCOMPARE(g_engine->said.last(), QString::fromLatin1(kSecondHalf));
    // Unticked: revealing says nothing.
    window->Speak->setChecked(false);
    const qsizetype said = g_engine->said.size();
    QTest::keyClick(window->Verse, Qt::Key_Space);
    QCOMPARE(g_engine->said.size(), said);
}

// Each half read twice, each reading followed by a pause to say it after, then the next half;
// the halves read so far are shown.
void RecitationVoiceTest::followReadsEachHalfItsTimesWithAPauseAfter()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    window->WayChoice->setCurrentIndex(window->WayChoice->findData(int(RecitationWindow::Way::Follow)));
    window->Repeats->setCurrentIndex(window->Repeats->findData(2));
    StartRun(window, RecitationWindow::Way::Follow);
    QVERIFY(window->Running());
    QVERIFY(g_engine);
    const QStringList expected{QString::fromLatin1(kFirstHalf), QString::fromLatin1(kFirstHalf),
                               QString::fromLatin1(kSecondHalf)};
    for (int i = 0; i < expected.size(); ++i) {
        QTRY_COMPARE(g_engine->said.size(), i + 1);
        QCOMPARE(g_engine->said.last(), expected[i]);
        QCOMPARE(window->Session().Shown(), i / 2 + 1);
        QVERIFY(window->FollowState->text().startsWith(QStringLiteral("正在读")));
        g_engine->FinishSaying();
        // The pause to repeat it: nothing is said until it is over.
        QTRY_COMPARE(window->FollowState->text(), QStringLiteral("请跟读"));
        QCOMPARE(g_engine->said.size(), i + 1);
    }
    QTRY_COMPARE(g_engine->said.size(), expected.size() + 1);
    QCOMPARE(window->Session().FollowHalf(), 1);
    QCOMPARE(window->Session().FollowRepetition(), 1);
    QVERIFY(Shown(window).contains(QStringLiteral("参术茯苓甘草比")));
    QVERIFY(!Shown(window).contains(QStringLiteral("益以夏陈名六君")));
}

void RecitationVoiceTest::followPausesAndEndsWithTheWindow()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    StartRun(window, RecitationWindow::Way::Follow);
    QTRY_COMPARE(g_engine->said.size(), 1);
    // Space while it reads: it stops, and goes on by reading the same half again.
    const int stops = g_engine->stops;
    QTest::keyClick(window->Verse, Qt::Key_Space);
    QVERIFY(window->FollowPaused());
    QVERIFY(g_engine->stops > stops);
    QCOMPARE(window->Pause->text(), QStringLiteral("继续"));
    QTest::keyClick(window->Verse, Qt::Key_Space);
    QVERIFY(!window->FollowPaused());
    QCOMPARE(g_engine->said, (QStringList{QString::fromLatin1(kFirstHalf), QString::fromLatin1(kFirstHalf)}));
    // Space in the pause after it: the pause waits; the button goes on as Space does.
    g_engine->FinishSaying();
    QTRY_COMPARE(window->FollowState->text(), QStringLiteral("请跟读"));
    QTest::keyClick(window->Verse, Qt::Key_Space);
    QVERIFY(window->FollowPaused());
    QTest::keyClick(window->Pause, Qt::Key_Space);
    QVERIFY(!window->FollowPaused());
    QTRY_COMPARE(g_engine->said.size(), 3);
    QCOMPARE(g_engine->said.last(), QString::fromLatin1(kSecondHalf));
    // Esc closes the window, and nothing more is said.
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(!window->Reader()->IsReading());
    QVERIFY(!g_engine->saying);
}

// The engine fails: 没有可用的中文语音 where 跟读 shows what it does, 朗读 off with the reason in
// its tip; nothing else changes, and the next 跟读 or 朗读 tries a voice again.
void RecitationVoiceTest::failingVoiceIsSaidInPlace()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    window->Speak->setChecked(true);
    StartRun(window, RecitationWindow::Way::Follow);
    QTRY_COMPARE(g_engine->said.size(), 1);
    g_engine->Fail();
    QTRY_COMPARE(window->FollowState->text(), kNoChineseVoice);
    QVERIFY(!window->Pause->isEnabled());
    QVERIFY(!window->Speak->isChecked());
    QVERIFY(window->Speak->toolTip().contains(kNoChineseVoice));
    QVERIFY(window->Running());
    QVERIFY(window->isVisible());
    // The next 朗读 tries again, with a voice made afresh.
    const FakeSpeechEngine *failed = g_engine;
    StartRun(window, RecitationWindow::Way::Follow);
    QVERIFY(g_engine != failed);
    QTRY_COMPARE(g_engine->said.size(), 1);
    QVERIFY(window->FollowState->text() != kNoChineseVoice);
    QVERIFY(window->Pause->isEnabled());
    window->Speak->setChecked(true);
    StartRun(window, RecitationWindow::Way::Reveal);
    QVERIFY(window->Speak->isEnabled());
    QTest::keyClick(window->Verse, Qt::Key_Space);
    QTRY_COMPARE(g_engine->said.size(), 2);
}

// 朗读 in the verse pane, then 背诵's: one reader and one engine, the pane's reading ended with
// its mark gone; a failure seen by one is seen by both, and the next 朗读 of either tries again.
// 跟读 taken over by the pane pauses, and says nothing over the pane's reading.
void RecitationVoiceTest::panesAndRecitationShareOneReader()
{
    TMemo *pane = Form1->Memo2;
    const auto paneMarks = [pane] {
        QStringList out;
        for (const auto &mark : pane->extraSelections())
            out << mark.cursor.selectedText();
        return out;
    };
    Form1->ReadAloudFrom(pane, static_cast<int>(pane->Text().indexOf(QStringLiteral("益以夏陈"))));
    QTRY_COMPARE(g_engine->said.size(), 1);
    QCOMPARE(paneMarks(), QStringList{QStringLiteral("四君子汤")});
    const int made = g_made;
    const FakeSpeechEngine *engine = g_engine;

    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    window->Speak->setChecked(true);
    StartRun(window, RecitationWindow::Way::Reveal);
    QTest::keyClick(window->Verse, Qt::Key_Space);
    QCOMPARE(g_engine, engine);
    QCOMPARE(g_made, made);
    QCOMPARE(Form1->findChildren<SpeechReader *>().size(), 1);
    QCOMPARE(window->Reader(), Form1->Voice());
    QCOMPARE(g_engine->said.last(), QString::fromLatin1(kFirstHalf));
    QVERIFY(!Form1->Speech()->IsReading());
    QVERIFY(paneMarks().isEmpty());

    // 背诵's engine fails: the panes' 朗读 sees it too, and tries again at its next reading.
    g_engine->Fail();
    QTRY_VERIFY(!window->Speak->isChecked());
    QVERIFY(!Form1->Speech()->IsAvailable());
    QVERIFY(!Form1->Voice()->IsAvailable());
    Form1->ReadAloudFrom(pane, static_cast<int>(pane->Text().indexOf(QStringLiteral("益以夏陈"))));
    QCOMPARE(g_made, made + 1);
    QTRY_COMPARE(g_engine->said.size(), 1);
    QVERIFY(Form1->Speech()->IsReading());
    QVERIFY(window->Reader()->IsAvailable());

    // 跟读 takes the reader from the pane; the pane's 朗读 takes it back, and 跟读 pauses.
    StartRun(window, RecitationWindow::Way::Follow);
    QTRY_COMPARE(g_engine->said.size(), 2);
    QCOMPARE(g_engine->said.last(), QString::fromLatin1(kFirstHalf));
    QVERIFY(paneMarks().isEmpty());
    Form1->ReadAloudFrom(pane, static_cast<int>(pane->Text().indexOf(QStringLiteral("益以夏陈"))));
    QCOMPARE(g_engine->said.size(), 3);
    QCOMPARE(paneMarks(), QStringList{QStringLiteral("四君子汤")});
    QVERIFY(window->FollowPaused());
    g_engine->FinishSaying();
    QTRY_COMPARE(g_engine->said.size(), 4);
    QCOMPARE(g_engine->said.last(), QStringLiteral("si4 jun1 zi3 tang1 zhong1 he2 yi4"));
    QVERIFY(Form1->Speech()->IsReading());
    QVERIFY(window->FollowPaused());
    // Closing 背诵 leaves the pane's reading alone.
    window->close();
    QVERIFY(Form1->Speech()->IsReading());
    Form1->Speech()->Stop();
}

MORVASTI_WINDOW_TEST_MAIN(RecitationVoiceTest)

#include "RecitationVoiceTest.moc"

// A handler of the window that throws (here the engine, as 开始 starts 跟读): the reader is told
// in a message box, and the window goes on working.
void RecitationVoiceTest::throwingHandlerIsReported()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    StartRun(window, RecitationWindow::Way::Follow);
    QVERIFY(g_engine);
    QTRY_COMPARE(g_engine->said.size(), 1);
    g_engine->said.clear();
    g_engine->fault = "engine fault";
    QCOMPARE(TextOfModalBox([&] { StartRun(window, RecitationWindow::Way::Follow); }),
             QStringLiteral("engine fault"));
    QVERIFY(window->isVisible());
    QVERIFY(g_engine->said.isEmpty());
    // 开始 again: the run starts and the first half is read.
    StartRun(window, RecitationWindow::Way::Follow);
    QVERIFY(window->Running());
    QTRY_COMPARE(g_engine->said, QStringList{QString::fromLatin1(kFirstHalf)});
}
