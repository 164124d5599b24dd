// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// 朗读 in the main window, with a fake engine behind the speech layer's interface: the entries,
// the key, the mark following the segment being said, stopping, and the message where no
// voice is to be had.
#include "WindowTestMain.h"

#include "Core.h"
#include "FakeSpeechEngine.h"
#include "FindWindow.h"
#include "MarkColours.h"
#include "PaneDocument.h"
#include "ReadAloud.h"
#include "Speech.h"
#include "SpeechText.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTimer>
#include <QScopeGuard>

using namespace platform;

namespace {

FakeSpeechEngine *g_engine = nullptr;
int g_made = 0;
SpeechEngine::State g_nextState = SpeechEngine::State::Ready;

// The pane's marks as whole-text spans.
QList<QPair<int, int>> MarksOf(const TMemo *pane)
{
    QList<QPair<int, int>> out;
    for (const auto &mark : pane->extraSelections()) {
        const int start = pane->WholeTextPosition(mark.cursor.selectionStart());
        out << qMakePair(start, pane->WholeTextPosition(mark.cursor.selectionEnd()) - start);
    }
    return out;
}

QString MarkedText(const TMemo *pane)
{
    const auto marks = MarksOf(pane);
    return marks.size() == 1 ? pane->Text().mid(marks[0].first, marks[0].second) : QString();
}

// The menu of pane opened with the menu key: the entry with these words, handed to use while
// the menu is up.
bool WithEntry(TMemo *pane, const QString &words, const std::function<void(QMenu *, QAction *)> &use)
{
    return WithPopupMenu(
        [pane] {
            const QPoint at = pane->rect().center();
            QContextMenuEvent event(QContextMenuEvent::Keyboard, at, pane->mapToGlobal(at));
            QCoreApplication::sendEvent(pane, &event);
        },
        [&](QMenu *menu) {
            QAction *found = nullptr;
            for (QAction *action : menu->actions())
                if (action->text().section(QLatin1Char('\t'), 0, 0) == words)
                    found = action;
            use(menu, found);
        });
}

int PositionOf(const TMemo *pane, const QString &text)
{
    return static_cast<int>(pane->Text().indexOf(text));
}

// The text under each of the pane's marks, in the order they are drawn.
QStringList MarkedTexts(const TMemo *pane)
{
    QStringList out;
    const QString whole = pane->Text();
    for (const auto &[start, length] : MarksOf(pane))
        out << whole.mid(start, length);
    return out;
}

} // namespace

class SpeechTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nothingOfSpeechBeforeItsFirstUse();
    void keyReadsTheFormulaAtTheCaret();
    void markFollowsIntoView();
    void whatIsRead_data();
    void whatIsRead();
    void menuEntryReadsWhereAsked_data();
    void menuEntryReadsWhereAsked();
    void stops_data();
    void stops();
    void editEndsTheReading();
    void findMarksStayWhileReading();
    void allFourShowTogether();
    void noVoiceAtAll();
    void failingEngineIsTriedAgain();
    void noVoiceMessageStaysUntilTheReaderActs_data();
    void noVoiceMessageStaysUntilTheReaderActs();
    void cleanup();

private:
    void StartAt(TMemo *pane, int position);
    QString m_verse;
};

void SpeechTest::initTestCase()
{
    SetSpeechEngineFactory([](QObject *parent) -> SpeechEngine * {
        ++g_made;
        auto *engine = new FakeSpeechEngine(parent, g_nextState);
        if (g_nextState == SpeechEngine::State::Ready)
            g_engine = engine;
        return engine;
    });
    QVERIFY(Form1);
    QVERIFY(ShowActiveForm1());
    m_verse = Form1->Memo2->Text();
}

void SpeechTest::cleanup()
{
    QVERIFY(RestoreForm1());
    if (Form1->Speech())
        Form1->Speech()->Stop();
    Form1->PageControl1->SetActivePage(Form1->TabSheet2);
    Form1->Memo2->SetSelStart(0);
    Form1->Memo1->SetSelStart(0);
    Form1->StatusBar1->clearMessage();
    if (g_engine)
        g_engine->said.clear();
}

void SpeechTest::StartAt(TMemo *pane, int position)
{
    pane->SetSelStart(position);
    pane->setFocus();
    // The key is the window's shortcut: it fires only in the active window. A closed menu gives
    // it back a little later on the offscreen platform, or under load not at all: the reader
    // would click the window.
    if (!WaitActive(Form1)) {
        Form1->activateWindow();
        QVERIFY(WaitActive(Form1));
    }
    QTest::keyClick(pane, Qt::Key_L, Qt::ControlModifier);
}

void SpeechTest::nothingOfSpeechBeforeItsFirstUse()
{
    QVERIFY(!Form1->Speech());
    QCOMPARE(g_made, 0);
    QVERIFY(!Form1->findChild<SpeechReader *>());
}

// The name, then every half line in turn, each marked while it is said and handed to the
// engine as its readings; the text and the caret stay.
void SpeechTest::keyReadsTheFormulaAtTheCaret()
{
    TMemo *pane = Form1->Memo2;
    const int caret = PositionOf(pane, QStringLiteral("益以夏陈"));
    StartAt(pane, caret);
    QVERIFY(g_engine);
    QCOMPARE(g_made, 1);
    const QStringList marked{QStringLiteral("四君子汤"), QStringLiteral("四君子汤中和义"),
                             QStringLiteral("参术茯苓甘草比"), QStringLiteral("益以夏陈名六君"),
                             QStringLiteral("祛痰补气阳虚饵"), QStringLiteral("除却半夏名异功"),
                             QStringLiteral("或加香砂胃寒使")};
    for (int i = 0; i < marked.size(); ++i) {
        QTRY_COMPARE(g_engine->said.size(), i + 1);
        QCOMPARE(MarkedText(pane), marked[i]);
        g_engine->FinishSaying();
    }
    QCOMPARE(g_engine->said.first(), QStringLiteral("si4 jun1 zi3 tang1"));
    QCOMPARE(g_engine->said.at(2), QStringLiteral("shen1 zhu2 fu2 ling2 gan1 cao3 bi3"));
    QTRY_VERIFY(!Form1->Speech()->IsReading());
    QVERIFY(pane->extraSelections().isEmpty());
    QCOMPARE(pane->Text(), m_verse);
    QCOMPARE(pane->SelStart(), caret);
    QCOMPARE(pane->SelLength(), 0);
}

// A formula far from the part shown: the pane scrolls to each half line as it is said.
void SpeechTest::markFollowsIntoView()
{
    TMemo *pane = Form1->Memo2;
    const int at = PositionOf(pane, QStringLiteral("四逆散里用柴胡"));
    QVERIFY(at > 0);
    pane->SetSelStart(at);
    pane->setFocus();
    pane->verticalScrollBar()->setValue(0);
    QVERIFY(WaitActive(Form1));
    QTest::keyClick(pane, Qt::Key_L, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i) {
        QTRY_COMPARE(g_engine->said.size(), i + 1);
        const auto marks = MarksOf(pane);
        QCOMPARE(marks.size(), 1);
        QTextCursor cursor(pane->document());
        cursor.setPosition(pane->DocumentPosition(marks[0].first));
        const QRect rect = pane->cursorRect(cursor);
        QVERIFY2(rect.top() >= 0 && rect.bottom() <= pane->viewport()->height(),
                 qPrintable(QStringLiteral("%1..%2").arg(rect.top()).arg(rect.bottom())));
        // The reader scrolls away meanwhile; the next half line comes back into view.
        pane->verticalScrollBar()->setValue(0);
        g_engine->FinishSaying();
    }
}

// The selection, else the formula or the paragraph at the caret.
void SpeechTest::whatIsRead_data()
{
    QTest::addColumn<bool>("verse");
    QTest::addColumn<QString>("at");      // where the caret goes (the selection's start)
    QTest::addColumn<int>("selected");    // code units selected from there
    QTest::addColumn<QString>("firstMark");
    QTest::addColumn<QString>("firstSaid");
    QTest::newRow("selection in the verse") << true << QStringLiteral("参术茯苓") << 4 << QStringLiteral("参术茯苓")
                                            << QStringLiteral("shen1 zhu2 fu2 ling2");
    QTest::newRow("caret on an entry line") << true << QStringLiteral("升阳益胃汤\r\n") << 0
                                            << QStringLiteral("升阳益胃汤") << QStringLiteral("sheng1 yang2 yi4 wei4 tang1");
    QTest::newRow("selection over a line end, read half by half")
        << true << QStringLiteral("甘草比\r\n") << 9 << QStringLiteral("甘草比") << QStringLiteral("gan1 cao3 bi3");
    QTest::newRow("paragraph of the introduction")
        << false << QStringLiteral("全书收方") << 0 << QStringLiteral("《Morvasti》是一部以七言歌诀写成的方剂入门书").mid(10)
        << QString();
}

void SpeechTest::whatIsRead()
{
    QFETCH(bool, verse);
    QFETCH(QString, at);
    QFETCH(int, selected);
    QFETCH(QString, firstMark);
    QFETCH(QString, firstSaid);
    TMemo *pane = verse ? Form1->Memo2 : Form1->Memo1;
    Form1->PageControl1->SetActivePage(verse ? Form1->TabSheet2 : Form1->TabSheet1);
    const int start = PositionOf(pane, at);
    QVERIFY(start >= 0);
    pane->SetSelStart(start);
    pane->SetSelLength(selected);
    pane->setFocus();
    QVERIFY(WaitActive(Form1));
    QTest::keyClick(pane, Qt::Key_L, Qt::ControlModifier);
    QTRY_COMPARE(g_engine->said.size(), 1);
    QCOMPARE(MarkedText(pane), firstMark);
    if (!firstSaid.isEmpty())
        QCOMPARE(g_engine->said.first(), firstSaid);
    const auto &segments = Form1->Speech()->Segments();
    QVERIFY(!segments.isEmpty());
    for (const SpeechSegment &segment : segments) {
        // Pinyin only, never the characters.
        QVERIFY2(!segment.spoken.isEmpty() && segment.spoken.toLatin1() == segment.spoken.toUtf8(),
                 qPrintable(segment.spoken));
        if (selected > 0)
            QVERIFY(segment.start >= start && segment.start + segment.length <= start + selected);
    }
    if (!verse) {
        // The first paragraph ends with 读本。, before the empty line.
        const int end = PositionOf(pane, QStringLiteral("读本。")) + 2;
        QCOMPARE(segments.last().start + segments.last().length, end);
    }
}

void SpeechTest::menuEntryReadsWhereAsked_data()
{
    QTest::addColumn<bool>("verse");
    QTest::newRow("verse pane") << true;
    QTest::newRow("introduction pane") << false;
}

void SpeechTest::menuEntryReadsWhereAsked()
{
    QFETCH(bool, verse);
    TMemo *pane = verse ? Form1->Memo2 : Form1->Memo1;
    Form1->PageControl1->SetActivePage(verse ? Form1->TabSheet2 : Form1->TabSheet1);
    const int at = verse ? PositionOf(pane, QStringLiteral("黄芪鳖甲地骨皮")) : PositionOf(pane, QStringLiteral("古人治病"));
    pane->SetSelStart(at);
    pane->setFocus();
    bool enabled = false;
    QVERIFY(WithEntry(pane, QStringLiteral("朗读"), [&](QMenu *, QAction *entry) {
        QVERIFY(entry);
        enabled = entry->isEnabled();
        QCOMPARE(entry->text().section(QLatin1Char('\t'), 1), QStringLiteral("Ctrl+L"));
        entry->trigger();
    }));
    QVERIFY(enabled);
    QTRY_COMPARE(g_engine->said.size(), 1);
    QCOMPARE(MarkedText(pane), verse ? QStringLiteral("黄芪鳖甲散") : QStringLiteral("古人治病"));
}

void SpeechTest::stops_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Ctrl+L") << int(Qt::Key_L);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void SpeechTest::stops()
{
    QFETCH(int, key);
    TMemo *pane = Form1->Memo2;
    StartAt(pane, PositionOf(pane, QStringLiteral("益以夏陈")));
    QTRY_COMPARE(g_engine->said.size(), 1);
    const int stopsBefore = g_engine->stops;
    QTest::keyClick(pane, Qt::Key(key), key == Qt::Key_L ? Qt::ControlModifier : Qt::NoModifier);
    QVERIFY(!Form1->Speech()->IsReading());
    QVERIFY(!g_engine->saying);
    QVERIFY(g_engine->stops > stopsBefore);
    QVERIFY(pane->extraSelections().isEmpty());
    // Nothing more is said, however long one waits for the pause to pass.
    QTest::qWait(2 * morvasti::kPauseAfterName);
    QCOMPARE(g_engine->said.size(), 1);
    QCOMPARE(pane->Text(), m_verse);
}

void SpeechTest::editEndsTheReading()
{
    TMemo *pane = Form1->Memo2;
    StartAt(pane, PositionOf(pane, QStringLiteral("益以夏陈")));
    QTRY_COMPARE(g_engine->said.size(), 1);
    QTest::keyClick(pane, Qt::Key_X);
    QVERIFY(!Form1->Speech()->IsReading());
    QVERIFY(pane->extraSelections().isEmpty());
    pane->SetLinesText(m_verse.chopped(2).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QCOMPARE(pane->Text(), m_verse);
}

// A machine with no engine or no voice for Chinese: the message in the status bar, nothing said,
// no box.
void SpeechTest::noVoiceAtAll()
{
    g_nextState = SpeechEngine::State::Unavailable;
    SpeechReader reader;
    ReadAloud alone(Form1, &reader, Form1->Memo2, Form1->StatusBar1);
    const QString box = TextOfModalBox([&] {
        alone.Read(Form1->Memo2, PositionOf(Form1->Memo2, QStringLiteral("四君子汤中和义")));
        QTest::qWait(50);
    });
    g_nextState = SpeechEngine::State::Ready;
    QVERIFY(box.isEmpty());
    QCOMPARE(Form1->StatusBar1->currentMessage(), kNoChineseVoice);
    QVERIFY(!alone.IsReading());
    QVERIFY(!alone.IsAvailable());
    QVERIFY(Form1->Memo2->extraSelections().isEmpty());
}

// An engine that fails while it reads: the reading ends, the message shows, and the entries
// carry the reason as their tip; the next 朗读 tries a voice again.
void SpeechTest::failingEngineIsTriedAgain()
{
    TMemo *pane = Form1->Memo2;
    StartAt(pane, PositionOf(pane, QStringLiteral("益以夏陈")));
    QTRY_COMPARE(g_engine->said.size(), 1);
    g_engine->Fail();
    QVERIFY(!Form1->Speech()->IsReading());
    QVERIFY(pane->extraSelections().isEmpty());
    QCOMPARE(Form1->StatusBar1->currentMessage(), kNoChineseVoice);
    for (TMemo *each : {Form1->Memo1, Form1->Memo2}) {
        Form1->PageControl1->SetActivePage(each == Form1->Memo1 ? Form1->TabSheet1 : Form1->TabSheet2);
        each->setFocus();
        QVERIFY(WithEntry(each, QStringLiteral("朗读"), [&](QMenu *menu, QAction *entry) {
            QVERIFY(entry);
            QVERIFY(entry->isEnabled());
            QCOMPARE(entry->toolTip(), kNoChineseVoice);
            QVERIFY(menu->toolTipsVisible());
        }));
    }
    // The key tries again, with an engine made afresh, and reads.
    Form1->StatusBar1->clearMessage();
    const FakeSpeechEngine *failed = g_engine;
    StartAt(pane, PositionOf(pane, QStringLiteral("益以夏陈")));
    QVERIFY(g_engine != failed);
    QTRY_COMPARE(g_engine->said.size(), 1);
    QVERIFY(Form1->Speech()->IsReading());
    QVERIFY(Form1->StatusBar1->currentMessage().isEmpty());
}

void SpeechTest::noVoiceMessageStaysUntilTheReaderActs_data()
{
    QTest::addColumn<QString>("act");
    QTest::newRow("a key in the pane") << QStringLiteral("key");
    QTest::newRow("a click in the pane") << QStringLiteral("click");
    QTest::newRow("another message") << QStringLiteral("message");
}

// 没有可用的中文语音 is not taken away by time: nothing is set to clear it, and it is there
// until the reader's next key or click in the window, or another message.
void SpeechTest::noVoiceMessageStaysUntilTheReaderActs()
{
    QFETCH(QString, act);
    TStatusBar *status = Form1->StatusBar1;
    Form1->ReadAloudFrom(Form1->Memo2, PositionOf(Form1->Memo2, QStringLiteral("四君子汤中和义")));
    QTRY_COMPARE(g_engine->said.size(), 1);
    g_engine->Fail();
    QCOMPARE(status->currentMessage(), kNoChineseVoice);
    for (const QTimer *timer : status->findChildren<QTimer *>())
        QVERIFY2(!timer->isActive(), "a timer would take the message away");
    // Events elsewhere, and the key's own release, leave it.
    QTest::keyRelease(Form1->Memo2, Qt::Key_L, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(status->currentMessage(), kNoChineseVoice);

    if (act == QLatin1String("key"))
        QTest::keyClick(Form1->Memo2, Qt::Key_Down);
    else if (act == QLatin1String("click"))
        QTest::mouseClick(Form1->Memo2->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    else
        status->showMessage(QStringLiteral("另一条"));
    QCOMPARE(status->currentMessage(), act == QLatin1String("message") ? QStringLiteral("另一条") : QString());
    // Gone once, it does not take a later message away.
    status->showMessage(QStringLiteral("另一条"));
    QTest::keyClick(Form1->Memo2, Qt::Key_Up);
    QCOMPARE(status->currentMessage(), QStringLiteral("另一条"));
}

// Find's hits, 注音, 朗读's mark and 药名 at once, each seen on the screen: on the half being
// read (参术茯苓甘草比) the segment's colour, the readings' ink above, and 药名's line under 参
// and under 甘草, over the segment; find's colour on its hits of 君子 beside it.
void SpeechTest::allFourShowTogether()
{
    TMemo *pane = Form1->Memo2;
    FindWindow *find = OpenFindWith(QStringLiteral("君子"));
    QVERIFY(find);
    QVERIFY(!MarkedTexts(pane).isEmpty());
    pane->SetAnnotationsShown(true);
    Form1->ToggleDrugNames();
    const auto undo = qScopeGuard([pane] {
        pane->SetAnnotationsShown(false);
        Form1->ToggleDrugNames();
    });
    QVERIFY(!pane->Underlines().isEmpty());
    Form1->ReadAloudFrom(pane, PositionOf(pane, QStringLiteral("益以夏陈")));
    QTRY_COMPARE(g_engine->said.size(), 1);
    g_engine->FinishSaying();
    QTRY_COMPARE(g_engine->said.size(), 2);
    g_engine->FinishSaying();
    QTRY_COMPARE(g_engine->said.size(), 3);
    const QStringList marked = MarkedTexts(pane);
    QCOMPARE(marked.last(), QStringLiteral("参术茯苓甘草比"));
    // Find marks the hits around the part shown, fewer with 注音's taller lines.
    QVERIFY(marked.size() > 1);
    QCOMPARE(marked.count(QStringLiteral("君子")), marked.size() - 1);

    const int half = PositionOf(pane, QStringLiteral("参术茯苓甘草比"));
    const QTextBlock block = pane->document()->findBlock(pane->DocumentPosition(half));
    QCoreApplication::processEvents();
    const QImage shot = pane->viewport()->grab().toImage();
    const auto cell = [&](int wholePosition) {
        QTextCursor at(pane->document());
        at.setPosition(pane->DocumentPosition(wholePosition));
        const QRect left = pane->cursorRect(at);
        at.movePosition(QTextCursor::NextCharacter);
        return QRect(left.topLeft(), QPoint(pane->cursorRect(at).left() - 1, left.bottom()));
    };
    const auto count = [&](const QRect &rect, const std::function<bool(QRgb)> &is) {
        int n = 0;
        for (int y = std::max(0, rect.top()); y <= std::min(shot.height() - 1, rect.bottom()); ++y)
            for (int x = std::max(0, rect.left()); x <= std::min(shot.width() - 1, rect.right()); ++x)
                n += is(shot.pixel(x, y)) ? 1 : 0;
        return n;
    };
    const auto exactly = [](QRgb rgb) { return [rgb](QRgb p) { return (p & 0xffffff) == (rgb & 0xffffff); }; };
    const int gancao = half + 4;
    // The segment's colour.
    QVERIFY(count(cell(gancao), exactly(kFindCurrentMarkRgb)) > 0);
    // 药名's line under 参 and under 甘草, on the marks.
    QList<QLineF> lines = pane->UnderlinesDrawn(block);
    int under = 0;
    for (const QLineF &line : lines)
        if (line.x1() <= cell(half).center().x() + 1 && line.x2() >= cell(half).center().x() ||
            line.x1() <= cell(gancao).center().x() && line.x2() >= cell(gancao).center().x())
            under += count(QRect(QPoint(qRound(line.x1()), qRound(line.y1()) - 1), QPoint(qRound(line.x2()) - 1, qRound(line.y1()) + 1)),
                           exactly(kDrugNameLineRgb));
    QVERIFY2(under > 10, qPrintable(QString::number(under)));
    // The readings' ink above the half.
    const QList<QRectF> ink = pane->AnnotationInkBoxes(block.blockNumber());
    QVERIFY(!ink.isEmpty());
    int readings = 0;
    for (const QRectF &box : ink)
        readings += count(box.toAlignedRect(), [](QRgb p) { return qGray(p) < 160; });
    QVERIFY(readings > 0);
    // Find's hits in their colour.
    const QList<QTextEdit::ExtraSelection> findMarks = PaneDocument::Of(pane)->Marks(PaneDocument::Layer::Find);
    int findColoured = 0;
    for (const auto &mark : findMarks) {
        const int at = pane->WholeTextPosition(mark.cursor.selectionStart());
        if (at >= half && at < half + 7)
            continue;
        const QRect box = cell(at);
        if (box.bottom() < 0 || box.top() > shot.height())
            continue;
        findColoured += count(box, exactly(mark.format.background().color().rgb()));
    }
    QVERIFY(findColoured > 0);
    find->close();
    Form1->Speech()->Stop();
}

MORVASTI_WINDOW_TEST_MAIN(SpeechTest)

#include "SpeechTest.moc"

// Find's hits and the segment being said are marked at once, the segment drawn over the hits;
// each feature's marks go with it alone.
void SpeechTest::findMarksStayWhileReading()
{
    TMemo *pane = Form1->Memo2;
    FindWindow *find = OpenFindWith(QStringLiteral("甘草"));
    QVERIFY(find);
    const QStringList hits = MarkedTexts(pane);
    QVERIFY(!hits.isEmpty());
    QVERIFY(hits.size() == hits.count(QStringLiteral("甘草")));

    StartAt(pane, PositionOf(pane, QStringLiteral("益以夏陈")));
    QTRY_COMPARE(g_engine->said.size(), 1);
    QCOMPARE(MarkedTexts(pane), hits + QStringList{QStringLiteral("四君子汤")});
    g_engine->FinishSaying();
    // The second half line holds a hit of its own: both marks are there, the segment's last.
    QTRY_COMPARE(g_engine->said.size(), 2);
    g_engine->FinishSaying();
    QTRY_COMPARE(g_engine->said.size(), 3);
    QCOMPARE(MarkedTexts(pane).last(), QStringLiteral("参术茯苓甘草比"));
    QCOMPARE(MarkedTexts(pane).mid(0, hits.size()), hits);

    // Find closed: the segment's mark alone.
    find->close();
    QCOMPARE(MarkedTexts(pane), QStringList{QStringLiteral("参术茯苓甘草比")});
    // Find open again and the reading stopped: the hits alone.
    find->Open();
    QVERIFY(WaitActive(find));
    Form1->Speech()->Stop();
    QCOMPARE(MarkedTexts(pane), hits);
}
