// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// 简/繁 in the main window, on Qt's offscreen platform: the switch keeps the caret, the selection
// and the part shown; the texts, the headings and the category list in traditional characters;
// the category jump, find in either script and 注音 work on the traditional text as on the
// simplified; what is typed or pasted in 繁 is converted where it stands.
#include "WindowTestMain.h"

#include "FindWindow.h"
#include "HitListModel.h"
#include "PaneScript.h"

#include "Core.h"

#include <QAbstractScrollArea>
#include <QFile>
#include <QScrollBar>
#include <QTextBlock>

using namespace platform;

namespace {

QString Whole(std::string_view utf8)
{
    return ToQString(morvasti::WholeTextFromLines(utf8));
}

QList<int> PlacesOf(const QString &text, const QString &word)
{
    QList<int> places;
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1))
        places << int(at);
    return places;
}

// The menu entry 简/繁 of a pane's menu, triggered while the menu is up.
bool TriggerScriptEntry(TMemo *pane)
{
    bool found = false;
    const bool opened = WithPopupMenu(
        [pane] {
            const QPoint at = pane->rect().center();
            QContextMenuEvent event(QContextMenuEvent::Keyboard, at, pane->mapToGlobal(at));
            QCoreApplication::sendEvent(pane, &event);
        },
        [&found](QMenu *menu) {
            for (QAction *action : menu->actions())
                if (action->text().startsWith(QStringLiteral("简/繁"))) {
                    found = true;
                    menu->close();
                    action->trigger();
                    return;
                }
        });
    return opened && found;
}

} // namespace

class ScriptTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void converterLoadsAtItsFirstConversion();
    void switchShowsTheTraditionalTextsAndKeepsThePlace();
    void categoryJumpInTraditional();
    void findInEitherScript_data();
    void findInEitherScript();
    void readingsOfTheSamePlaces();
    void typedAndPastedTextConverts();
    void cleanup();

private:
    QString m_verse;
    QString m_verseTraditional;
};

void ScriptTest::initTestCase()
{
    m_verse = Whole(morvasti::VerseText());
    m_verseTraditional = Whole(morvasti::VerseTraditionalText());
    QVERIFY(Form1);
    QVERIFY(ShowActiveForm1());
}

void ScriptTest::cleanup()
{
    QVERIFY(RestoreForm1());
    QVERIFY(!Form1->ShowsTraditional());
    QCOMPARE(Form1->Memo2->Text(), m_verse);
}

// Nothing of the converter is loaded at start-up, nor for the switch of the carried texts; the
// first edit in 繁 loads it. (Runs first: the tests after it convert.)
void ScriptTest::converterLoadsAtItsFirstConversion()
{
    const auto loaded = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libopencc");
    };
    QVERIFY(!loaded());
    Form1->ToggleScript();
    QCOMPARE(Form1->Memo2->Text(), m_verseTraditional);
    QVERIFY(!loaded());
    Form1->Memo2->moveCursor(QTextCursor::End);
    Form1->Memo2->insertPlainText(QStringLiteral("姜"));
    QTRY_VERIFY(Form1->Memo2->Text().endsWith(QStringLiteral("薑\r\n")));
    QVERIFY(loaded());
}

// The menu entry and Ctrl+T switch both panes and the list; caret, selection and the top line
// stay; switched back, the texts are what they were, and nothing is left on the undo stack.
void ScriptTest::switchShowsTheTraditionalTextsAndKeepsThePlace()
{
    TMemo *pane = Form1->Memo2;
    Form1->PageControl1->SetActivePageName(QStringLiteral("TabSheet2"));
    const int at = int(m_verse.indexOf(QStringLiteral("白术")));
    QVERIFY(at > 0);
    pane->ShowAtTop(at, 2);
    const int top = TopVisibleLine(pane);
    const QString category0 = Form1->ListBox1->item(0)->text();

    QVERIFY(TriggerScriptEntry(pane));
    QVERIFY(Form1->ShowsTraditional());
    QCOMPARE(pane->Text(), m_verseTraditional);
    QCOMPARE(Form1->Memo1->Text(), Whole(morvasti::IntroductionTraditionalText()));
    QCOMPARE(pane->SelStart(), at);
    QCOMPARE(pane->textCursor().selectedText(), QStringLiteral("白朮"));
    QCOMPARE(TopVisibleLine(pane), top);
    QVERIFY(!pane->document()->isUndoAvailable());
    QCOMPARE(Form1->ListBox1->count(), int(morvasti::kCategoryTable.size()));
    const QString traditional0 = Form1->ListBox1->item(0)->text();
    QVERIFY(traditional0 != category0);
    QVERIFY(m_verseTraditional.contains(QStringLiteral("、") + traditional0));

    Form1->activateWindow();
    QVERIFY(WaitActive(Form1));
    pane->setFocus();
    QTest::keyClick(pane, Qt::Key_T, Qt::ControlModifier);
    QVERIFY(!Form1->ShowsTraditional());
    QCOMPARE(pane->Text(), m_verse);
    QCOMPARE(pane->textCursor().selectedText(), QStringLiteral("白术"));
    QCOMPARE(TopVisibleLine(pane), top);
    QCOMPARE(Form1->ListBox1->item(0)->text(), category0);
}

// Each category of the list, clicked in 繁, puts its heading on top with its name selected.
void ScriptTest::categoryJumpInTraditional()
{
    Form1->ToggleScript();
    Form1->PageControl1->SetActivePageName(QStringLiteral("TabSheet2"));
    const QStringList lines = Form1->Memo2->Text().split(QStringLiteral("\r\n"));
    const QList<int> headings = HeadingLines(lines);
    QCOMPARE(headings.size(), Form1->ListBox1->count());
    for (int row = 0; row < Form1->ListBox1->count(); ++row) {
        ClickCategory(row);
        QCOMPARE(TopVisibleLine(Form1->Memo2), headings[row]);
        QCOMPARE(Form1->Memo2->textCursor().selectedText(), Form1->ListBox1->item(row)->text());
    }
}

void ScriptTest::findInEitherScript_data()
{
    QTest::addColumn<bool>("traditional");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("word");
    for (bool traditional : {false, true}) {
        const char *script = traditional ? "繁 " : "简 ";
        QTest::newRow(QByteArray(script).append("黄芪").constData()) << traditional << QStringLiteral("黄芪") << QStringLiteral("黄芪");
        QTest::newRow(QByteArray(script).append("黃芪").constData()) << traditional << QStringLiteral("黃芪") << QStringLiteral("黄芪");
        QTest::newRow(QByteArray(script).append("生薑").constData()) << traditional << QStringLiteral("生薑") << QStringLiteral("生姜");
        QTest::newRow(QByteArray(script).append("huangqi").constData()) << traditional << QStringLiteral("huangqi") << QStringLiteral("黄芪");
    }
}

// A query in either script finds every place of the word in either script of the pane, and a
// hit selects the word as the pane shows it.
void ScriptTest::findInEitherScript()
{
    QFETCH(bool, traditional);
    QFETCH(QString, query);
    QFETCH(QString, word);
    if (traditional)
        Form1->ToggleScript();
    const QString shown = traditional ? m_verseTraditional : m_verse;
    FindWindow *find = OpenFindWith(query);
    QVERIFY(find);
    const HitListModel *hits = find->Hits();
    QList<int> found;
    for (int row = 0; row < hits->Count(); ++row)
        if (m_verse.mid(hits->Hit(row).start, hits->Hit(row).length) == word)
            found << hits->Hit(row).start;
    const QList<int> expected = PlacesOf(m_verse, word);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(found, expected);
    int row = 0;
    while (hits->Hit(row).start != expected.first())
        ++row;
    find->GoTo(row);
    QCOMPARE(Form1->Memo2->textCursor().selectedText(), shown.mid(expected.first(), word.size()));
    const HitListModel::Row shownRow = hits->RowAt(row);
    QCOMPARE(shownRow.text.mid(shownRow.markStart, shownRow.markLength), shown.mid(expected.first(), word.size()));
}

// 注音 gives the same readings at the same places in 繁 as in 简.
void ScriptTest::readingsOfTheSamePlaces()
{
    TMemo *pane = Form1->Memo2;
    pane->SetAnnotationsShown(true);
    const auto readings = [pane] {
        QStringList out;
        for (int block = 0; block < pane->document()->blockCount(); block += 7)
            for (const Annotation &a : pane->AnnotationsOfBlock(block))
                out << QStringLiteral("%1:%2:%3").arg(block).arg(a.position).arg(a.text);
        return out;
    };
    const QStringList simplified = readings();
    QVERIFY(simplified.size() > 500);
    Form1->ToggleScript();
    QCOMPARE(readings(), simplified);
    pane->SetAnnotationsShown(false);
}

// Typed and pasted simplified characters become traditional where they stand, with their
// words' context; undo takes the conversion back (and it stays undone), then the typing.
void ScriptTest::typedAndPastedTextConverts()
{
    Form1->ToggleScript();
    TMemo *pane = Form1->Memo2;
    Form1->PageControl1->SetActivePageName(QStringLiteral("TabSheet2"));
    pane->setFocus();
    pane->moveCursor(QTextCursor::End);
    pane->insertPlainText(QStringLiteral("干姜神曲"));
    QTRY_VERIFY(pane->Text().endsWith(QStringLiteral("乾薑神麴\r\n")));
    QCOMPARE(pane->Text().size(), m_verse.size() + 4);
    QCOMPARE(pane->textCursor().position(), pane->document()->characterCount() - 1);
    pane->document()->undo();
    QCoreApplication::processEvents();
    QVERIFY(pane->Text().endsWith(QStringLiteral("干姜神曲\r\n")));
    pane->document()->undo();
    QCOMPARE(pane->Text(), m_verseTraditional);

    // A paste of 10,000 characters of the verse and more, to a line's end: the pasted part
    // becomes the traditional verse.
    const int length = int(m_verse.indexOf(QStringLiteral("\r\n"), 10000));
    const QString paste = m_verse.left(length);
    pane->moveCursor(QTextCursor::End);
    const int from = int(pane->Text().size()) - 2;
    pane->insertPlainText(QString(paste).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QTRY_COMPARE(pane->Text().mid(from), m_verseTraditional.left(length + 2));
}

MORVASTI_WINDOW_TEST_MAIN(ScriptTest)
#include "ScriptTest.moc"
