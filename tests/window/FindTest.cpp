// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// The find window and the text size, driven through the real window on Qt's offscreen
// platform. What the window should find is worked out here from the carried text's lines.
#include "WindowTestMain.h"

#include "DrugIndexWindow.h"
#include "Drugs.h"
#include "FindWindow.h"
#include "HitListModel.h"
#include "PaneDocument.h"

#include "Core.h"

#include <QCheckBox>
#include <QClipboard>
#include <QListView>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <stdexcept>

using namespace platform;

namespace {

// One occurrence of a query as the lines show it: the line, the column, and the category and
// formula entry it stands under, read from the lines above in the way a reader reads them.
struct Expected
{
    int line = 0;
    int column = 0;
    int position = 0; // in the whole text: every line ends with CR LF
    QString category;
    QString entry;
    int entryLine = -1;
};

QList<Expected> OccurrencesInLines(const QStringList &lines, const QString &query)
{
    static const QRegularExpression entryLine(QStringLiteral("^[0-9]+[．.](.+)$"));
    QList<Expected> out;
    QString category, entry;
    int entryAt = -1, lineStart = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.startsWith(QLatin1String(">>>>>>"))) {
            category = line.mid(line.indexOf(QStringLiteral("、")) + 1);
            entry.clear();
            entryAt = -1;
        } else if (line == QStringLiteral("增辑") || line.startsWith(QStringLiteral("附："))) {
            entry.clear();
            entryAt = -1;
        } else if (const auto m = entryLine.match(line); m.hasMatch()) {
            entry = m.captured(1);
            entryAt = i;
        }
        for (qsizetype at = line.indexOf(query); at >= 0; at = line.indexOf(query, at + query.size()))
            out << Expected{i, int(at), lineStart + int(at), category, entry, entryAt};
        lineStart += int(line.size()) + 2;
    }
    return out;
}

QStringList VerseLines()
{
    return LinesOfUtf8(morvasti::VerseText());
}

void Press(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(widget, key, modifiers);
}

} // namespace

class FindTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nothingOfFindBeforeItsFirstUse();
    void f3WithNoQueryOpensTheWindow();
    void ctrlFOpensWithTheFieldFocused_data();
    void ctrlFOpensWithTheFieldFocused();
    void hitsAreThoseOfTheText();
    void nextPreviousAndWrap();
    void hitIsMarkedWithoutFocus();
    void listRowGoesToItsHit();
    void notFoundInsideTheWindow();
    void escClosesAndGivesThePaneBack();
    void f3WithTheWindowClosed();
    void entryLineOnTop();
    void pageSwitchSearchesTheOtherPane();
    void editedTextGivesFreshHits();
    void readingsKeptBeforeThePinyinQuery();
    void paneTextIsReadOnceForEachEdit();
    void queryWithLineEnd();
    void longQuery();
    void manyHitsInALargeText();
    void findByDrug();
    void findByDrugFormulas();
    void queryNamingNoDrug_data();
    void queryNamingNoDrug();
    void findByDrugOnAnEditedLine();
    void drugIndexRunsTheFind();
    void textSizeSteps_data();
    void textSizeSteps();
    void ctrlWheelStepsTheSize();
    void jumpsPutTheirLineOnTopAtTheLargestSize();
    void throwingHandlerIsReported();
    void cleanup();

private:
    QStringList m_verse;
};

void FindTest::initTestCase()
{
    m_verse = VerseLines();
    QVERIFY(Form1);
    QVERIFY(ShowActiveForm1());
}

void FindTest::cleanup()
{
    QVERIFY(RestoreForm1());
    QCOMPARE(Form1->Memo2->Text(), ToQString(morvasti::WholeTextFromLines(morvasti::VerseText())));
    QCOMPARE(Form1->PageControl1->ActivePage(), Form1->TabSheet2);
}

void FindTest::nothingOfFindBeforeItsFirstUse()
{
    QVERIFY(!Form1->FindTool());
    QVERIFY(!Form1->findChild<FindWindow *>());
    QVERIFY(!Form1->findChild<HitListModel *>());
}

void FindTest::f3WithNoQueryOpensTheWindow()
{
    Form1->ListBox1->setFocus();
    Press(Form1->ListBox1, Qt::Key_F3);
    FindWindow *find = Form1->FindTool();
    QVERIFY(find);
    QVERIFY(WaitActive(find));
    QCOMPARE(find->windowTitle(), QStringLiteral("查找"));
    QCOMPARE(find->parentWidget(), Form1);
    QVERIFY(!find->isModal());
    QCOMPARE(QApplication::focusWidget(), find->Query);
    QVERIFY(find->Counter->text().isEmpty());
}

void FindTest::ctrlFOpensWithTheFieldFocused_data()
{
    QTest::addColumn<bool>("introduction");
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectLength");
    QTest::addColumn<QString>("prefilled");
    // Line 9 of the verse text begins with 黄芪; lines 8 to 9 are two lines.
    const QStringList verse = VerseLines();
    int line9 = 0;
    for (int i = 0; i < 9; ++i)
        line9 += int(verse[i].size()) + 2;
    QTest::newRow("verse page, part of a line") << false << line9 << 2 << "黄芪";
    QTest::newRow("verse page, two lines") << false << line9 - 4 << 6 << "上一次";
    QTest::newRow("verse page, nothing selected") << false << line9 << 0 << "上一次";
    QTest::newRow("introduction page, part of a line") << true << 0 << 4 << "";
}

void FindTest::ctrlFOpensWithTheFieldFocused()
{
    QFETCH(bool, introduction);
    QFETCH(int, selectFrom);
    QFETCH(int, selectLength);
    QFETCH(QString, prefilled);
    if (FindWindow *find = Form1->FindTool())
        find->Query->setText(QStringLiteral("上一次"));
    Form1->PageControl1->SetActivePage(introduction ? Form1->TabSheet1 : Form1->TabSheet2);
    TMemo *pane = introduction ? Form1->Memo1 : Form1->Memo2;
    pane->setFocus();
    pane->SetSelStart(selectFrom);
    pane->SetSelLength(selectLength);
    if (introduction)
        prefilled = pane->Text().mid(0, 4);
    Press(pane, Qt::Key_F, Qt::ControlModifier);
    FindWindow *find = Form1->FindTool();
    QVERIFY(find);
    QVERIFY(WaitActive(find));
    QCOMPARE(find->Pane(), pane);
    QCOMPARE(QApplication::focusWidget(), find->Query);
    QCOMPARE(find->Query->text(), prefilled);
    QCOMPARE(find->Query->selectedText(), prefilled);
}

void FindTest::hitsAreThoseOfTheText()
{
    const QString query = QStringLiteral("黄芪");
    const QList<Expected> expected = OccurrencesInLines(m_verse, query);
    QVERIFY(expected.size() > 3);
    FindWindow *find = OpenFindWith(query);
    QVERIFY(find);
    QCOMPARE(find->Hits()->Count(), int(expected.size()));
    QCOMPARE(find->Counter->text(), QStringLiteral("共 %1 处").arg(expected.size()));
    QCOMPARE(find->List->model()->rowCount(), int(expected.size()));
    TMemo *pane = Form1->Memo2;
    for (const int k : {0, 1, int(expected.size()) / 2, int(expected.size()) - 1}) {
        const Expected &e = expected[k];
        const QString row = find->List->model()->index(k, 0).data().toString();
        QVERIFY2(row.contains(e.category), qPrintable(row + QLatin1String(" / ") + e.category));
        // A hit in an entry line is that line; others name their entry.
        if (e.entryLine != e.line)
            QVERIFY2(row.contains(e.entry), qPrintable(row + QLatin1String(" / ") + e.entry));
        QVERIFY2(row.contains(query), qPrintable(row));
        const auto *hits = find->Hits();
        const QString shown = row.mid(hits->RowAt(k).markStart, hits->RowAt(k).markLength);
        QCOMPARE(shown, query);
        find->GoTo(k);
        QCOMPARE(pane->SelStart(), e.position);
        QCOMPARE(pane->SelLength(), int(query.size()));
        QCOMPARE(pane->textCursor().blockNumber(), e.line);
        QCOMPARE(find->Counter->text(), QStringLiteral("第 %1 处，共 %2 处").arg(k + 1).arg(expected.size()));
    }
}

void FindTest::nextPreviousAndWrap()
{
    const QString query = QStringLiteral("黄芪");
    const QList<Expected> expected = OccurrencesInLines(m_verse, query);
    const int n = int(expected.size());
    Form1->Memo2->SetSelStart(0);
    FindWindow *find = OpenFindWith(query);
    QVERIFY(find);
    TMemo *pane = Form1->Memo2;
    const auto at = [&](int k) {
        return pane->SelStart() == expected[k].position && pane->SelLength() == query.size() &&
               find->Counter->text() == QStringLiteral("第 %1 处，共 %2 处").arg(k + 1).arg(n);
    };
    Press(find->Query, Qt::Key_Return);
    QVERIFY(at(0));
    QVERIFY(find->Note->text().isEmpty());
    Press(find->Query, Qt::Key_Enter);
    QVERIFY(at(1));
    Press(find->Query, Qt::Key_Return, Qt::ShiftModifier);
    QVERIFY(at(0));
    Press(find->Query, Qt::Key_Return, Qt::ShiftModifier);
    QVERIFY(at(n - 1));
    QCOMPARE(find->Note->text(), QStringLiteral("已从结尾继续"));
    Press(find->Query, Qt::Key_F3);
    QVERIFY(at(0));
    QCOMPARE(find->Note->text(), QStringLiteral("已从开头继续"));
    Press(find->Query, Qt::Key_F3);
    QVERIFY(at(1));
    QVERIFY(find->Note->text().isEmpty());
    Press(find->Query, Qt::Key_F3, Qt::ShiftModifier);
    QVERIFY(at(0));
    QTest::mouseClick(find->Next, Qt::LeftButton);
    QVERIFY(at(1));
    QTest::mouseClick(find->Previous, Qt::LeftButton);
    QVERIFY(at(0));
    // The find window keeps the focus all along.
    QCOMPARE(QApplication::activeWindow(), find);

    // From a caret put elsewhere by the reader: the next hit after it.
    pane->SetSelStart(expected[2].position + 1);
    QCOMPARE(find->Counter->text(), QStringLiteral("共 %1 处").arg(n));
    Press(find->Query, Qt::Key_Return);
    QVERIFY(at(3));
}

void FindTest::hitIsMarkedWithoutFocus()
{
    const QString query = QStringLiteral("黄芪");
    FindWindow *find = OpenFindWith(query);
    QVERIFY(find);
    Press(find->Query, Qt::Key_Return);
    TMemo *pane = Form1->Memo2;
    QVERIFY(!pane->hasFocus());
    const QList<QTextEdit::ExtraSelection> marks = pane->extraSelections();
    QVERIFY(!marks.isEmpty());
    // The current hit has a mark of its own, different from the others'.
    int current = -1;
    for (int i = 0; i < marks.size(); ++i) {
        QCOMPARE(marks[i].cursor.selectedText(), query);
        if (pane->WholeTextPosition(marks[i].cursor.selectionStart()) == pane->SelStart())
            current = i;
    }
    QVERIFY(current >= 0);
    for (int i = 0; i < marks.size(); ++i)
        if (i != current)
            QVERIFY(marks[i].format.background() != marks[current].format.background());
    // Drawn: the pane's picture shows the strong mark's colour.
    const QImage shot = pane->viewport()->grab().toImage();
    const QColor strong = marks[current].format.background().color();
    bool seen = false;
    for (int y = 0; y < shot.height() && !seen; ++y)
        for (int x = 0; x < shot.width() && !seen; ++x)
            seen = QColor(shot.pixel(x, y)) == strong;
    QVERIFY2(seen, "the current hit's mark is not drawn");
}

void FindTest::listRowGoesToItsHit()
{
    const QString query = QStringLiteral("黄芪");
    const QList<Expected> expected = OccurrencesInLines(m_verse, query);
    FindWindow *find = OpenFindWith(query);
    QVERIFY(find);
    QListView *list = find->List;
    const QRect row4 = list->visualRect(list->model()->index(4, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row4.center());
    QCOMPARE(Form1->Memo2->SelStart(), expected[4].position);
    // Enter on a row of the list, reached with the arrow keys.
    list->setFocus();
    Press(list, Qt::Key_Down);
    Press(list, Qt::Key_Down);
    QCOMPARE(list->currentIndex().row(), 6);
    QCOMPARE(Form1->Memo2->SelStart(), expected[4].position);
    Press(list, Qt::Key_Return);
    QCOMPARE(Form1->Memo2->SelStart(), expected[6].position);
    QCOMPARE(find->Counter->text(), QStringLiteral("第 7 处，共 %1 处").arg(expected.size()));
}

void FindTest::notFoundInsideTheWindow()
{
    TMemo *pane = Form1->Memo2;
    pane->SetSelStart(300);
    pane->verticalScrollBar()->setValue(40);
    const int scroll = pane->verticalScrollBar()->value();
    FindWindow *find = nullptr;
    const QString box = TextOfModalBox([&] {
        find = OpenFindWith(QStringLiteral("逍遥散之外"));
        if (find) {
            Press(find->Query, Qt::Key_Return);
            Press(find->Query, Qt::Key_F3, Qt::ShiftModifier);
        }
    });
    QVERIFY(find);
    QVERIFY2(box.isEmpty(), qPrintable(box));
    QCOMPARE(find->Counter->text(), QStringLiteral("找不到"));
    QCOMPARE(find->Hits()->Count(), 0);
    QCOMPARE(pane->verticalScrollBar()->value(), scroll);
    QCOMPARE(pane->SelStart(), 300);
    QCOMPARE(pane->SelLength(), 0);
    QVERIFY(find->isVisible());
    // One character less is found: the counter follows the typing.
    Press(find->Query, Qt::Key_Backspace);
    Press(find->Query, Qt::Key_Backspace);
    QCOMPARE(find->Counter->text(), QStringLiteral("共 %1 处").arg(OccurrencesInLines(m_verse, QStringLiteral("逍遥散")).size()));
}

void FindTest::escClosesAndGivesThePaneBack()
{
    FindWindow *find = OpenFindWith(QStringLiteral("黄芪"));
    QVERIFY(find);
    Press(find->Query, Qt::Key_Return);
    const int selected = Form1->Memo2->SelStart();
    QVERIFY(!Form1->Memo2->extraSelections().isEmpty());
    Press(find->Query, Qt::Key_Escape);
    QVERIFY(!find->isVisible());
    QVERIFY(WaitActive(Form1));
    QCOMPARE(QApplication::focusWidget(), Form1->Memo2);
    QVERIFY(Form1->Memo2->extraSelections().isEmpty());
    QCOMPARE(Form1->Memo2->SelStart(), selected);
    QCOMPARE(Form1->Memo2->textCursor().selectedText(), QStringLiteral("黄芪"));
}

void FindTest::f3WithTheWindowClosed()
{
    const QList<Expected> expected = OccurrencesInLines(m_verse, QStringLiteral("黄芪"));
    FindWindow *find = OpenFindWith(QStringLiteral("黄芪"));
    QVERIFY(find);
    Press(find->Query, Qt::Key_Return);
    Press(find->Query, Qt::Key_Escape);
    QVERIFY(WaitActive(Form1));
    Form1->ListBox1->setFocus();
    Press(Form1->ListBox1, Qt::Key_F3);
    QVERIFY(!find->isVisible());
    QCOMPARE(Form1->Memo2->SelStart(), expected[1].position);
    QCOMPARE(QApplication::focusWidget(), Form1->Memo2);
    Press(Form1->Memo2, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(Form1->Memo2->SelStart(), expected[0].position);
    QVERIFY(!find->isVisible());
    // Past the first hit the window says that the search goes on from the end.
    Press(Form1->Memo2, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(Form1->Memo2->SelStart(), expected.last().position);
    QVERIFY(find->isVisible());
    QCOMPARE(find->Note->text(), QStringLiteral("已从结尾继续"));
}

void FindTest::entryLineOnTop()
{
    const QString query = QStringLiteral("黄芪");
    const QList<Expected> expected = OccurrencesInLines(m_verse, query);
    FindWindow *find = OpenFindWith(query);
    QVERIFY(find);
    TMemo *pane = Form1->Memo2;
    int checked = 0;
    for (int k = 0; k < expected.size(); ++k) {
        const Expected &e = expected[k];
        // Only where a pane's height of text follows the entry.
        if (e.entryLine < 0 || e.entryLine + 40 > m_verse.size())
            continue;
        pane->verticalScrollBar()->setValue(0);
        find->GoTo(k);
        QCOMPARE(TopVisibleLine(pane), e.entryLine);
        QVERIFY(TopLineShowsFromItsStart(pane));
        QCOMPARE(pane->SelStart(), e.position);
        ++checked;
    }
    QVERIFY(checked >= 5);
}

void FindTest::pageSwitchSearchesTheOtherPane()
{
    const QString query = QStringLiteral("之");
    const int inVerse = int(OccurrencesInLines(m_verse, query).size());
    const int inIntroduction = int(OccurrencesInLines(LinesOfUtf8(morvasti::IntroductionText()), query).size());
    QVERIFY(inVerse != inIntroduction && inIntroduction > 0);
    FindWindow *find = OpenFindWith(query);
    QVERIFY(find);
    QCOMPARE(find->Hits()->Count(), inVerse);
    Form1->PageControl1->SetActivePage(Form1->TabSheet1);
    QCOMPARE(find->Pane(), Form1->Memo1);
    QCOMPARE(find->Hits()->Count(), inIntroduction);
    QCOMPARE(find->Counter->text(), QStringLiteral("共 %1 处").arg(inIntroduction));
    QVERIFY(Form1->Memo2->extraSelections().isEmpty());
    Press(find->Query, Qt::Key_Return);
    QCOMPARE(Form1->Memo1->textCursor().selectedText(), query);
    QVERIFY(!Form1->Memo1->extraSelections().isEmpty());
    Form1->PageControl1->SetActivePage(Form1->TabSheet2);
    QCOMPARE(find->Hits()->Count(), inVerse);
    QVERIFY(Form1->Memo1->extraSelections().isEmpty());
}

void FindTest::editedTextGivesFreshHits()
{
    const QString query = QStringLiteral("黄芪");
    const int n = int(OccurrencesInLines(m_verse, query).size());
    FindWindow *find = OpenFindWith(query);
    QVERIFY(find);
    TMemo *pane = Form1->Memo2;
    find->GoTo(n - 1);
    // Typed into the pane while the window is open: a copy at the very start.
    QTextCursor start(pane->document());
    start.insertText(query);
    QCOMPARE(find->Hits()->Count(), n + 1);
    QCOMPARE(find->Hits()->Hit(0).start, 0);
    QVERIFY(find->Counter->text().endsWith(QStringLiteral("共 %1 处").arg(n + 1)));
    Press(find->Query, Qt::Key_Return);
    QCOMPARE(pane->textCursor().selectedText(), query);

    // The first heading deleted: the hits under it belong to no category now, and a row says
    // so by naming none.
    QTextCursor heading(pane->document()->findBlockByNumber(0));
    heading.select(QTextCursor::BlockUnderCursor);
    heading.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    heading.removeSelectedText();
    QVERIFY(!pane->document()->firstBlock().text().startsWith(QLatin1String(">>>>>>")));
    QCOMPARE(find->Hits()->Count(), n);
    QVERIFY(!find->List->model()->index(0, 0).data().toString().contains(QStringLiteral("补益之剂")));
    for (int k = 0; k < find->Hits()->Count(); ++k) {
        find->GoTo(k);
        QCOMPARE(pane->textCursor().selectedText(), query);
    }

    // The whole text replaced under the current hit: nothing stale is left.
    find->GoTo(n - 1);
    pane->SetLines({QStringLiteral("黄芪一味"), QStringLiteral("无他")});
    QCOMPARE(find->Hits()->Count(), 1);
    QCOMPARE(find->Counter->text(), QStringLiteral("共 1 处"));
    Press(find->Query, Qt::Key_Return);
    QCOMPARE(pane->SelStart(), 0);
    QCOMPARE(pane->textCursor().selectedText(), query);
}

// The window makes the pane's readings as soon as it is up: the first query typed in pinyin
// finds over kept readings, and an edit makes them again.
void FindTest::readingsKeptBeforeThePinyinQuery()
{
    FindWindow *find = OpenFindWith(QString());
    QVERIFY(find);
    TMemo *pane = Form1->Memo2;
    QTRY_VERIFY(find->Hits()->ReadingsKeptFor(pane->Text()));
    find->Query->setText(QStringLiteral("huangqi"));
    QCOMPARE(find->Hits()->QueryKind(), morvasti::PinyinQueryKind::Pinyin);
    QCOMPARE(find->Hits()->Count(), int(OccurrencesInLines(m_verse, QStringLiteral("黄芪")).size()));

    QTextCursor(pane->document()).insertText(QStringLiteral("黄芪"));
    QVERIFY(!find->Hits()->ReadingsKeptFor(QString()));
    QVERIFY(find->Hits()->ReadingsKeptFor(pane->Text()));
    QCOMPARE(find->Hits()->Count(), int(OccurrencesInLines(m_verse, QStringLiteral("黄芪")).size()) + 1);
}

// The pane's document reads the text once until the next edit, one that keeps the text's length
// included; what was read before stays as it was for whoever holds it.
void FindTest::paneTextIsReadOnceForEachEdit()
{
    TMemo *pane = Form1->Memo2;
    PaneDocument *document = PaneDocument::Of(pane);
    QCOMPARE(PaneDocument::Of(pane), document);
    const std::shared_ptr<const PaneText> before = document->Current();
    QCOMPARE(document->Current(), before);
    QCOMPARE(before->Text(), pane->Text());
    const int formulas = int(before->Entries().entries.size());
    QVERIFY(formulas > 0);

    // 黄芪 becomes 黄芩 in the first formula that holds it: the same length, another text.
    const int at = int(pane->Text().indexOf(QStringLiteral("黄芪")));
    QVERIFY(at > 0);
    QTextCursor cursor(pane->document());
    cursor.setPosition(pane->DocumentPosition(at + 1));
    cursor.setPosition(pane->DocumentPosition(at + 2), QTextCursor::KeepAnchor);
    cursor.insertText(QStringLiteral("芩"));
    const std::shared_ptr<const PaneText> after = document->Current();
    QVERIFY(after != before);
    QVERIFY(!document->IsCurrent(before.get()));
    QCOMPARE(after->Text(), pane->Text());
    QCOMPARE(after->Text().size(), before->Text().size());
    QCOMPARE(before->Text().mid(at, 2), QStringLiteral("黄芪"));
    QCOMPARE(after->Text().mid(at, 2), QStringLiteral("黄芩"));
    QCOMPARE(int(before->Entries().entries.size()), formulas);
    QCOMPARE(int(after->Entries().entries.size()), formulas);
    // Each pane its own revisions.
    QVERIFY(!document->IsCurrent(PaneDocument::Of(Form1->Memo1)->Current().get()));
}

void FindTest::queryWithLineEnd()
{
    // The end of one line and the start of the next, pasted with a line end between them.
    const int line = 9;
    const QString query = m_verse[line].right(2) + QLatin1Char('\n') + m_verse[line + 1].left(2);
    FindWindow *find = OpenFindWith(QString());
    QVERIFY(find);
    find->Query->setText(query);
    QCOMPARE(find->Hits()->Count(), 1);
    Press(find->Query, Qt::Key_Return);
    TMemo *pane = Form1->Memo2;
    QCOMPARE(pane->SelLength(), 6); // CR LF counts two
    QCOMPARE(pane->textCursor().selectedText(),
             m_verse[line].right(2) + QChar(QChar::ParagraphSeparator) + m_verse[line + 1].left(2));
}

void FindTest::longQuery()
{
    FindWindow *find = OpenFindWith(QString());
    QVERIFY(find);
    const QString query(100000, QChar(u'黄'));
    find->Query->setText(query);
    QCOMPARE(find->Counter->text(), QStringLiteral("找不到"));
    // The text now holds it once: found, and the list row shows a part of it.
    Form1->Memo2->SetLines({QStringLiteral("起"), query + QStringLiteral("止")});
    QCOMPARE(find->Hits()->Count(), 1);
    QVERIFY(find->List->model()->index(0, 0).data().toString().size() < 200);
    Press(find->Query, Qt::Key_Return);
    QCOMPARE(Form1->Memo2->SelStart(), 3);
    QCOMPARE(Form1->Memo2->SelLength(), 100000);
}

void FindTest::manyHitsInALargeText()
{
    // 500,000 lines of ten characters (12 MB with the line ends), a hit in each.
    const QString line = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
    QStringList lines;
    lines.reserve(500000);
    for (int i = 0; i < 500000; ++i)
        lines << line;
    Form1->Memo2->SetLines(lines);
    FindWindow *find = OpenFindWith(QStringLiteral("丁"));
    QVERIFY(find);
    QCOMPARE(find->Hits()->Count(), 500000);
    QCOMPARE(find->Counter->text(), QStringLiteral("共 500000 处"));
    QCOMPARE(find->List->model()->rowCount(), 500000);
    find->GoTo(499999);
    QCOMPARE(Form1->Memo2->SelStart(), 499999 * 12 + 3);
    QCOMPARE(find->Counter->text(), QStringLiteral("第 500000 处，共 500000 处"));
    // Only the hits around the part shown are marked.
    const int marks = int(Form1->Memo2->extraSelections().size());
    QVERIFY2(marks > 1 && marks <= 2000, qPrintable(QString::number(marks)));
    QVERIFY(!find->List->grab().isNull());
    Press(find->Query, Qt::Key_Return);
    QCOMPARE(Form1->Memo2->SelStart(), 3);
    QCOMPARE(find->Note->text(), QStringLiteral("已从开头继续"));
}

// 按药名 left ticked by a test would change the next one's find.
struct ByDrugOff
{
    ~ByDrugOff()
    {
        if (FindWindow *find = Form1->FindTool())
            find->ByDrug->setChecked(false);
    }
};

// The places where a verse line writes 芪, entry lines left out: each is 黄芪.
QList<int> QiPlaces(const QStringList &verse)
{
    static const QRegularExpression entryLine(QStringLiteral("^[0-9]+[．.]"));
    QList<int> out;
    int lineStart = 0;
    for (const QString &line : verse) {
        if (!line.startsWith(QLatin1String(">>>>>>")) && !entryLine.match(line).hasMatch())
            for (qsizetype at = line.indexOf(u'芪'); at >= 0; at = line.indexOf(u'芪', at + 1))
                out << lineStart + int(at);
        lineStart += int(line.size()) + 2;
    }
    return out;
}

// 黄芪 without 按药名 finds the two characters (9 places, two of them in entry lines); with it,
// every place where the verse names the drug, 芪 alone too (35), and pinyin finds the same.
void FindTest::findByDrug()
{
    ByDrugOff off;
    const QList<int> qi = QiPlaces(m_verse);
    QCOMPARE(qi.size(), 35);
    FindWindow *find = OpenFindWith(QStringLiteral("黄芪"));
    QVERIFY(find);
    QCOMPARE(find->Hits()->Count(), 9);
    QVERIFY(find->FormulaList->isHidden());
    // The accelerator ticks the box.
    Press(find->Query, Qt::Key_Y, Qt::AltModifier);
    QVERIFY(find->ByDrug->isChecked());
    QCOMPARE(find->Hits()->Count(), 35);
    QCOMPARE(find->Counter->text(), QStringLiteral("共 35 处"));
    QCOMPARE(find->List->model()->rowCount(), 35);
    for (int k = 0; k < 35; ++k) {
        const auto &hit = find->Hits()->Hit(k);
        QCOMPARE(hit.start + hit.length - 1, qi[k]);
    }
    // The hits go and are marked as a text find's.
    TMemo *pane = Form1->Memo2;
    pane->SetSelStart(0);
    Press(find->Query, Qt::Key_Return);
    QCOMPARE(pane->textCursor().selectedText(), QStringLiteral("芪")); // 升阳益胃参术芪
    QCOMPARE(pane->SelStart(), qi[0]);
    Press(find->Query, Qt::Key_Return);
    QCOMPARE(find->Counter->text(), QStringLiteral("第 2 处，共 35 处"));
    QCOMPARE(pane->textCursor().selectedText(), QStringLiteral("黄芪")); // 黄芪鳖甲地骨皮
    // Both marked in find's layer, the current one and the other.
    const auto marks = PaneDocument::Of(pane)->Marks(PaneDocument::Layer::Find);
    for (const int k : {0, 1})
        QVERIFY(std::any_of(marks.begin(), marks.end(), [&](const QTextEdit::ExtraSelection &m) {
            return pane->WholeTextPosition(m.cursor.selectionEnd()) == qi[k] + 1;
        }));
    for (const QString &pinyin : {QStringLiteral("huangqi"), QStringLiteral("huáng qí")}) {
        find->Query->setText(pinyin);
        QCOMPARE(find->Hits()->Count(), 35);
    }
    // Unticked: the text find again.
    find->Query->setText(QStringLiteral("黄芪"));
    find->ByDrug->click();
    QCOMPARE(find->Hits()->Count(), 9);
    QVERIFY(find->FormulaList->isHidden());
}

// Every formula holding the drug is listed with the place that names it, or its base's.
void FindTest::findByDrugFormulas()
{
    ByDrugOff off;
    FindWindow *find = OpenFindWith(QStringLiteral("黄芪"));
    QVERIFY(find);
    find->ByDrug->setChecked(true);
    QListWidget *formulas = find->FormulaList;
    QVERIFY(formulas->isVisible());
    const auto &layer = morvasti::CarriedDrugs();
    const int holding = int(layer.FormulasHolding(layer.DrugNamed(u"黄芪")).size());
    QCOMPARE(formulas->count(), holding);
    QCOMPARE(find->FormulaCaption->text(), QStringLiteral("含黄芪的方剂：共 %1 方").arg(holding));
    const auto rowOf = [&](const QString &start) {
        for (int k = 0; k < formulas->count(); ++k)
            if (formulas->item(k)->text().startsWith(start))
                return k;
        return -1;
    };
    const int own = rowOf(QStringLiteral("升阳益胃汤　"));
    const int inherited = rowOf(QStringLiteral("人参养营汤（承十全大补汤）　"));
    QVERIFY(own >= 0 && inherited >= 0);
    QVERIFY(formulas->item(own)->text().contains(QStringLiteral("参术芪")));
    TMemo *pane = Form1->Memo2;
    formulas->scrollToItem(formulas->item(inherited));
    QTest::mouseClick(formulas->viewport(), Qt::LeftButton, {}, formulas->visualItemRect(formulas->item(inherited)).center());
    QCOMPARE(pane->textCursor().block().text(), QStringLiteral("再加黄芪与肉桂　十全大补补方雄"));
    QCOMPARE(pane->textCursor().selectedText(), QStringLiteral("黄芪"));
    QVERIFY(find->Counter->text().startsWith(QStringLiteral("第 ")));
}

void FindTest::queryNamingNoDrug_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("no drug") << QStringLiteral("茶叶蛋");
    QTest::newRow("a formula's name") << QStringLiteral("四君子汤");
    QTest::newRow("10,000 characters") << QStringLiteral("芪").repeated(10000);
    QTest::newRow("10,000 letters") << QStringLiteral("huangqi").repeated(1429).left(10000);
    QTest::newRow("verse lines, 10,000 characters")
        << QStringLiteral("四君子汤中和义　参术茯苓甘草比\n").repeated(625);
}

// 没有这味药 in the counter, nothing marked, no formulas; pasted at length, the window
// answers and the event loop goes on.
void FindTest::queryNamingNoDrug()
{
    QFETCH(QString, query);
    ByDrugOff off;
    FindWindow *find = OpenFindWith(QStringLiteral("x"));
    QVERIFY(find);
    find->ByDrug->setChecked(true);
    find->Query->clear();
    QGuiApplication::clipboard()->setText(query);
    Press(find->Query, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(find->Query->text(), query);
    QCOMPARE(find->Counter->text(), QStringLiteral("没有这味药"));
    QCOMPARE(find->Hits()->Count(), 0);
    QVERIFY(find->FormulaList->isHidden());
    QVERIFY(PaneDocument::Of(Form1->Memo2)->Marks(PaneDocument::Layer::Find).isEmpty());
    bool answered = false;
    QTimer::singleShot(0, find, [&] { answered = true; });
    QTRY_VERIFY(answered);
    Press(find->Query, Qt::Key_Return);
    QVERIFY(find->isVisible());
    QCOMPARE(find->Counter->text(), QStringLiteral("没有这味药"));
}

// A changed line names no drug: its place is not found, never guessed, and the window says so.
void FindTest::findByDrugOnAnEditedLine()
{
    ByDrugOff off;
    FindWindow *find = OpenFindWith(QStringLiteral("黄芪"));
    QVERIFY(find);
    find->ByDrug->setChecked(true);
    QCOMPARE(find->Hits()->Count(), 35);
    QVERIFY(find->Note->text().isEmpty());
    TMemo *pane = Form1->Memo2;
    const int line = int(m_verse.indexOf(QStringLiteral("升阳益胃参术芪　黄连半夏草陈皮")));
    QTextCursor end(pane->document()->findBlockByNumber(line));
    end.movePosition(QTextCursor::EndOfBlock);
    end.deletePreviousChar();
    QCOMPARE(find->Hits()->Count(), 34);
    QCOMPARE(find->Note->text(), QStringLiteral("改动过的行不按药名查找"));
    QListWidget *formulas = find->FormulaList;
    QListWidgetItem *changed = nullptr;
    for (int k = 0; k < formulas->count(); ++k)
        if (formulas->item(k)->text().startsWith(QStringLiteral("升阳益胃汤　")))
            changed = formulas->item(k);
    QVERIFY(changed);
    QVERIFY(changed->text().contains(QStringLiteral("已改动")));
    const int selStart = pane->SelStart();
    formulas->scrollToItem(changed);
    QTest::mouseClick(formulas->viewport(), Qt::LeftButton, {}, formulas->visualItemRect(changed).center());
    QCOMPARE(pane->SelStart(), selStart);
    // Undone: the line is the verse's again.
    pane->document()->undo();
    QCOMPARE(find->Hits()->Count(), 35);
    QVERIFY(find->Note->text().isEmpty());
}

// 药名索引: every drug with its count of formulas, filtered as one types; choosing one finds it
// by drug.
void FindTest::drugIndexRunsTheFind()
{
    ByDrugOff off;
    FindWindow *find = OpenFindWith(QString());
    QVERIFY(find);
    QVERIFY(!find->DrugIndex());
    Press(find->Query, Qt::Key_I, Qt::AltModifier);
    DrugIndexWindow *index = find->DrugIndex();
    QVERIFY(index);
    QVERIFY(WaitActive(index));
    QCOMPARE(index->windowTitle(), QStringLiteral("药名索引"));
    QCOMPARE(QApplication::focusWidget(), index->Filter);
    const auto &layer = morvasti::CarriedDrugs();
    QCOMPARE(index->List->count(), int(layer.DrugCount()));
    QCOMPARE(index->Counter->text(), QStringLiteral("共 %1 味").arg(layer.DrugCount()));
    QVERIFY(!index->List->accessibleName().isEmpty() && !index->Filter->accessibleName().isEmpty());
    Type(index->Filter, QStringLiteral("huangq"));
    QVERIFY(index->List->count() >= 1);
    const int holding = int(layer.FormulasHolding(layer.DrugNamed(u"黄芪")).size());
    const auto rows = index->List->findItems(QStringLiteral("黄芪　huáng qí　%1 方").arg(holding), Qt::MatchExactly);
    QCOMPARE(rows.size(), 1);
    index->List->setCurrentItem(rows.front());
    Press(index->Filter, Qt::Key_Return);
    QVERIFY(index->isHidden());
    QCOMPARE(find->Query->text(), QStringLiteral("黄芪"));
    QVERIFY(find->ByDrug->isChecked());
    QCOMPARE(find->Hits()->Count(), 35);
    QCOMPARE(find->Counter->text(), QStringLiteral("第 1 处，共 35 处"));
    index->Open();
    index->Filter->setText(QStringLiteral("茶叶蛋"));
    QCOMPARE(index->List->count(), 0);
    QCOMPARE(index->Counter->text(), QStringLiteral("没有这味药"));
    index->close();
}

void FindTest::textSizeSteps_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("defined");
    QTest::newRow("Memo1") << "Memo1" << 16;
    QTest::newRow("Memo2") << "Memo2" << 16;
    QTest::newRow("ListBox1") << "ListBox1" << 19;
}

void FindTest::textSizeSteps()
{
    QFETCH(QString, control);
    QFETCH(int, defined);
    if (control == QLatin1String("Memo1"))
        Form1->PageControl1->SetActivePage(Form1->TabSheet1);
    auto *widget = Form1->findChild<QWidget *>(control);
    QVERIFY(widget);
    widget->setFocus();
    const auto pixels = [widget] { return widget->font().pixelSize(); };
    auto *list = qobject_cast<TListBox *>(widget);
    const auto rowHeight = [list] { return list->visualItemRect(list->item(0)).height(); };
    QCOMPARE(pixels(), defined);
    const QFont before = widget->font();

    Press(widget, Qt::Key_Equal, Qt::ControlModifier);
    const int up = pixels();
    QVERIFY(up > defined);
    Press(widget, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(pixels() > up);
    if (list)
        QVERIFY(rowHeight() > 25);
    for (int i = 0; i < 20; ++i)
        Press(widget, Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(pixels(), 48);
    if (list) {
        QVERIFY2(rowHeight() >= 48 + 8, qPrintable(QString::number(rowHeight())));
    }
    Press(widget, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(pixels(), defined);
    QCOMPARE(widget->font(), before);
    if (list)
        QCOMPARE(rowHeight(), 25);
    Press(widget, Qt::Key_Minus, Qt::ControlModifier);
    QVERIFY(pixels() < defined);
    for (int i = 0; i < 20; ++i)
        Press(widget, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(pixels(), 10);
    Press(widget, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(pixels(), defined);
}

void FindTest::ctrlWheelStepsTheSize()
{
    TMemo *pane = Form1->Memo2;
    const int scroll = pane->verticalScrollBar()->value();
    const auto wheel = [pane](int delta) {
        const QPoint at = pane->viewport()->rect().center();
        QWheelEvent event(at, pane->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pane->viewport(), &event);
    };
    wheel(120);
    QCOMPARE(pane->font().pixelSize(), 18);
    wheel(60);
    QCOMPARE(pane->font().pixelSize(), 18);
    wheel(60);
    QCOMPARE(pane->font().pixelSize(), 20);
    wheel(-240);
    QCOMPARE(pane->font().pixelSize(), 16);
    QCOMPARE(pane->verticalScrollBar()->value(), scroll);
    TListBox *list = Form1->ListBox1;
    const QPoint at = list->viewport()->rect().center();
    QWheelEvent event(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &event);
    QCOMPARE(list->font().pixelSize(), 18);
}

void FindTest::jumpsPutTheirLineOnTopAtTheLargestSize()
{
    TMemo *pane = Form1->Memo2;
    TListBox *list = Form1->ListBox1;
    for (QWidget *w : {static_cast<QWidget *>(pane), static_cast<QWidget *>(list)})
        for (int i = 0; i < 20; ++i)
            ChangeTextSize(w, 1);
    QCOMPARE(pane->font().pixelSize(), 48);
    const QList<int> headings = HeadingLines(m_verse);
    for (const int row : {0, 10, 19}) {
        ClickCategory(row);
        QCOMPARE(TopVisibleLine(pane), headings[row]);
        QVERIFY(TopLineShowsFromItsStart(pane));
        QCOMPARE(pane->textCursor().selectedText(), list->item(row)->text());
        // At this size a heading takes more than one screen line.
        QVERIFY(pane->document()->findBlockByNumber(headings[row]).layout()->lineCount() > 1);
    }

    // A find jump: the formula entry on top while the hit shows below it, else the hit's line.
    const QString query = QStringLiteral("黄芪");
    const QList<Expected> near = OccurrencesInLines(m_verse, query);
    FindWindow *find = OpenFindWith(query);
    QVERIFY(find);
    find->GoTo(1);
    QCOMPARE(near[1].entryLine, near[1].line - 1);
    QCOMPARE(TopVisibleLine(pane), near[1].entryLine);
    QVERIFY(TopLineShowsFromItsStart(pane));
    // The longest entry of the text: its last verse line is many screens below its entry line.
    const QString far = m_verse[1027 + 13].left(4);
    find->Query->setText(far);
    const QList<Expected> hits = OccurrencesInLines(m_verse, far);
    int k = 0;
    while (k < hits.size() && hits[k].line != 1027 + 13)
        ++k;
    QVERIFY(k < hits.size());
    QVERIFY(hits[k].entryLine == 1027);
    find->GoTo(k);
    QCOMPARE(TopVisibleLine(pane), hits[k].line);
    QVERIFY(TopLineShowsFromItsStart(pane));
    QCOMPARE(pane->SelStart(), hits[k].position);
}

MORVASTI_WINDOW_TEST_MAIN(FindTest)

#include "FindTest.moc"

// A handler of the window that throws (here the question which pane the page shows, asked when
// the page changes): the reader is told in a message box, and the window goes on working.
void FindTest::throwingHandlerIsReported()
{
    bool fault = false;
    FindWindow find(Form1, Form1->PageControl1, [&fault]() -> TMemo * {
        if (fault)
            throw std::runtime_error("pane fault");
        return Form1->PageControl1->ActivePage() == Form1->TabSheet1 ? Form1->Memo1 : Form1->Memo2;
    });
    find.Open();
    QVERIFY(WaitActive(&find));
    fault = true;
    QCOMPARE(TextOfModalBox([] { Form1->PageControl1->SetActivePage(Form1->TabSheet1); }),
             QStringLiteral("pane fault"));
    QCOMPARE(Form1->PageControl1->ActivePage(), Form1->TabSheet1);
    // The pane it had stays its pane: the verse's hits.
    fault = false;
    find.Query->setText(QStringLiteral("黄芪"));
    QCOMPARE(find.Pane(), Form1->Memo2);
    QCOMPARE(find.Hits()->Count(), int(OccurrencesInLines(m_verse, QStringLiteral("黄芪")).size()));
    Form1->PageControl1->SetActivePage(Form1->TabSheet2);
    QCOMPARE(find.Pane(), Form1->Memo2);
}
