// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// 组成 and 类方比较, driven through the real windows on Qt's offscreen platform. The
// compositions expected are written here as 方剂学 gives them; the places a drug is named are
// read from the reviewed mentions file by the test itself.
#include "WindowTestMain.h"

#include "ComparisonWindow.h"
#include "CompositionWindow.h"
#include "FindWindow.h"
#include "PaneDocument.h"

#include "Core.h"
#include "DrugTexts.h"

#include <QListWidget>
#include <QRegularExpression>
#include <QTextBlock>

using namespace platform;

namespace {

TMemo *Verse()
{
    return Form1->Memo2;
}

// The line of the verse pane that is exactly text.
int LineOf(const QString &text)
{
    for (QTextBlock b = Verse()->document()->firstBlock(); b.isValid(); b = b.next())
        if (b.text() == text)
            return b.blockNumber();
    return -1;
}

void PutCaretOn(int line, int column = 0)
{
    QTextCursor at(Verse()->document()->findBlockByNumber(line));
    at.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    Verse()->setTextCursor(at);
}

CompositionWindow *OpenOn(const QString &line)
{
    const int at = LineOf(line);
    if (at < 0)
        return nullptr;
    PutCaretOn(at);
    Verse()->setFocus();
    QTest::keyClick(Verse(), Qt::Key_D, Qt::ControlModifier);
    CompositionWindow *window = Form1->CompositionTool();
    if (!window || !QTest::qWaitForWindowExposed(window))
        return nullptr;
    return window;
}

// The drugs the window lists, by the full name that begins each row.
QStringList Listed(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text().section(QStringLiteral("　"), 0, 0);
    return out;
}

QStringList Sorted(QStringList names)
{
    names.sort();
    return names;
}

// Where the reviewed mentions file says the verse names a drug: whole-text positions of the
// carried text (each line ends with CR LF), with the length written.
QList<QPair<int, int>> PlacesInFile(const QString &drug)
{
    const QStringList verse = LinesOfUtf8(morvasti::VerseText());
    const QStringList mentions = LinesOfUtf8(morvasti::VerseDrugsText());
    static const QRegularExpression item(QStringLiteral("^(\\d+):(\\d+)=(.+)$"));
    QList<QPair<int, int>> out;
    int lineStart = 0;
    for (int i = 0; i < verse.size(); ++i) {
        for (const QString &written : mentions.value(i).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const auto m = item.match(written);
            if (m.hasMatch() && m.captured(3) == drug)
                out << qMakePair(lineStart + m.captured(1).toInt(), m.captured(2).toInt());
        }
        lineStart += int(verse[i].size()) + 2;
    }
    return out;
}

QList<QPair<int, int>> MarkedPlaces(PaneDocument::Layer layer)
{
    QList<QPair<int, int>> out;
    for (const QTextEdit::ExtraSelection &mark : PaneDocument::Of(Verse())->Marks(layer)) {
        const int start = Verse()->WholeTextPosition(mark.cursor.selectionStart());
        out << qMakePair(start, Verse()->WholeTextPosition(mark.cursor.selectionEnd()) - start);
    }
    return out;
}

bool IsShown(int wholeTextPosition)
{
    QTextCursor at(Verse()->document());
    at.setPosition(Verse()->DocumentPosition(wholeTextPosition));
    const QRect caret = Verse()->cursorRect(at);
    return caret.top() >= 0 && caret.bottom() < Verse()->viewport()->height();
}

} // namespace

class CompositionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nothingBeforeItsFirstUse();
    void tenFullTonicsListsItsDrugsWithReadings();
    void formulaOfTheCaretsLine_data();
    void formulaOfTheCaretsLine();
    void followsTheCaretAndThePage();
    void drugMarksEveryPlaceBesideFindsMarks();
    void enterMarksTheDrugOfTheRow();
    void editedTextIsSaidPlainly_data();
    void editedTextIsSaidPlainly();
    void comparisonFromTheWindow();
    void comparisonGroups_data();
    void comparisonGroups();
    void cleanup();
};

void CompositionTest::initTestCase()
{
    QVERIFY(Form1);
    QVERIFY(ShowActiveForm1());
}

void CompositionTest::cleanup()
{
    QVERIFY(RestoreForm1());
    QCOMPARE(Verse()->Text(), ToQString(morvasti::WholeTextFromLines(morvasti::VerseText())));
}

void CompositionTest::nothingBeforeItsFirstUse()
{
    QVERIFY(!Form1->CompositionTool());
    QVERIFY(!Form1->findChild<CompositionWindow *>());
    // The panes' menus offer it beside 查找, with its key; the list's does not.
    for (TMemo *pane : {Form1->Memo1, Form1->Memo2}) {
        QMenu menu;
        Form1->AddReaderEntries(&menu, pane);
        QStringList texts;
        for (const QAction *a : menu.actions())
            texts << a->text().section(QLatin1Char('\t'), 0, 0);
        QCOMPARE(texts.indexOf(QStringLiteral("组成…")), texts.indexOf(QStringLiteral("查找…")) + 1);
    }
    QMenu listMenu;
    Form1->AddReaderEntries(&listMenu, Form1->ListBox1);
    for (const QAction *a : listMenu.actions())
        QVERIFY(!a->text().startsWith(QStringLiteral("组成")));
    QVERIFY(!Form1->CompositionTool());
}

// 十全大补汤 (方剂学): 人参 肉桂 川芎 熟地黄 茯苓 白术 甘草 黄芪 当归 白芍; the verse makes it
// of 八珍汤 (四物汤 with 四君子汤) with 黄芪 and 肉桂, and names no drug at decocting for it.
void CompositionTest::tenFullTonicsListsItsDrugsWithReadings()
{
    CompositionWindow *window = OpenOn(QStringLiteral("再加黄芪与肉桂　十全大补补方雄"));
    QVERIFY(window);
    QVERIFY(WaitActive(window));
    QCOMPARE(window->Title->text(), QStringLiteral("十全大补汤"));
    const QStringList expected{QStringLiteral("人参"), QStringLiteral("肉桂"), QStringLiteral("川芎"),
                               QStringLiteral("熟地黄"), QStringLiteral("茯苓"), QStringLiteral("白术"),
                               QStringLiteral("甘草"), QStringLiteral("黄芪"), QStringLiteral("当归"),
                               QStringLiteral("白芍")};
    const QStringList listed = Listed(window->Drugs);
    QCOMPARE(Sorted(listed), Sorted(expected));
    // The verse's order: 四物 first, then 四君, then the two added.
    QCOMPARE(listed.mid(0, 4), (QStringList{QStringLiteral("熟地黄"), QStringLiteral("白芍"),
                                           QStringLiteral("当归"), QStringLiteral("川芎")}));
    QCOMPARE(listed.mid(8), (QStringList{QStringLiteral("黄芪"), QStringLiteral("肉桂")}));
    // Each row carries the drug's reading, as the readings of the program give it.
    const struct
    {
        QString drug, reading;
    } readings[] = {{QStringLiteral("黄芪"), QStringLiteral("huáng qí")},
                    {QStringLiteral("熟地黄"), QStringLiteral("shú dì huáng")},
                    {QStringLiteral("白术"), QStringLiteral("bái zhú")},
                    {QStringLiteral("人参"), QStringLiteral("rén shēn")}};
    for (const auto &r : readings) {
        const QList<QListWidgetItem *> rows = window->Drugs->findItems(r.drug + QStringLiteral("　"), Qt::MatchStartsWith);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0]->text(), r.drug + QStringLiteral("　") + r.reading);
    }
    QCOMPARE(window->Derivation->text(), QStringLiteral("十全大补汤 = 八珍汤 + 黄芪 肉桂"));
    for (const QString &derived : {QStringLiteral("胃风汤"), QStringLiteral("人参养营汤"), QStringLiteral("十四味建中汤")})
        QVERIFY2(window->Derived->text().contains(derived), qPrintable(window->Derived->text()));
    QVERIFY(window->DecoctingNote->text().isEmpty());

    // 人参养营汤 takes 姜枣 at decocting: marked, and the mark said.
    PutCaretOn(LineOf(QStringLiteral("人参养营即十全　除却川芎五味联")));
    QCOMPARE(window->Title->text(), QStringLiteral("人参养营汤"));
    QVERIFY(window->DecoctingNote->text().startsWith(QStringLiteral("煎加：")));
    const QList<QListWidgetItem *> ginger = window->Drugs->findItems(QStringLiteral("生姜　"), Qt::MatchStartsWith);
    QCOMPARE(ginger.size(), 1);
    QVERIFY(ginger[0]->text().endsWith(QStringLiteral("（煎加）")));
    QVERIFY(!window->Drugs->findItems(QStringLiteral("当归　"), Qt::MatchStartsWith)[0]->text().contains(QStringLiteral("煎加")));
}

void CompositionTest::formulaOfTheCaretsLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("derivation");
    QTest::newRow("the entry line") << QStringLiteral("1．四君子汤") << QStringLiteral("四君子汤")
                                    << QStringLiteral("本方不由他方加减而成");
    QTest::newRow("named in the line") << QStringLiteral("益以夏陈名六君　祛痰补气阳虚饵")
                                       << QStringLiteral("六君子汤") << QStringLiteral("六君子汤 = 四君子汤 + 半夏 陈皮");
    QTest::newRow("taken out") << QStringLiteral("除却半夏名异功　或加香砂胃寒使") << QStringLiteral("异功散")
                               << QStringLiteral("异功散 = 六君子汤 − 半夏");
    QTest::newRow("by its change only") << QStringLiteral("增入黄芪名亦尔　表虚身痛效无过")
                                        << QStringLiteral("黄芪建中汤") << QStringLiteral("黄芪建中汤 = 小建中汤 + 黄芪");
    QTest::newRow("taken out and added") << QStringLiteral("十全除却芪地草　加粟煎之名胃风") << QStringLiteral("胃风汤")
                                         << QStringLiteral("胃风汤 = 十全大补汤 − 黄芪 熟地黄 甘草 + 粟米");
}

// A derived formula's base and its changes, for the formula that the caret's line names; the
// others of the entry a choice away.
void CompositionTest::formulaOfTheCaretsLine()
{
    QFETCH(QString, line);
    QFETCH(QString, formula);
    QFETCH(QString, derivation);
    CompositionWindow *window = OpenOn(line);
    QVERIFY(window);
    QCOMPARE(window->Title->text(), formula);
    QCOMPARE(window->Derivation->text(), derivation);
    QCOMPARE(window->FormulaChoice->currentText(), formula);
    if (formula == QStringLiteral("四君子汤")) {
        QVERIFY(window->Derived->text().contains(QStringLiteral("六君子汤")));
        QCOMPARE(window->FormulaChoice->count(), 4);
        window->FormulaChoice->setCurrentIndex(window->FormulaChoice->findText(QStringLiteral("香砂六君子汤")));
        QCOMPARE(window->Title->text(), QStringLiteral("香砂六君子汤"));
        QCOMPARE(window->Derivation->text(), QStringLiteral("香砂六君子汤 = 六君子汤 + 木香 砂仁"));
    }
}

void CompositionTest::followsTheCaretAndThePage()
{
    CompositionWindow *window = OpenOn(QStringLiteral("四君子汤中和义　参术茯苓甘草比"));
    QVERIFY(window);
    QCOMPARE(window->Title->text(), QStringLiteral("四君子汤"));
    QCOMPARE(Listed(window->Drugs), (QStringList{QStringLiteral("人参"), QStringLiteral("白术"),
                                                QStringLiteral("茯苓"), QStringLiteral("甘草")}));
    // 麻黄汤 (方剂学): 麻黄 桂枝 苦杏仁 甘草.
    const int ephedra = LineOf(QStringLiteral("1．麻黄汤"));
    QVERIFY(ephedra > 0);
    QTest::keyClick(Verse(), Qt::Key_Down); // the keyboard moves the caret too
    PutCaretOn(ephedra + 1, 3);
    QCOMPARE(window->Title->text(), QStringLiteral("麻黄汤"));
    QCOMPARE(Sorted(Listed(window->Drugs)), Sorted({QStringLiteral("麻黄"), QStringLiteral("桂枝"),
                                                   QStringLiteral("苦杏仁"), QStringLiteral("甘草")}));
    // A heading, an empty line: no formula, said in a plain word.
    PutCaretOn(0);
    QCOMPARE(window->Note->text(), QStringLiteral("光标不在方歌中"));
    QCOMPARE(window->Drugs->count(), 0);
    QVERIFY(!window->CompareButton->isEnabled());
    PutCaretOn(ephedra + 1);
    QCOMPARE(window->Title->text(), QStringLiteral("麻黄汤"));
    // The introduction's page shown: the verse's caret is not where the reader is.
    Form1->PageControl1->SetActivePage(Form1->TabSheet1);
    QCOMPARE(window->Note->text(), QStringLiteral("光标不在方歌中"));
    QCOMPARE(window->Drugs->count(), 0);
    Form1->PageControl1->SetActivePage(Form1->TabSheet2);
    QCOMPARE(window->Title->text(), QStringLiteral("麻黄汤"));
}

// A click on 黄芪 marks every place the verse names it (芪 of 参术芪 too) in a layer of its
// own: find's marks stay, and the caret stays where it was; the first place in the formula's
// entry is scrolled into view. Another formula or closing the window takes the marks away.
void CompositionTest::drugMarksEveryPlaceBesideFindsMarks()
{
    Form1->OpenFind();
    FindWindow *find = Form1->FindTool();
    find->Query->setText(QStringLiteral("肉桂"));
    find->Step(false);
    QVERIFY(!MarkedPlaces(PaneDocument::Layer::Find).isEmpty());

    CompositionWindow *window = OpenOn(QStringLiteral("再加黄芪与肉桂　十全大补补方雄"));
    QVERIFY(window);
    Verse()->verticalScrollBar()->setValue(Verse()->verticalScrollBar()->maximum());
    const int caret = Verse()->SelStart();
    const QList<QListWidgetItem *> row = window->Drugs->findItems(QStringLiteral("黄芪　"), Qt::MatchStartsWith);
    QCOMPARE(row.size(), 1);
    QTest::mouseClick(window->Drugs->viewport(), Qt::LeftButton, {}, window->Drugs->visualItemRect(row[0]).center());

    const QList<QPair<int, int>> expected = PlacesInFile(QStringLiteral("黄芪"));
    QVERIFY(expected.size() > 10);
    QCOMPARE(MarkedPlaces(PaneDocument::Layer::Composition), expected);
    const QString whole = Verse()->Text();
    QStringList written;
    for (const auto &[start, length] : expected)
        written << whole.mid(start, length);
    QVERIFY(written.contains(QStringLiteral("芪")));
    QVERIFY(written.contains(QStringLiteral("黄芪")));
    QVERIFY(whole.mid(expected[0].first - 6, 7) == QStringLiteral("升阳益胃参术芪"));
    // Find's layer keeps its marks (those around the part shown), and the pane draws both.
    const QList<QPair<int, int>> findNow = MarkedPlaces(PaneDocument::Layer::Find);
    QVERIFY(!findNow.isEmpty());
    QCOMPARE(Verse()->extraSelections().size(), expected.size() + findNow.size());
    QCOMPARE(Verse()->SelStart(), caret);
    const int inEntry = whole.indexOf(QStringLiteral("再加黄芪")) + 2;
    QVERIFY(expected.contains(qMakePair(inEntry, 2)));
    QVERIFY(IsShown(inEntry));
    QVERIFY(window->Note->text().startsWith(QStringLiteral("黄芪：原文中 %1 处").arg(expected.size())));

    PutCaretOn(LineOf(QStringLiteral("1．麻黄汤")));
    QVERIFY(MarkedPlaces(PaneDocument::Layer::Composition).isEmpty());
    window->MarkDrug(0);
    QVERIFY(!MarkedPlaces(PaneDocument::Layer::Composition).isEmpty());
    window->close();
    QVERIFY(MarkedPlaces(PaneDocument::Layer::Composition).isEmpty());
}

// The keyboard alone: Ctrl+D, the arrows in the list, Enter.
void CompositionTest::enterMarksTheDrugOfTheRow()
{
    CompositionWindow *window = OpenOn(QStringLiteral("四君子汤中和义　参术茯苓甘草比"));
    QVERIFY(window);
    QVERIFY(WaitActive(window));
    QCOMPARE(QApplication::focusWidget(), window->Drugs);
    QTest::keyClick(window->Drugs, Qt::Key_Down);
    QTest::keyClick(window->Drugs, Qt::Key_Return);
    QCOMPARE(MarkedPlaces(PaneDocument::Layer::Composition), PlacesInFile(QStringLiteral("白术")));
    QTest::keyClick(window->Drugs, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    QVERIFY(WaitActive(Form1));
    QVERIFY(Verse()->hasFocus());
}

void CompositionTest::editedTextIsSaidPlainly_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("composition");
    QTest::newRow("a character typed into the line") << QStringLiteral("type") << QStringLiteral("光标所在的一行已改动") << true;
    QTest::newRow("the formula's line deleted") << QStringLiteral("entry") << QStringLiteral("已改动") << false;
    QTest::newRow("the category's heading deleted") << QStringLiteral("heading") << QStringLiteral("不在任何一方之下") << false;
}

// An edited text: the window says what it cannot know, never guesses a drug on a changed line,
// and does not fail.
void CompositionTest::editedTextIsSaidPlainly()
{
    QFETCH(QString, edit);
    QFETCH(QString, said);
    QFETCH(bool, composition);
    CompositionWindow *window = OpenOn(QStringLiteral("益以夏陈名六君　祛痰补气阳虚饵"));
    QVERIFY(window);
    QCOMPARE(window->Title->text(), QStringLiteral("六君子汤"));
    const int line = LineOf(QStringLiteral("益以夏陈名六君　祛痰补气阳虚饵"));
    QTextCursor at(Verse()->document()->findBlockByNumber(line));
    if (edit == QStringLiteral("type")) {
        at.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
        Verse()->setTextCursor(at);
        QTest::keyClick(Verse(), Qt::Key_X);
    } else {
        QTextCursor gone(Verse()->document()->findBlockByNumber(edit == QStringLiteral("entry") ? line - 2 : 0));
        gone.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        gone.removeSelectedText();
        PutCaretOn(edit == QStringLiteral("entry") ? line - 1 : line - 1, 1);
    }
    QVERIFY2(window->Note->text().contains(said), qPrintable(window->Note->text()));
    QCOMPARE(window->Drugs->count() > 0, composition);
    if (composition) {
        // The entry's own formula, as the verse carried it; its drugs marked where the lines
        // are unchanged, and never on the changed one.
        QCOMPARE(window->Title->text(), QStringLiteral("四君子汤"));
        window->MarkDrug(0);
        const int changedFrom = Verse()->WholeTextPosition(Verse()->document()->findBlockByNumber(line).position());
        const int changedTo = changedFrom + Verse()->document()->findBlockByNumber(line).length();
        const QList<QPair<int, int>> marks = MarkedPlaces(PaneDocument::Layer::Composition);
        QVERIFY(!marks.isEmpty());
        for (const auto &[start, length] : marks)
            QVERIFY(start + length <= changedFrom || start >= changedTo);
        QVERIFY(window->Note->text().contains(said));
    }
}

// 类方比较… from the window, with the formula at the caret as the first; the second chosen by
// its initials typed into its box.
void CompositionTest::comparisonFromTheWindow()
{
    CompositionWindow *window = OpenOn(QStringLiteral("1．麻黄汤"));
    QVERIFY(window);
    QTest::mouseClick(window->CompareButton, Qt::LeftButton);
    ComparisonWindow *compare = window->Comparison();
    QVERIFY(compare);
    QVERIFY(QTest::qWaitForWindowExposed(compare));
    QVERIFY(WaitActive(compare));
    QCOMPARE(QApplication::focusWidget(), compare->SecondQuery);
    QCOMPARE(compare->FirstList->currentItem()->text(), QStringLiteral("麻黄汤"));
    QTest::keyClicks(compare->SecondQuery, QStringLiteral("gzt"));
    QCOMPARE(compare->SecondList->currentItem()->text(), QStringLiteral("桂枝汤"));
    // 麻黄汤 and 桂枝汤 (方剂学): both 桂枝 甘草; 麻黄 杏仁 only in the first; 芍药 生姜 大枣
    // only in the second.
    QCOMPARE(Sorted(Listed(compare->Both)), Sorted({QStringLiteral("桂枝"), QStringLiteral("甘草")}));
    QCOMPARE(Sorted(Listed(compare->OnlyFirst)), Sorted({QStringLiteral("麻黄"), QStringLiteral("苦杏仁")}));
    QCOMPARE(Sorted(Listed(compare->OnlySecond)),
             Sorted({QStringLiteral("白芍"), QStringLiteral("生姜"), QStringLiteral("大枣")}));
    QCOMPARE(compare->OnlyFirstCaption->text(), QStringLiteral("仅麻黄汤有 2 味："));
    QCOMPARE(compare->OnlySecondCaption->text(), QStringLiteral("仅桂枝汤有 3 味："));
    // Down in the box moves in its list, and the groups follow.
    const morvasti::FormulaId before = compare->Second();
    QTest::keyClick(compare->SecondQuery, Qt::Key_Backspace);
    QTest::keyClick(compare->SecondQuery, Qt::Key_Down);
    QVERIFY(compare->Second() != before);
    QVERIFY(compare->OnlySecondCaption->text().startsWith(QStringLiteral("仅") +
                                                          compare->SecondList->currentItem()->text()));
}

void CompositionTest::comparisonGroups_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QStringList>("both");
    QTest::addColumn<QStringList>("onlyFirst");
    QTest::addColumn<QStringList>("onlySecond");
    const auto names = [](const char16_t *text) {
        return QString::fromUtf16(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    };
    QTest::newRow("四君子汤 六君子汤") << QStringLiteral("四君子汤") << QStringLiteral("六君子汤")
                                   << names(u"人参 白术 茯苓 甘草") << QStringList() << names(u"半夏 陈皮");
    QTest::newRow("小柴胡汤 大柴胡汤") << QStringLiteral("小柴胡汤") << QStringLiteral("大柴胡汤")
                                   << names(u"柴胡 半夏 黄芩 生姜 大枣") << names(u"人参 甘草")
                                   << names(u"大黄 枳实 白芍");
    QTest::newRow("a pinyin name typed") << QStringLiteral("xiaochaihutang") << QStringLiteral("da chai hu tang")
                                         << names(u"柴胡 半夏 黄芩 生姜 大枣") << names(u"人参 甘草")
                                         << names(u"大黄 枳实 白芍");
}

void CompositionTest::comparisonGroups()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QStringList, both);
    QFETCH(QStringList, onlyFirst);
    QFETCH(QStringList, onlySecond);
    ComparisonWindow compare(Form1);
    compare.Open(morvasti::kNoFormula);
    compare.FirstQuery->setText(first);
    compare.SecondQuery->setText(second);
    QVERIFY(compare.First() != morvasti::kNoFormula && compare.Second() != morvasti::kNoFormula);
    QCOMPARE(Sorted(Listed(compare.Both)), Sorted(both));
    QCOMPARE(Sorted(Listed(compare.OnlyFirst)), Sorted(onlyFirst));
    QCOMPARE(Sorted(Listed(compare.OnlySecond)), Sorted(onlySecond));
}

MORVASTI_WINDOW_TEST_MAIN(CompositionTest)

#include "CompositionTest.moc"
