// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// The recitation window, driven through the real window on Qt's offscreen platform: Ctrl+R,
// the four ways to recite with answers typed or chosen, a missed item coming back, the summary,
// the export read back, and what bad input gets. Expected verses are read here from the pane's
// lines, not from the core's reader.
#include "WindowTestMain.h"

#include "CardsExport.h"
#include "CardsFile.h"
#include "RecitationMarks.h"
#include "RecitationControls.h"
#include "RecitationWindow.h"

#include "Core.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QAccessible>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTreeView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <functional>

using namespace platform;

namespace {

// An entry as the pane's lines show it: its entry line, its verse lines.
struct Formula
{
    QString category;
    QString section; // "", "增辑", or the appendix line
    QString name;
    int line = -1;
    QStringList verse;
};

QList<Formula> FormulasOfLines(const QStringList &lines)
{
    static const QRegularExpression entryLine(QStringLiteral("^[0-9]+[．.](.+)$"));
    QList<Formula> out;
    QString category, section;
    bool open = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.startsWith(QLatin1String(">>>>>>"))) {
            category = line.mid(line.indexOf(QStringLiteral("、")) + 1);
            section.clear();
            open = false;
        } else if (line == QStringLiteral("增辑") || line.startsWith(QStringLiteral("附："))) {
            section = line;
            open = false;
        } else if (const auto m = entryLine.match(line); m.hasMatch()) {
            out << Formula{category, section, m.captured(1), i, {}};
            open = true;
        } else if (open && !line.isEmpty()) {
            out.last().verse << line;
        }
    }
    return out;
}

QStringList VerseLines()
{
    return LinesOfUtf8(morvasti::VerseText());
}

Formula FormulaNamed(const QString &name)
{
    for (const Formula &f : FormulasOfLines(VerseLines()))
        if (f.name == name)
            return f;
    return {};
}

// The verse's characters with the halves' space taken out.
QString Characters(const QStringList &verse)
{
    return verse.join(QString()).remove(QChar(0x3000));
}

// Runs action, which may ask a question in a modal box, and answers it with the button whose
// text is choice. The buttons the box offered; none when nothing was asked.
QStringList AnswerQuestion(const std::function<void()> &action, const QString &choice)
{
    QStringList buttons;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !buttons.isEmpty())
            return;
        QAbstractButton *chosen = nullptr;
        for (QAbstractButton *button : box->buttons()) {
            buttons << button->text();
            if (button->text() == choice)
                chosen = button;
        }
        if (chosen)
            chosen->click();
        else
            box->reject();
    });
    poll.start();
    action();
    return buttons;
}

// The section as a card names it: "增辑", or the appendix's line with "附：" as "附".
QString CardSectionOf(const QString &section)
{
    return section.startsWith(QStringLiteral("附：")) ? QStringLiteral("附") + section.mid(2) : section;
}

// Where a line of the verse starts in the pane's whole text.
int LineStart(const QStringList &verse, int line)
{
    int position = 0;
    for (int i = 0; i < line; ++i)
        position += int(verse[i].size()) + 2;
    return position;
}

} // namespace

class RecitationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nothingOfRecitationBeforeItsFirstUse();
    void ctrlROpensTheWindowBesideTheMainWindow();
    void writeMarksEveryCharacter_data();
    void writeMarksEveryCharacter();
    void revealHalfByHalf();
    void nextHalf_data();
    void nextHalf();
    void nameFromFour_data();
    void nameFromFour();
    void missedItemComesBackAndTheSummaryOpensIt();
    void missedScopeHoldsWhatWasMissed();
    void exportReadBack();
    void badAnswersLoseNothing_data();
    void badAnswersLoseNothing();
    void editedPaneKeepsTheRun();
    void noEntryLeft();
    void textSizeKeys();
    void contextMenuEntries_data();
    void contextMenuEntries();
    void missingCharacterDrawnInPlace_data();
    void missingCharacterDrawnInPlace();
    void escapeThenCtrlRKeepsTheItemInHand();
    void formulaFollowsTheCaret();
    void enterDoesWhatTheFocusedControlDoes();
    void scopeBoxShowsTheWholeName();
    void windowStaysOnTheScreen();
    void showAnswerAndTheSmallerOnes();
    void chosenCategoryIsDrilledAndExported();
    void categoryClickTakesItsFirstFormula();
    void exportGivesEveryCardItsCategory();
    void editedVerseIsSaidAndCardedApart();
    void deletedEntryLineNeverNamesAnotherFormula();
    void runWithProgressIsKeptOrRestartedOnAsking();
    void extrasWrapWithinTheWindow();
    void onlyVisibleControlsTakeTheFocus();
    void controlsSayWhatTheyAre();
    void compositionMarksEachDrug_data();
    void compositionMarksEachDrug();
    void compositionHintRelearningAndSummary();
    void blanksHideOnlyTheDrugs_data();
    void blanksHideOnlyTheDrugs();
    void compositionCardsKeepTheirIds();
    void chineseTextsHaveFullWidthPunctuation();
    void answersInEitherScript_data();
    void answersInEitherScript();
    void cardsInEitherScriptKeepTheirIds();
    void cleanup();

private:
    void StartRun(RecitationWindow *window, RecitationWindow::Way way,
                  morvasti::RecitationScope scope = morvasti::RecitationScope::Formula);
    QList<QStringList> ExportedCards(RecitationWindow *window);
    QStringList m_verse;
};

void RecitationTest::initTestCase()
{
    m_verse = VerseLines();
    QVERIFY(Form1);
    QVERIFY(ShowActiveForm1());
}

void RecitationTest::cleanup()
{
    // The window lives on between tests: the drug drills' choices go back to their defaults.
    if (auto *window = Form1->findChild<RecitationWindow *>()) {
        Widgets(window).Blanks->setChecked(false);
        Widgets(window).CardContent->setCurrentIndex(0);
    }
    QVERIFY(RestoreForm1());
    QCOMPARE(Form1->Memo2->Text(), ToQString(morvasti::WholeTextFromLines(morvasti::VerseText())));
}

void RecitationTest::StartRun(RecitationWindow *window, RecitationWindow::Way way,
                              morvasti::RecitationScope scope)
{
    Widgets(window).Scope->setCurrentIndex(int(scope));
    Widgets(window).WayChoice->setCurrentIndex(int(way));
    Widgets(window).Order->setCurrentIndex(0);
    // A run with progress asks first (runWithProgressIsKeptOrRestartedOnAsking): here it starts
    // again, and the window is active again once the question is gone.
    if (!AnswerQuestion([window] { QTest::keyClick(Widgets(window).Start, Qt::Key_Space); }, QStringLiteral("重新开始")).isEmpty())
        QVERIFY(WaitActive(window));
}

void RecitationTest::nothingOfRecitationBeforeItsFirstUse()
{
    QVERIFY(!Form1->RecitationTool());
    QVERIFY(!Form1->findChild<RecitationWindow *>());
}

void RecitationTest::ctrlROpensTheWindowBesideTheMainWindow()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("背诵"));
    QCOMPARE(window->parentWidget(), Form1);
    QVERIFY(!window->isModal());
    QCOMPARE(Widgets(window).Scope->itemText(0), QStringLiteral("本方（四君子汤）"));
    QCOMPARE(Widgets(window).Category->currentText(), QStringLiteral("补益之剂"));
    QCOMPARE(Widgets(window).Category->count(), 20);
    QCOMPARE(Widgets(window).WayChoice->count(), 6);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(Widgets(window).WayChoice->itemText(i),
                 (QStringList{QStringLiteral("逐句显示"), QStringLiteral("默写"), QStringLiteral("接句"),
                              QStringLiteral("认方"), QStringLiteral("跟读"), QStringLiteral("组成")}[i]));
    // Ctrl+R again brings the same window.
    Form1->activateWindow();
    QVERIFY(WaitActive(Form1));
    QTest::keyClick(Form1->Memo2, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(Form1->findChildren<RecitationWindow *>().size(), 1);
    QVERIFY(WaitActive(window));
}

void RecitationTest::writeMarksEveryCharacter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("said");
    const QString verse = Characters(FormulaNamed(QStringLiteral("四君子汤")).verse);
    QCOMPARE(verse.size(), 42);
    QString wrong = verse;
    wrong[8] = QChar(u'木'); // 术 typed as 木
    QString missing = verse;
    missing.remove(13, 1);
    QTest::newRow("right") << verse << QStringLiteral("42 / 42 字") << QStringLiteral("全对");
    QTest::newRow("right with line ends and punctuation")
        << verse.left(7) + QStringLiteral("，") + verse.mid(7, 7) + QStringLiteral("。\n") + verse.mid(14)
        << QStringLiteral("42 / 42 字") << QStringLiteral("全对");
    QTest::newRow("one wrong") << wrong << QStringLiteral("41 / 42 字") << QStringLiteral("第 9 字错，应为 术");
    QTest::newRow("one missing") << missing << QStringLiteral("41 / 42 字")
                                 << QStringLiteral("第 14 字漏了，应为 %1").arg(verse[13]);
}

void RecitationTest::writeMarksEveryCharacter()
{
    QFETCH(QString, typed);
    QFETCH(QString, score);
    QFETCH(QString, said);
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    StartRun(window, RecitationWindow::Way::Write);
    QCOMPARE(Widgets(window).Prompt->text(), QStringLiteral("四君子汤"));
    QCOMPARE(Widgets(window).Progress->text(), QStringLiteral("第 1 首，共 1 首 · 记住 0 首"));
    QVERIFY(Widgets(window).Verse->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), Widgets(window).Answer);
    Type(Widgets(window).Answer, typed);
    QTest::keyClick(Widgets(window).Answer, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(Widgets(window).Score->text(), score);
    QVERIFY2(Widgets(window).Verse->accessibleDescription().endsWith(said), qPrintable(Widgets(window).Verse->accessibleDescription()));
    // The verse is shown under the answer, in its lines, every character in place.
    const QString shown = QTextDocumentFragment::fromHtml(Widgets(window).Verse->text()).toPlainText();
    QCOMPARE(shown.count(QChar(0x3000)) + shown.count(QChar::LineSeparator) + shown.count(QChar('\n')), 5);
    const bool right = said == QStringLiteral("全对");
    QCOMPARE(Widgets(window).Verse->text().contains(RecitationErrorColour().name()), !right);
    // Enter goes on: the end of a run of one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(Widgets(window).Pages->currentIndex(), right ? 1 : 0);
    if (!right) // the miss comes back at once, as nothing else is left
        QCOMPARE(Widgets(window).Note->text(), QStringLiteral("再练一次"));
}

void RecitationTest::revealHalfByHalf()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    Widgets(window).Hint->setChecked(true);
    StartRun(window, RecitationWindow::Way::Reveal);
    const auto plain = [window] { return QTextDocumentFragment::fromHtml(Widgets(window).Verse->text()).toPlainText(); };
    QCOMPARE(plain().left(8), QStringLiteral("四□□□□□□　"));
    QCOMPARE(QApplication::focusWidget(), Widgets(window).Verse);
    QTest::keyClick(Widgets(window).Verse, Qt::Key_Space);
    QCOMPARE(plain().left(15), QStringLiteral("四君子汤中和义　参□□□□□□"));
    QTest::keyClick(Widgets(window).Verse, Qt::Key_Return);
    QCOMPARE(plain().remove(QChar(0x3000)).remove(QChar::LineSeparator).remove(QChar('\n')),
             Characters(FormulaNamed(QStringLiteral("四君子汤")).verse));
    QTest::keyClick(Widgets(window).Verse, Qt::Key_Y);
    QCOMPARE(Widgets(window).Pages->currentIndex(), 1);
    QVERIFY(Widgets(window).SummaryText->text().contains(QStringLiteral("第一次就对的 1 首")));
    Widgets(window).Hint->setChecked(false);
}

void RecitationTest::nextHalf_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("right");
    QTest::newRow("right") << QStringLiteral("参术茯苓甘草比") << true;
    QTest::newRow("one wrong") << QStringLiteral("参木茯苓甘草比") << false;
    QTest::newRow("one missing") << QStringLiteral("参术茯苓草比") << false;
}

void RecitationTest::nextHalf()
{
    QFETCH(QString, typed);
    QFETCH(bool, right);
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    StartRun(window, RecitationWindow::Way::NextHalf);
    QCOMPARE(Widgets(window).Progress->text(), QStringLiteral("第 1 句，共 5 句 · 记住 0 句"));
    QCOMPARE(Widgets(window).Prompt->text(), QStringLiteral("四君子汤：四君子汤中和义"));
    Type(Widgets(window).Answer, typed);
    QTest::keyClick(Widgets(window).Answer, Qt::Key_Return);
    QCOMPARE(Widgets(window).Note->text(), right ? QStringLiteral("全对") : QStringLiteral("有错，稍后再练"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(Widgets(window).Prompt->text(), QStringLiteral("四君子汤：参术茯苓甘草比"));
    QCOMPARE(Widgets(window).Progress->text(),
             QStringLiteral("第 2 句，共 5 句 · 记住 %1 句").arg(right ? 1 : 0));
}

void RecitationTest::nameFromFour_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("pickRight");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("keypadEnter");
    QTest::newRow("right choice") << QStringLiteral("四君子汤") << true << QString() << false;
    QTest::newRow("wrong choice") << QStringLiteral("四君子汤") << false << QString() << false;
    QTest::newRow("name typed") << QStringLiteral("四君子汤") << true << QStringLiteral("四君子汤") << false;
    QTest::newRow("name typed with one wrong") << QStringLiteral("四君子汤") << false << QStringLiteral("四军子汤") << false;
    QTest::newRow("name typed, keypad Enter") << QStringLiteral("四君子汤") << true << QStringLiteral("四君子汤") << true;
    // 杀虫之剂 holds three entries: the choices come from the whole work.
    QTest::newRow("small category") << QStringLiteral("乌梅丸") << true << QString() << false;
}

void RecitationTest::nameFromFour()
{
    QFETCH(QString, formula);
    QFETCH(bool, pickRight);
    QFETCH(QString, typed);
    QFETCH(bool, keypadEnter);
    RecitationWindow *window = OpenRecitationAt(formula);
    QVERIFY(window);
    StartRun(window, RecitationWindow::Way::Name);
    const QString verse = QTextDocumentFragment::fromHtml(Widgets(window).Verse->text()).toPlainText();
    QVERIFY2(!verse.contains(formula.left(2)), qPrintable(verse));
    // One mark for the name, whatever its length.
    QVERIFY2(verse.contains(QStringLiteral("□…")) && !verse.contains(QStringLiteral("□□")), qPrintable(verse));
    // Lines as written, the ideographic space between the halves kept.
    const QStringList lines = verse.split(QRegularExpression(QStringLiteral("[\\n\\x{2028}]")));
    QCOMPARE(lines.size(), FormulaNamed(formula).verse.size());
    for (const QString &line : lines)
        QCOMPARE(line.count(QChar(0x3000)), 1);
    int rightChoice = -1, wrongChoice = -1;
    QSet<QString> names;
    for (int i = 0; i < 4; ++i) {
        QVERIFY(Widgets(window).Choices[i]->isVisibleTo(window));
        names << Widgets(window).Choices[i]->accessibleName();
        (Widgets(window).Choices[i]->accessibleName() == formula ? rightChoice : wrongChoice) = i;
    }
    QCOMPARE(names.size(), 4);
    QVERIFY(rightChoice >= 0 && wrongChoice >= 0);
    if (typed.isEmpty()) {
        QTest::keyClick(Widgets(window).Verse, Qt::Key(Qt::Key_1 + (pickRight ? rightChoice : wrongChoice)));
    } else {
        Widgets(window).NameAnswer->setFocus();
        Type(Widgets(window).NameAnswer, typed);
        if (keypadEnter)
            QTest::keyClick(Widgets(window).NameAnswer, Qt::Key_Enter, Qt::KeypadModifier);
        else
            QTest::keyClick(Widgets(window).NameAnswer, Qt::Key_Return);
    }
    QCOMPARE(Widgets(window).Note->text(), pickRight ? QStringLiteral("对：%1").arg(formula)
                                             : QStringLiteral("不对，应为 %1").arg(formula));
    // Answered, the name shows in its verse and above it.
    QVERIFY(Widgets(window).Prompt->text().endsWith(formula));
    const QString answered = QTextDocumentFragment::fromHtml(Widgets(window).Verse->text()).toPlainText();
    QVERIFY2(!answered.contains(QStringLiteral("□")), qPrintable(answered));
}

void RecitationTest::missedItemComesBackAndTheSummaryOpensIt()
{
    // 杀虫之剂: 乌梅丸, 化虫丸 and, after 增辑, 集效丸. The first one missed comes back at the end.
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("乌梅丸"));
    QVERIFY(window);
    StartRun(window, RecitationWindow::Way::Reveal, morvasti::RecitationScope::Category);
    QCOMPARE(Widgets(window).Category->currentText(), QStringLiteral("杀虫之剂"));
    QStringList asked;
    for (const char answer : QByteArray("nyyny")) {
        QCOMPARE(Widgets(window).Pages->currentIndex(), 0);
        asked << Widgets(window).Prompt->text();
        if (answer == 'y') // 记住了 is taken once something is revealed
            QTest::keyClick(Widgets(window).Verse, Qt::Key_Space);
        QTest::keyClick(Widgets(window).Verse, answer == 'y' ? Qt::Key_Y : Qt::Key_N);
    }
    QCOMPARE(asked, (QStringList{QStringLiteral("乌梅丸"), QStringLiteral("化虫丸"), QStringLiteral("集效丸"),
                                 QStringLiteral("乌梅丸"), QStringLiteral("乌梅丸")}));
    QCOMPARE(Widgets(window).Pages->currentIndex(), 1);
    QCOMPARE(Widgets(window).SummaryText->text(), QStringLiteral("练完了：共 3 首，第一次就对的 2 首。下面这些练了不止一次："));
    QCOMPARE(Widgets(window).SummaryList->count(), 1);
    QCOMPARE(Widgets(window).SummaryList->item(0)->text(), QStringLiteral("乌梅丸（错 2 次）"));
    // Esc and Ctrl+R bring the summary back with the focus on its list.
    QTest::keyClick(Widgets(window).SummaryList, Qt::Key_Escape);
    QTRY_VERIFY(!window->isVisible());
    Form1->activateWindow();
    QVERIFY(WaitActive(Form1));
    QTest::keyClick(Form1->Memo2, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(WaitActive(window));
    QTRY_COMPARE(QApplication::focusWidget(), Widgets(window).SummaryList);

    // The row opens the formula in the pane, its entry line on top.
    QTest::keyClick(Widgets(window).SummaryList, Qt::Key_Return);
    const Formula wumei = FormulaNamed(QStringLiteral("乌梅丸"));
    QCOMPARE(Form1->Memo2->textCursor().selectedText(), m_verse[wumei.line]);
    QCOMPARE(TopVisibleLine(Form1->Memo2), wumei.line);

    // 再练错题: a run of the one that needed more.
    QTest::keyClick(Widgets(window).Retry, Qt::Key_Space);
    QCOMPARE(Widgets(window).Pages->currentIndex(), 0);
    QCOMPARE(Widgets(window).Progress->text(), QStringLiteral("第 1 首，共 1 首 · 记住 0 首"));
    QCOMPARE(Widgets(window).Prompt->text(), QStringLiteral("乌梅丸"));
}

void RecitationTest::missedScopeHoldsWhatWasMissed()
{
    // Earlier tests missed 四君子汤 and 乌梅丸; 错题 holds them, in the text's order.
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    StartRun(window, RecitationWindow::Way::Reveal, morvasti::RecitationScope::Missed);
    QCOMPARE(Widgets(window).Prompt->text(), QStringLiteral("四君子汤"));
    const QString progress = Widgets(window).Progress->text();
    QVERIFY2(progress.startsWith(QStringLiteral("第 1 首，共 2 首")), qPrintable(progress));
    QTest::keyClick(Widgets(window).Verse, Qt::Key_Return);
    QTest::keyClick(Widgets(window).Verse, Qt::Key_Y);
    QCOMPARE(Widgets(window).Prompt->text(), QStringLiteral("乌梅丸"));
}

// Runs the export with the dialog answered by answer; gives what the dialog showed.
struct SaveDialogSeen
{
    bool seen = false;
    QString title, accept, suggested, folder;
    QStringList columns;
};

static SaveDialogSeen ExportWith(RecitationWindow *window, const std::function<void(QFileDialog *)> &answer)
{
    SaveDialogSeen out;
    QTimer::singleShot(0, window, [&] {
        // The dialog is looked for below whether or not the wait saw it.
        (void)QTest::qWaitFor([] { return qobject_cast<QFileDialog *>(QApplication::activeModalWidget()); }, 5000);
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        out.seen = dialog->testOption(QFileDialog::DontUseNativeDialog);
        out.title = dialog->windowTitle();
        out.accept = dialog->labelText(QFileDialog::Accept);
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            out.suggested = name->text();
        out.folder = dialog->directory().absolutePath();
        if (auto *list = dialog->findChild<QTreeView *>(QStringLiteral("treeView")))
            for (int c = 0; c < list->model()->columnCount(); ++c)
                out.columns << list->model()->headerData(c, Qt::Horizontal).toString();
        answer(dialog);
    });
    QTest::keyClick(Widgets(window).Export, Qt::Key_Space);
    return out;
}

// The cards of a category read back by the importer's rules; the dialog offers the scope's
// name, opens where the last export went, and heads its size column 大小.
void RecitationTest::exportReadBack()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("卡片.txt"));
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    Widgets(window).Scope->setCurrentIndex(int(morvasti::RecitationScope::Category));
    const SaveDialogSeen first = ExportWith(window, [&](QFileDialog *dialog) {
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QVERIFY2(first.seen, "no save dialog of Qt's own");
    QCOMPARE(first.title, QStringLiteral("导出卡片"));
    QCOMPARE(first.accept, QStringLiteral("保存"));
    QCOMPARE(first.suggested, QStringLiteral("补益之剂.txt"));
    QVERIFY2(first.columns.contains(QStringLiteral("大小")) && !first.columns.contains(QStringLiteral("体积")),
             qPrintable(first.columns.join(QLatin1Char('|'))));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const CardsFile cards = ReadCardsFile(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    QCOMPARE(QString::fromStdString(cards.error), QString());
    QCOMPARE(cards.headers.size(), std::size_t(5));
    QCOMPARE(QString::fromStdString(cards.headers[0].first + ":" + cards.headers[0].second),
             QStringLiteral("separator:tab"));
    QList<Formula> expected;
    for (const Formula &f : FormulasOfLines(m_verse))
        if (f.category == QStringLiteral("补益之剂"))
            expected << f;
    QCOMPARE(int(cards.records.size()), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const auto &fields = cards.records[std::size_t(i)];
        QCOMPARE(fields.size(), std::size_t(5));
        const QString section = expected[i].section.isEmpty() ? QString() : QStringLiteral("·") + expected[i].section;
        QCOMPARE(QString::fromStdString(fields[0]),
                 QStringLiteral("补益之剂") + section + QStringLiteral("：") + expected[i].name);
        QCOMPARE(QString::fromStdString(fields[1]), expected[i].verse.join(QStringLiteral("<br>")));
        QCOMPARE(QString::fromStdString(fields[2]), QStringLiteral("Morvasti::补益之剂"));
    }
    QVERIFY(Widgets(window).EditedNote->text().startsWith(QStringLiteral("已导出 %1 张卡片").arg(expected.size())));

    // The next export: the whole work's name, in the folder just used, where the file list shows
    // the file written in Chinese (its size, type and date); cancelled, nothing written.
    Widgets(window).Scope->setCurrentIndex(int(morvasti::RecitationScope::All));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("旧卡片")));
    QStringList shown;
    const SaveDialogSeen second = ExportWith(window, [&](QFileDialog *dialog) {
        auto *list = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        const auto rows = [&] {
            QStringList texts;
            for (int r = 0; list && r < list->model()->rowCount(list->rootIndex()); ++r)
                for (int c = 1; c < list->model()->columnCount(); ++c)
                    texts << list->model()->index(r, c, list->rootIndex()).data().toString();
            return texts;
        };
        // The sizes and dates come from a thread of the model's own, after the names; a
        // folder has no size.
        (void)QTest::qWaitFor([&] { return rows().size() == 6 && rows().count(QString()) == 1; }, 5000);
        shown = rows();
        dialog->reject();
    });
    QCOMPARE(shown.size(), 6);
    shown.removeOne(QString());
    for (const QString &text : shown) {
        // The units of size (KB, MiB …) are the only Latin letters a Chinese file list shows.
        QString words = text;
        words.remove(QRegularExpression(QStringLiteral("\\b[KMGTPE]?i?B\\b")));
        QVERIFY2(!text.isEmpty() && !words.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))),
                 qPrintable(shown.join(QLatin1Char('|'))));
    }
    QCOMPARE(second.suggested, QStringLiteral("全部方歌.txt"));
    QCOMPARE(second.folder, QDir(folder.path()).absolutePath());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("卡片.txt")});

    // A write that cannot be made leaves no file; one that can replaces the old file whole.
    QVERIFY(!cards_export::WriteWhole(folder.filePath(QStringLiteral("无此文件夹/卡片.txt")), "x"));
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("无此文件夹"))));
    QVERIFY(!cards_export::WriteWhole(folder.path(), "x"));
    QVERIFY(QFileInfo(folder.path()).isDir());
    QVERIFY(cards_export::WriteWhole(path, "新"));
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("新"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("卡片.txt")});
}

void RecitationTest::badAnswersLoseNothing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("note");
    QTest::newRow("empty") << QString() << QStringLiteral("还没有写字，请先写出再检查");
    QTest::newRow("punctuation only") << QStringLiteral("，。　 !?\n") << QStringLiteral("还没有写字，请先写出再检查");
    QTest::newRow("past the bound") << QString(2001, QChar(u'参')) << QStringLiteral("输入超过 2000 字，没有检查");
}

void RecitationTest::badAnswersLoseNothing()
{
    QFETCH(QString, typed);
    QFETCH(QString, note);
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    StartRun(window, RecitationWindow::Way::Write);
    // Pasted, as a long text would come.
    Widgets(window).Answer->setPlainText(typed);
    QTest::keyClick(Widgets(window).Answer, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(Widgets(window).Note->text(), note);
    QVERIFY(Widgets(window).Score->text().isEmpty());
    // Nothing lost: the answer stays, can be changed and checked.
    QCOMPARE(Widgets(window).Answer->toPlainText(), typed);
    QVERIFY(!Widgets(window).Answer->isReadOnly());
    Widgets(window).Answer->setPlainText(Characters(FormulaNamed(QStringLiteral("四君子汤")).verse));
    QTest::keyClick(Widgets(window).Answer, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(Widgets(window).Score->text(), QStringLiteral("42 / 42 字"));
}

void RecitationTest::editedPaneKeepsTheRun()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    StartRun(window, RecitationWindow::Way::Write, morvasti::RecitationScope::Category);
    QVERIFY(Widgets(window).EditedNote->text().isEmpty());
    const QString verse = Characters(FormulaNamed(QStringLiteral("四君子汤")).verse);
    // The pane's text goes while the run is open.
    Form1->Memo2->SetLines({QStringLiteral("乱")});
    QCOMPARE(Widgets(window).EditedNote->text(), QStringLiteral("原文已改动；这一轮仍用开始时的方歌"));
    Type(Widgets(window).Answer, verse);
    QTest::keyClick(Widgets(window).Answer, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(Widgets(window).Score->text(), QStringLiteral("42 / 42 字"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(Widgets(window).Prompt->text(), QStringLiteral("升阳益胃汤"));
}

void RecitationTest::noEntryLeft()
{
    Form1->Memo2->SetLines({QStringLiteral(">>>>>>一、补益之剂"), QStringLiteral("只是一行字")});
    Form1->Memo2->setFocus();
    QTest::keyClick(Form1->Memo2, Qt::Key_R, Qt::ControlModifier);
    RecitationWindow *window = Form1->RecitationTool();
    QVERIFY(window && WaitActive(window));
    for (const int scope : {0, 1, 2}) {
        StartRun(window, RecitationWindow::Way::Write, morvasti::RecitationScope(scope));
        QCOMPARE(Widgets(window).Pages->currentIndex(), 2);
        QCOMPARE(Widgets(window).Empty->text(), QStringLiteral("没有可背诵的方歌"));
        QVERIFY(Widgets(window).EditedNote->text().isEmpty());
        QVERIFY(!QApplication::activeModalWidget());
    }
}

void RecitationTest::textSizeKeys()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    StartRun(window, RecitationWindow::Way::Write);
    const int defined = Widgets(window).Answer->font().pixelSize();
    QTest::keyClick(Widgets(window).Answer, Qt::Key_Equal, Qt::ControlModifier);
    QVERIFY(Widgets(window).Answer->font().pixelSize() > defined);
    QTest::keyClick(Widgets(window).Answer, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(Widgets(window).Answer->font().pixelSize(), defined);
}

void RecitationTest::contextMenuEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("count");
    int bu = 0, sha = 0;
    for (const Formula &f : FormulasOfLines(VerseLines())) {
        bu += f.category == QStringLiteral("补益之剂");
        sha += f.category == QStringLiteral("杀虫之剂");
    }
    QTest::newRow("本方") << QStringLiteral("背诵本方…") << QStringLiteral("升阳益胃汤") << QStringLiteral("补益之剂") << 1;
    QTest::newRow("本类") << QStringLiteral("背诵本类…") << QStringLiteral("升阳益胃汤") << QStringLiteral("补益之剂") << bu;
    QTest::newRow("本类 of a small category") << QStringLiteral("背诵本类…") << QStringLiteral("化虫丸")
                                            << QStringLiteral("杀虫之剂") << sha;
}

// The verse pane's menu, opened from the keyboard at the caret (in the formula's verse): its
// entry starts a run of the formula or of its category.
void RecitationTest::contextMenuEntries()
{
    QFETCH(QString, entry);
    QFETCH(QString, formula);
    QFETCH(QString, category);
    QFETCH(int, count);
    const Formula f = FormulaNamed(formula);
    int position = 0;
    for (int i = 0; i <= f.line; ++i)
        position += int(m_verse[i].size()) + 2;
    Form1->Memo2->SetSelStart(position + 5);
    Form1->Memo2->setFocus();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(10, 10), Form1->Memo2->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(Form1->Memo2, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QStringList words;
    QAction *chosen = nullptr;
    for (QAction *action : menu->actions()) {
        words << (action->isSeparator() ? QStringLiteral("|") : action->text().section(QLatin1Char('\t'), 0, 0));
        if (action->text() == entry)
            chosen = action;
    }
    // A group of their own, after the edit's entries, before find and the text sizes.
    const QString shown = words.join(QLatin1Char(' '));
    QVERIFY2(shown.contains(QStringLiteral("| 背诵本方… 背诵本类… | 查找…")), qPrintable(shown));
    QVERIFY(chosen);
    chosen->trigger();
    menu->close();
    RecitationWindow *window = Form1->RecitationTool();
    QVERIFY(window && WaitActive(window));
    QCOMPARE(Widgets(window).Pages->currentIndex(), 0);
    QCOMPARE(Widgets(window).Category->currentText(), category);
    QVERIFY2(Widgets(window).Progress->text().startsWith(QStringLiteral("第 1 首，共 %1 首").arg(count)),
             qPrintable(Widgets(window).Progress->text()));
    if (count == 1)
        QCOMPARE(Widgets(window).Prompt->text(), formula);
}

void RecitationTest::missingCharacterDrawnInPlace_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("missing");
    QTest::newRow("默写 独参汤 without 嘉") << int(RecitationWindow::Way::Write) << QStringLiteral("独参汤")
                                        << Characters(FormulaNamed(QStringLiteral("独参汤")).verse).remove(QChar(u'嘉'))
                                        << QStringLiteral("嘉");
    QTest::newRow("接句 without 术") << int(RecitationWindow::Way::NextHalf) << QStringLiteral("四君子汤")
                                  << QStringLiteral("参茯苓甘草比") << QStringLiteral("术");
}

// After a check every missing character is drawn where it belongs, in the error colour on the
// missing ground, not as an empty box.
void RecitationTest::missingCharacterDrawnInPlace()
{
    QFETCH(int, way);
    QFETCH(QString, formula);
    QFETCH(QString, typed);
    QFETCH(QString, missing);
    RecitationWindow *window = OpenRecitationAt(formula);
    QVERIFY(window);
    StartRun(window, RecitationWindow::Way(way));
    Type(Widgets(window).Answer, typed);
    QTest::keyClick(Widgets(window).Answer, Qt::Key_Return, Qt::ControlModifier);
    const QString shown = QTextDocumentFragment::fromHtml(Widgets(window).Verse->text()).toPlainText();
    QVERIFY2(!shown.contains(QStringLiteral("□")), qPrintable(shown));
    const QString expected = way == int(RecitationWindow::Way::Write)
                                 ? Characters(FormulaNamed(formula).verse)
                                 : QStringLiteral("参术茯苓甘草比");
    QCOMPARE(QString(shown).remove(QChar(0x3000)).remove(QChar::LineSeparator).remove(QChar('\n')), expected);
    const QString html = Widgets(window).Verse->text();
    const QString mark = QStringLiteral("<span style=\"background-color:%1\"><span style=\"color:%2\">%3</span></span>")
                             .arg(RecitationMissingGround().name(), RecitationErrorColour().name(), missing);
    QVERIFY2(html.contains(mark), qPrintable(html));
}

// Esc hides the window; Ctrl+R brings back the item in hand as it was: typed, then checked.
void RecitationTest::escapeThenCtrlRKeepsTheItemInHand()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    StartRun(window, RecitationWindow::Way::Write);
    const QString verse = Characters(FormulaNamed(QStringLiteral("四君子汤")).verse);
    const auto escapeAndBack = [&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!window->isVisible());
        Form1->activateWindow();
        QVERIFY(WaitActive(Form1));
        QTest::keyClick(Form1->Memo2, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(WaitActive(window));
    };
    Type(Widgets(window).Answer, verse.left(20));
    escapeAndBack();
    QCOMPARE(Widgets(window).Answer->toPlainText(), verse.left(20));
    QVERIFY(!Widgets(window).Answer->isReadOnly());
    Type(Widgets(window).Answer, verse.mid(20));
    QTest::keyClick(Widgets(window).Answer, Qt::Key_Return, Qt::ControlModifier);
    const QString marked = Widgets(window).Verse->text();
    QCOMPARE(Widgets(window).Score->text(), QStringLiteral("42 / 42 字"));
    escapeAndBack();
    QCOMPARE(Widgets(window).Score->text(), QStringLiteral("42 / 42 字"));
    QCOMPARE(Widgets(window).Verse->text(), marked);
    QCOMPARE(Widgets(window).Note->text(), QStringLiteral("全对"));
    QCOMPARE(QApplication::focusWidget(), Widgets(window).Next);
    QTest::keyClick(Widgets(window).Next, Qt::Key_Return);
    QCOMPARE(Widgets(window).Pages->currentIndex(), 1);
    QVERIFY2(Widgets(window).SummaryText->text().contains(QStringLiteral("第一次就对的 1 首")), qPrintable(Widgets(window).SummaryText->text()));
    // Ctrl+R on a summary with nothing missed: the focus on 开始 (with a list, on the list: see
    // missedItemComesBackAndTheSummaryOpensIt).
    escapeAndBack();
    QCOMPARE(Widgets(window).Pages->currentIndex(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), Widgets(window).Start);
}

// With no run under way, 本方 is the formula at the pane's caret wherever the caret goes.
void RecitationTest::formulaFollowsTheCaret()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    QCOMPARE(Widgets(window).Scope->itemText(0), QStringLiteral("本方（四君子汤）"));
    const Formula baochi = FormulaNamed(QStringLiteral("保赤丹"));
    int position = 0;
    for (int i = 0; i < baochi.line; ++i)
        position += int(m_verse[i].size()) + 2;
    Form1->Memo2->SetSelStart(position + 2); // as a find or a category click puts it
    QCOMPARE(Widgets(window).Scope->itemText(0), QStringLiteral("本方（保赤丹）"));
    QCOMPARE(Widgets(window).Category->currentText(), QStringLiteral("经产之剂"));
    StartRun(window, RecitationWindow::Way::Write);
    QCOMPARE(Widgets(window).Prompt->text(), QStringLiteral("保赤丹"));
    // During a run the caret may wander; the run keeps its formula, the box says where it is.
    Form1->Memo2->SetSelStart(0);
    QCOMPARE(Widgets(window).Prompt->text(), QStringLiteral("保赤丹"));
    QCOMPARE(Widgets(window).Scope->itemText(0), QStringLiteral("本方（四君子汤）"));
}

// Enter on a focused control does what that control does.
void RecitationTest::enterDoesWhatTheFocusedControlDoes()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    StartRun(window, RecitationWindow::Way::Write);
    // 方式 changed during a run: Enter there starts a run of the new way.
    Widgets(window).WayChoice->setFocus();
    Widgets(window).WayChoice->setCurrentIndex(Widgets(window).WayChoice->findData(int(RecitationWindow::Way::Reveal)));
    QTest::keyClick(Widgets(window).WayChoice, Qt::Key_Return);
    QCOMPARE(Widgets(window).Actions->currentIndex(), 0);
    QCOMPARE(window->Session().Shown(), 0);
    // A button: pressed, not the run's Enter.
    Widgets(window).Forgotten->setFocus();
    QTest::keyClick(Widgets(window).Forgotten, Qt::Key_Return);
    QCOMPARE(Widgets(window).Note->text(), QStringLiteral("再练一次"));
    QCOMPARE(window->Session().Shown(), 0);
    Widgets(window).Check->setFocus();
    Widgets(window).WayChoice->setCurrentIndex(Widgets(window).WayChoice->findData(int(RecitationWindow::Way::Write)));
    Widgets(window).Start->setFocus();
    // The run has a miss in it: 开始 asks first (runWithProgressIsKeptOrRestartedOnAsking).
    QVERIFY(!AnswerQuestion([window] { QTest::keyClick(Widgets(window).Start, Qt::Key_Return); }, QStringLiteral("重新开始"))
                 .isEmpty());
    QVERIFY(WaitActive(window));
    QCOMPARE(Widgets(window).Actions->currentIndex(), 1);
    Type(Widgets(window).Answer, QStringLiteral("四君子"));
    Widgets(window).ShowAnswer->setFocus();
    QTest::keyClick(Widgets(window).ShowAnswer, Qt::Key_Return);
    QCOMPARE(Widgets(window).Note->text(), QStringLiteral("答案如下，稍后再练"));
    // On the summary's choice boxes Enter starts a run.
    QTest::keyClick(Widgets(window).Next, Qt::Key_Return);
    Type(Widgets(window).Answer, Characters(FormulaNamed(QStringLiteral("四君子汤")).verse));
    QTest::keyClick(Widgets(window).Answer, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(Widgets(window).Next, Qt::Key_Return);
    QCOMPARE(Widgets(window).Pages->currentIndex(), 1);
    Widgets(window).Order->setFocus();
    QTest::keyClick(Widgets(window).Order, Qt::Key_Return);
    QCOMPARE(Widgets(window).Pages->currentIndex(), 0);
    QCOMPARE(Widgets(window).Prompt->text(), QStringLiteral("四君子汤"));
}

// The scope box holds the whole of the longest name.
void RecitationTest::scopeBoxShowsTheWholeName()
{
    QString longest;
    for (const Formula &f : FormulasOfLines(m_verse))
        if (f.name.size() > longest.size())
            longest = f.name;
    for (const QString &name : {QStringLiteral("当归生姜羊肉汤"), longest}) {
        RecitationWindow *window = OpenRecitationAt(name);
        QVERIFY(window);
        const QString text = QStringLiteral("本方（%1）").arg(name);
        QCOMPARE(Widgets(window).Scope->currentText(), text);
        QStyleOptionComboBox option;
        option.initFrom(Widgets(window).Scope);
        option.rect = Widgets(window).Scope->rect();
        option.editable = false;
        const QRect field = Widgets(window).Scope->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                   QStyle::SC_ComboBoxEditField, Widgets(window).Scope);
        QVERIFY2(field.width() >= Widgets(window).Scope->fontMetrics().horizontalAdvance(text),
                 qPrintable(QStringLiteral("%1: %2 < %3").arg(name).arg(field.width())
                                .arg(Widgets(window).Scope->fontMetrics().horizontalAdvance(text))));
        window->close();
        Form1->activateWindow();
        QVERIFY(WaitActive(Form1));
    }
}

// A checked 默写 of a long verse in large text: the window stays inside the screen's available
// area and its pages scroll.
void RecitationTest::windowStaysOnTheScreen()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("妊娠六合汤"));
    QVERIFY(window);
    StartRun(window, RecitationWindow::Way::Write);
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(Widgets(window).Answer, Qt::Key_Equal, Qt::ControlModifier);
    Type(Widgets(window).Answer, QStringLiteral("又"));
    QTest::keyClick(Widgets(window).Answer, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(!Widgets(window).Score->text().isEmpty());
    const QRect area = window->screen()->availableGeometry();
    QTRY_VERIFY2(area.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                .arg(window->frameGeometry().x()).arg(window->frameGeometry().y())
                                .arg(window->frameGeometry().width()).arg(window->frameGeometry().height())
                                .arg(area.width()).arg(area.height())));
    QVERIFY(Widgets(window).PagesView->verticalScrollBar()->maximum() > 0 ||
            Widgets(window).PagesView->horizontalScrollBar()->maximum() > 0);
    QTest::keyClick(Widgets(window).Answer, Qt::Key_0, Qt::ControlModifier);
}

// 看答案, 接句's button, an empty summary, and 首字提示's tip in each way.
void RecitationTest::showAnswerAndTheSmallerOnes()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("独参汤"));
    QVERIFY(window);
    StartRun(window, RecitationWindow::Way::Write);
    QTest::keyClick(Widgets(window).ShowAnswer, Qt::Key_Space);
    QCOMPARE(Widgets(window).Note->text(), QStringLiteral("答案如下，稍后再练"));
    const QString shown = QTextDocumentFragment::fromHtml(Widgets(window).Verse->text()).toPlainText();
    QCOMPARE(QString(shown).remove(QChar(0x3000)).remove(QChar::LineSeparator).remove(QChar('\n')),
             Characters(FormulaNamed(QStringLiteral("独参汤")).verse));
    QTest::keyClick(Widgets(window).Next, Qt::Key_Space);
    QCOMPARE(Widgets(window).Note->text(), QStringLiteral("再练一次"));

    StartRun(window, RecitationWindow::Way::NextHalf);
    QCOMPARE(Widgets(window).Next->text(), QStringLiteral("下一句"));
    StartRun(window, RecitationWindow::Way::Reveal);
    QVERIFY(!Widgets(window).Remembered->isEnabled());
    QTest::keyClick(Widgets(window).Verse, Qt::Key_Y);
    QCOMPARE(Widgets(window).Pages->currentIndex(), 0);
    QTest::keyClick(Widgets(window).Verse, Qt::Key_Return);
    QVERIFY(Widgets(window).Remembered->isEnabled());
    QTest::keyClick(Widgets(window).Verse, Qt::Key_Y);
    QCOMPARE(Widgets(window).Pages->currentIndex(), 1);
    QVERIFY(!Widgets(window).SummaryList->isVisibleTo(window));
    QVERIFY(!Widgets(window).Retry->isVisibleTo(window));

    QStringList tips;
    // 首字提示 means something in every way but 跟读, where it is off and its tip says why; the
    // number of readings is chosen for 跟读 only.
    for (int i = 0; i < Widgets(window).WayChoice->count(); ++i) {
        Widgets(window).WayChoice->setCurrentIndex(i);
        const bool follow = Widgets(window).WayChoice->currentData().toInt() == int(RecitationWindow::Way::Follow);
        QCOMPARE(Widgets(window).Hint->isEnabled(), !follow);
        QCOMPARE(Widgets(window).Repeats->isEnabled(), follow);
        tips << Widgets(window).Hint->toolTip();
    }
    QCOMPARE(QSet<QString>(tips.begin(), tips.end()).size(), Widgets(window).WayChoice->count());
    // With the hint: 认方 gives the name's first character.
    Widgets(window).Hint->setChecked(true);
    StartRun(window, RecitationWindow::Way::Name);
    QCOMPARE(Widgets(window).Note->text(), QStringLiteral("首字：独"));
    Widgets(window).Hint->setChecked(false);
}

// The cards of the scope chosen, exported through the dialog and read back: one a record.
QList<QStringList> RecitationTest::ExportedCards(RecitationWindow *window)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("卡片.txt"));
    ExportWith(window, [&](QFileDialog *dialog) {
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const CardsFile cards = ReadCardsFile(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    QList<QStringList> out;
    for (const auto &record : cards.records) {
        QStringList fields;
        for (const std::string &field : record)
            fields << QString::fromStdString(field);
        out << fields;
    }
    return out;
}

// The category chosen in the box (here by the arrow keys) is what is drilled and exported,
// whatever formula the caret stands in.
void RecitationTest::chosenCategoryIsDrilledAndExported()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    QList<Formula> fabiao;
    for (const Formula &f : FormulasOfLines(m_verse))
        if (f.category == QStringLiteral("发表之剂"))
            fabiao << f;
    QVERIFY(fabiao.size() > 1);
    Widgets(window).WayChoice->setCurrentIndex(int(RecitationWindow::Way::Write));
    Widgets(window).Scope->setCurrentIndex(int(morvasti::RecitationScope::Category));
    Widgets(window).Category->setFocus();
    QTest::keyClick(Widgets(window).Category, Qt::Key_Down);
    QCOMPARE(Widgets(window).Category->currentText(), QStringLiteral("发表之剂"));
    const SaveDialogSeen seen = ExportWith(window, [](QFileDialog *dialog) { dialog->reject(); });
    QCOMPARE(seen.suggested, QStringLiteral("发表之剂.txt"));
    QCOMPARE(Widgets(window).Category->currentText(), QStringLiteral("发表之剂"));
    QTest::keyClick(Widgets(window).Start, Qt::Key_Space);
    QVERIFY2(Widgets(window).Progress->text().startsWith(QStringLiteral("第 1 首，共 %1 首").arg(fabiao.size())),
             qPrintable(Widgets(window).Progress->text()));
    QCOMPARE(Widgets(window).Prompt->text(), fabiao.first().name);
}

// A click on a category in the main window's list: 本方 is that category's first formula, not the
// last one of the category before.
void RecitationTest::categoryClickTakesItsFirstFormula()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    const QList<Formula> all = FormulasOfLines(m_verse);
    QString first;
    for (const QString &category : {QStringLiteral("理血之剂"), QStringLiteral("发表之剂")}) {
        const QList<QListWidgetItem *> items = Form1->ListBox1->findItems(category, Qt::MatchContains);
        QVERIFY(!items.isEmpty());
        ClickCategory(Form1->ListBox1->row(items.first()));
        const auto at = std::find_if(all.begin(), all.end(), [&](const Formula &f) { return f.category == category; });
        QVERIFY(at != all.end());
        first = at->name;
        QTRY_COMPARE(Widgets(window).Scope->itemText(0), QStringLiteral("本方（%1）").arg(first));
        QCOMPARE(Widgets(window).Category->currentText(), category);
    }
    StartRun(window, RecitationWindow::Way::Write);
    QCOMPARE(Widgets(window).Prompt->text(), first);
}

// Every card of the whole work, as the window exports it, carries its category: in its front,
// its deck and its tags. The same after a category's heading was clicked and its run begun, and
// after the key typed next: the click leaves the heading's name selected in the pane, which has
// the focus, so that a Space meant for 背诵 replaces the name.
void RecitationTest::exportGivesEveryCardItsCategory()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    const QList<QListWidgetItem *> items = Form1->ListBox1->findItems(QStringLiteral("攻里之剂"), Qt::MatchContains);
    QVERIFY(!items.isEmpty());
    ClickCategory(Form1->ListBox1->row(items.first()));
    StartRun(window, RecitationWindow::Way::Write, morvasti::RecitationScope::Category);
    Widgets(window).Scope->setCurrentIndex(int(morvasti::RecitationScope::All));
    const QList<Formula> expected = FormulasOfLines(m_verse);
    const auto check = [&](const QString &when) {
        const QList<QStringList> cards = ExportedCards(window);
        QCOMPARE(cards.size(), expected.size());
        QSet<QString> categories;
        for (int i = 0; i < expected.size(); ++i) {
            const Formula &f = expected[i];
            const QString what =
                QStringLiteral("%1, card %2 (%3): %4").arg(when).arg(i).arg(f.name, cards[i].join(QLatin1Char('|')));
            QVERIFY2(cards[i].size() == 5, qPrintable(what));
            const QString section = f.section.isEmpty() ? QString() : QStringLiteral("·") + CardSectionOf(f.section);
            QVERIFY2(cards[i][0] == f.category + section + QStringLiteral("：") + f.name, qPrintable(what));
            QVERIFY2(cards[i][2] == QStringLiteral("Morvasti::") + f.category, qPrintable(what));
            QVERIFY2(cards[i][3].split(QLatin1Char(' ')).contains(f.category), qPrintable(what));
            categories << f.category;
        }
        QCOMPARE(categories.size(), HeadingLines(m_verse).size());
    };
    check(QStringLiteral("after a run"));
    if (QTest::currentTestFailed())
        return;

    // The reader's click goes to the main window, which is then the active one.
    Form1->activateWindow();
    QVERIFY(WaitActive(Form1));
    ClickCategory(Form1->ListBox1->row(items.first()));
    QVERIFY(Form1->Memo2->hasFocus());
    QCOMPARE(Form1->Memo2->textCursor().selectedText(), QStringLiteral("攻里之剂"));
    QTest::keyClick(Form1->Memo2, Qt::Key_Space);
    QVERIFY(Form1->Memo2->Text().contains(QStringLiteral(">>>>>>三、 \r\n")));
    check(QStringLiteral("the heading's name typed over"));
}

// A verse edited in the pane: the window says it differs from the book, which line and what the
// book has there; its card gets an id of its own, so that it never replaces the book's card.
void RecitationTest::editedVerseIsSaidAndCardedApart()
{
    const Formula sijunzi = FormulaNamed(QStringLiteral("四君子汤"));
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    Widgets(window).Scope->setCurrentIndex(int(morvasti::RecitationScope::Formula));
    const QList<QStringList> clean = ExportedCards(window);
    QCOMPARE(clean.size(), 1);
    QVERIFY(!Widgets(window).EditedNote->text().contains(QStringLiteral("原书")));

    const QString bookLine = m_verse[sijunzi.line + 1];
    const int at = LineStart(m_verse, sijunzi.line + 1) + int(bookLine.indexOf(QStringLiteral("中")));
    Form1->Memo2->SetSelStart(at);
    Form1->Memo2->SetSelLength(1);
    QTest::keyClick(Form1->Memo2, Qt::Key_Delete);
    QVERIFY(Form1->Memo2->Text().contains(QStringLiteral("四君子汤和义")));
    Widgets(window).WayChoice->setCurrentIndex(int(RecitationWindow::Way::Write));
    window->OpenFormula(at);
    QVERIFY(WaitActive(window));
    QCOMPARE(Widgets(window).Prompt->text(), QStringLiteral("四君子汤"));
    const QString note = Widgets(window).EditedNote->text();
    QVERIFY2(note.contains(QStringLiteral("与原书不同")) && note.contains(QStringLiteral("第 1 句")) &&
                 note.contains(bookLine),
             qPrintable(note));
    // The edited verse is what is asked: typed as the pane has it, it is right.
    Type(Widgets(window).Answer, Characters(sijunzi.verse).remove(QStringLiteral("中")));
    QTest::keyClick(Widgets(window).Answer, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(Widgets(window).Note->text(), QStringLiteral("全对"));
    // The line that differs is marked in the verse shown, and only that one.
    const QStringList shown = QTextDocumentFragment::fromHtml(Widgets(window).Verse->text())
                                  .toPlainText()
                                  .replace(QChar::LineSeparator, QLatin1Char('\n'))
                                  .split(QLatin1Char('\n'));
    QCOMPARE(shown.size(), sijunzi.verse.size());
    for (int i = 0; i < shown.size(); ++i)
        QVERIFY2(shown[i].endsWith(QStringLiteral("〔改〕")) == (i == 0), qPrintable(shown[i]));
    // The mark widens the line: the window holds it whole.
    QVERIFY(WaitLayoutSettled(window));
    QVERIFY2(Widgets(window).PagesView->horizontalScrollBar()->maximum() == 0 &&
                 window->width() >= window->minimumSizeHint().width(),
             qPrintable(QStringLiteral("%1 < %2").arg(window->width()).arg(window->minimumSizeHint().width())));

    const QList<QStringList> edited = ExportedCards(window);
    QCOMPARE(edited.size(), 1);
    QCOMPARE(edited[0][0], clean[0][0]);
    QVERIFY(edited[0][1].contains(QStringLiteral("四君子汤和义")));
    QVERIFY2(edited[0][4] != clean[0][4], qPrintable(edited[0][4]));
    QVERIFY2(Widgets(window).EditedNote->text().contains(QStringLiteral("与原书不同")), qPrintable(Widgets(window).EditedNote->text()));
}

// The entry line of a formula deleted: its verse now stands under the formula before; the scope
// names the formula whose verse is drilled, and says that it differs from the book.
void RecitationTest::deletedEntryLineNeverNamesAnotherFormula()
{
    const Formula shengyang = FormulaNamed(QStringLiteral("升阳益胃汤"));
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("升阳益胃汤"));
    QVERIFY(window);
    QCOMPARE(Widgets(window).Scope->itemText(0), QStringLiteral("本方（升阳益胃汤）"));
    Form1->Memo2->SetSelStart(LineStart(m_verse, shengyang.line));
    Form1->Memo2->SetSelLength(int(m_verse[shengyang.line].size()) + 2);
    QTest::keyClick(Form1->Memo2, Qt::Key_Delete);
    QVERIFY(!Form1->Memo2->Text().contains(QStringLiteral("．升阳益胃汤")));
    const QString named = Widgets(window).Scope->itemText(0);
    StartRun(window, RecitationWindow::Way::Reveal);
    QCOMPARE(named, QStringLiteral("本方（%1）").arg(Widgets(window).Prompt->text()));
    QCOMPARE(Widgets(window).Prompt->text(), QStringLiteral("四君子汤"));
    QVERIFY2(Widgets(window).EditedNote->text().contains(QStringLiteral("与原书不同")), qPrintable(Widgets(window).EditedNote->text()));
}

// Midway through a run every way to a new run asks first: 继续这一轮 keeps the run as it was,
// 重新开始 starts the new one. A run with nothing done yet is replaced without asking.
void RecitationTest::runWithProgressIsKeptOrRestartedOnAsking()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    StartRun(window, RecitationWindow::Way::Write, morvasti::RecitationScope::All);
    const auto start = [window] { QTest::keyClick(Widgets(window).Start, Qt::Key_Space); };
    QCOMPARE(AnswerQuestion(start, QStringLiteral("重新开始")), QStringList());
    Type(Widgets(window).Answer, Characters(FormulaNamed(QStringLiteral("四君子汤")).verse));
    QTest::keyClick(Widgets(window).Answer, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(Widgets(window).Next, Qt::Key_Return);
    QCOMPARE(Widgets(window).Prompt->text(), QStringLiteral("升阳益胃汤"));
    Type(Widgets(window).Answer, QStringLiteral("升阳"));
    const QString progress = Widgets(window).Progress->text();
    const std::function<void()> ways[] = {
        start,
        [window] {
            Widgets(window).WayChoice->setFocus();
            QTest::keyClick(Widgets(window).WayChoice, Qt::Key_Return);
        },
        [window] {
            Widgets(window).Hint->setFocus();
            QTest::keyClick(Widgets(window).Hint, Qt::Key_Return);
        },
        [window] { window->OpenFormula(0); },
    };
    for (const auto &way : ways) {
        const QStringList buttons = AnswerQuestion(way, QStringLiteral("继续这一轮"));
        QVERIFY2(buttons.contains(QStringLiteral("继续这一轮")) && buttons.contains(QStringLiteral("重新开始")),
                 qPrintable(buttons.join(QLatin1Char('|'))));
        QCOMPARE(Widgets(window).Progress->text(), progress);
        QCOMPARE(Widgets(window).Prompt->text(), QStringLiteral("升阳益胃汤"));
        QCOMPARE(Widgets(window).Answer->toPlainText(), QStringLiteral("升阳"));
    }
    QVERIFY(!AnswerQuestion(start, QStringLiteral("重新开始")).isEmpty());
    QVERIFY2(Widgets(window).Progress->text().startsWith(QStringLiteral("第 1 首")), qPrintable(Widgets(window).Progress->text()));
    QCOMPARE(Widgets(window).Prompt->text(), QStringLiteral("四君子汤"));
    QVERIFY(Widgets(window).Answer->toPlainText().isEmpty());
}

// Typed extras, a line's worth or up to the bound, wrap inside the window: it grows no wider than
// with the verse typed right.
void RecitationTest::extrasWrapWithinTheWindow()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    const QString verse = Characters(FormulaNamed(QStringLiteral("四君子汤")).verse);
    StartRun(window, RecitationWindow::Way::Write);
    Widgets(window).Answer->setPlainText(verse);
    QTest::keyClick(Widgets(window).Answer, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(Widgets(window).Note->text(), QStringLiteral("全对"));
    QVERIFY(WaitLayoutSettled(window));
    const int width = window->frameGeometry().width();
    const QRect area = window->screen()->availableGeometry();
    const QString next = Characters(FormulaNamed(QStringLiteral("升阳益胃汤")).verse).left(28);
    for (const QString &extra : {next, QString(int(morvasti::kRecitationLimit) - verse.size(), QChar(u'参'))}) {
        StartRun(window, RecitationWindow::Way::Write);
        Widgets(window).Answer->setPlainText(verse + extra);
        QTest::keyClick(Widgets(window).Answer, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(Widgets(window).Score->text(), QStringLiteral("42 / 42 字，多 %1 字").arg(extra.size()));
        QVERIFY(WaitLayoutSettled(window));
        QVERIFY2(window->frameGeometry().width() <= width,
                 qPrintable(QStringLiteral("%1 > %2").arg(window->frameGeometry().width()).arg(width)));
        QCOMPARE(Widgets(window).PagesView->horizontalScrollBar()->maximum(), 0);
        QVERIFY(area.contains(window->frameGeometry()));
    }
}

// Tab in 默写 goes only to controls a reader can see, each with a name: no filler, no empty label.
void RecitationTest::onlyVisibleControlsTakeTheFocus()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    StartRun(window, RecitationWindow::Way::Write);
    QCOMPARE(QApplication::focusWidget(), Widgets(window).Answer);
    QSet<QWidget *> seen;
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        seen << focus;
        const QString what = QStringLiteral("%1 %2").arg(focus->metaObject()->className(), focus->objectName());
        QVERIFY2(focus->window() == window && focus->isVisible(), qPrintable(what));
        QString name = focus->accessibleName();
        if (auto *button = qobject_cast<QAbstractButton *>(focus); button && name.isEmpty())
            name = button->text();
        QVERIFY2(!name.isEmpty(), qPrintable(what));
        if (auto *label = qobject_cast<QLabel *>(focus))
            QVERIFY2(!label->text().isEmpty(), qPrintable(what));
    }
    QVERIFY(seen.contains(Widgets(window).Answer) && seen.contains(Widgets(window).Export) && seen.contains(Widgets(window).Check));
}

// The smaller things a reader meets: boxes named by their captions, each way's description of
// the answer box, 朗读 where it does something, 看答案's note over the answer below it, 注音 over
// 接句's half, 认方 by initials.
void RecitationTest::controlsSayWhatTheyAre()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    const QList<QPair<QComboBox *, QString>> boxes{{Widgets(window).Scope, QStringLiteral("范围")},
                                                   {Widgets(window).Category, QStringLiteral("分类")},
                                                   {Widgets(window).Order, QStringLiteral("顺序")},
                                                   {Widgets(window).WayChoice, QStringLiteral("方式")},
                                                   {Widgets(window).Repeats, QStringLiteral("遍数")}};
    for (const auto &[box, name] : boxes) {
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(box);
        QVERIFY(read);
        QCOMPARE(read->text(QAccessible::Name), name);
        QCOMPARE(read->text(QAccessible::Value), box->currentText());
    }
    for (int i = 0; i < Widgets(window).WayChoice->count(); ++i) {
        Widgets(window).WayChoice->setCurrentIndex(i);
        const bool reveal = Widgets(window).WayChoice->currentData().toInt() == int(RecitationWindow::Way::Reveal);
        QCOMPARE(Widgets(window).Speak->isEnabled(), reveal);
    }
    QVERIFY(Widgets(window).Speak->toolTip().contains(QStringLiteral("逐句显示")));

    StartRun(window, RecitationWindow::Way::Write);
    const QString write = Widgets(window).Answer->accessibleDescription();
    QTest::keyClick(Widgets(window).ShowAnswer, Qt::Key_Space);
    QCOMPARE(Widgets(window).Note->text(), QStringLiteral("答案如下，稍后再练"));
    QVERIFY(Widgets(window).Verse->mapTo(window, QPoint()).y() > Widgets(window).Note->mapTo(window, QPoint()).y());

    StartRun(window, RecitationWindow::Way::NextHalf);
    QVERIFY2(Widgets(window).Answer->accessibleDescription() != write &&
                 Widgets(window).Answer->accessibleDescription().contains(QStringLiteral("下句")),
             qPrintable(Widgets(window).Answer->accessibleDescription()));
    QVERIFY(!Widgets(window).Prompt->text().contains(QStringLiteral("yì")));
    Widgets(window).Readings->setChecked(true);
    // 四君子汤中和义: a reading over the half shown, 义 among them.
    QVERIFY2(Widgets(window).Prompt->text().contains(QStringLiteral("yì")), qPrintable(Widgets(window).Prompt->text()));
    Widgets(window).Readings->setChecked(false);

    StartRun(window, RecitationWindow::Way::Name);
    QCOMPARE(Widgets(window).Prompt->text(), QStringLiteral("这是哪一方？"));
    Widgets(window).NameAnswer->setFocus();
    Type(Widgets(window).NameAnswer, QStringLiteral("sjzt"));
    QTest::keyClick(Widgets(window).NameAnswer, Qt::Key_Return);
    QCOMPARE(Widgets(window).Note->text(), QStringLiteral("对：四君子汤"));
}

// 组成: the formula's name asked, its drugs typed in any order and marked one by one. The
// compositions here are the textbook's, written into the test: 四君子汤 人参 白术 茯苓 甘草;
// 桂枝汤 桂枝 白芍 生姜 大枣 甘草.
void RecitationTest::compositionMarksEachDrug_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("shown");
    QTest::newRow("near name, mixed separators")
        << QStringLiteral("四君子汤") << QStringLiteral("党参 白术、茯苓　甘草") << QStringLiteral("3 / 4 味，错 1 味")
        << QStringLiteral("党参 不是 人参：") << QStringLiteral("人参（写成了 党参）　白术　茯苓　甘草");
    QTest::newRow("missing and extra, any order")
        << QStringLiteral("四君子汤") << QStringLiteral("白术，人参 黄芪") << QStringLiteral("2 / 4 味，错 1 味")
        << QStringLiteral("漏了 茯苓；漏了 甘草；多了 黄芪") << QStringLiteral("人参　白术　茯苓　甘草\n黄芪");
    QTest::newRow("accepted name") << QStringLiteral("桂枝汤") << QStringLiteral("大枣 生姜 甘草 芍药 桂枝")
                                   << QStringLiteral("5 / 5 味") << QStringLiteral("全对")
                                   << QStringLiteral("桂枝　白芍　甘草　生姜\n大枣");
}

void RecitationTest::compositionMarksEachDrug()
{
    QFETCH(QString, formula);
    QFETCH(QString, typed);
    QFETCH(QString, score);
    QFETCH(QString, said);
    QFETCH(QString, shown);
    RecitationWindow *window = OpenRecitationAt(formula);
    QVERIFY(window);
    StartRun(window, RecitationWindow::Way::Composition);
    QCOMPARE(Widgets(window).Prompt->text(), formula);
    QVERIFY2(Widgets(window).Progress->text().startsWith(QStringLiteral("第 1 方，共 ")), qPrintable(Widgets(window).Progress->text()));
    QVERIFY(Widgets(window).Verse->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), Widgets(window).Answer);
    QCOMPARE(Widgets(window).Answer->accessibleName(), QStringLiteral("组成"));
    Type(Widgets(window).Answer, typed);
    // Enter checks: the drugs are typed on one line.
    QTest::keyClick(Widgets(window).Answer, Qt::Key_Return);
    QCOMPARE(Widgets(window).Score->text(), score);
    QCOMPARE(Widgets(window).Verse->accessibleName(), QStringLiteral("药味"));
    QVERIFY2(Widgets(window).Verse->accessibleDescription().contains(said), qPrintable(Widgets(window).Verse->accessibleDescription()));
    const QString plain =
        QTextDocumentFragment::fromHtml(Widgets(window).Verse->text()).toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n'));
    QCOMPARE(plain, shown);
    const bool right = said == QStringLiteral("全对");
    QCOMPARE(Widgets(window).Verse->text().contains(RecitationErrorColour().name()), !right);
    QCOMPARE(Widgets(window).Note->text().startsWith(QStringLiteral("全对")), right);
    // A near name's reason is told where the reader looks.
    if (typed.contains(QStringLiteral("党参")))
        QVERIFY2(Widgets(window).Note->text().contains(QStringLiteral("党参是")), qPrintable(Widgets(window).Note->text()));
    QCOMPARE(Widgets(window).Next->text(), QStringLiteral("下一方"));
    QVERIFY(Widgets(window).Answer->isReadOnly());
    // The marks stand under the answer, which keeps to a few lines.
    QTRY_VERIFY(Widgets(window).Verse->mapTo(window, QPoint()).y() > Widgets(window).Answer->mapTo(window, QPoint()).y());
    QCOMPARE(Widgets(window).Answer->maximumHeight(), Widgets(window).Answer->minimumHeight());
}

// 首字提示 gives each drug's first character; a formula missed comes back and the summary names
// it; 再练错题 asks it again. The options that do nothing in 组成 are greyed.
void RecitationTest::compositionHintRelearningAndSummary()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    Widgets(window).WayChoice->setCurrentIndex(int(RecitationWindow::Way::Composition));
    QVERIFY(Widgets(window).Hint->isEnabled());
    QVERIFY(!Widgets(window).Speak->isEnabled());
    QVERIFY(!Widgets(window).Readings->isEnabled());
    QVERIFY(!Widgets(window).Repeats->isEnabled());
    QVERIFY(!Widgets(window).Blanks->isEnabled());
    Widgets(window).Hint->setChecked(true);
    StartRun(window, RecitationWindow::Way::Composition);
    // The entry's verse names four formulas: 四君子汤, then 六君子汤, 异功散, 香砂六君子汤.
    QCOMPARE(Widgets(window).Progress->text(), QStringLiteral("第 1 方，共 4 方 · 记住 0 方"));
    QCOMPARE(Widgets(window).Note->text(), QStringLiteral("首字：人 白 茯 甘"));
    Widgets(window).Hint->setChecked(false);
    QCOMPARE(Widgets(window).Note->text(), QString());

    const QList<QPair<QString, QString>> answers{
        {QStringLiteral("四君子汤"), QStringLiteral("党参 白术 茯苓 甘草")},
        {QStringLiteral("六君子汤"), QStringLiteral("人参 白术 茯苓 甘草 半夏 陈皮")},
        {QStringLiteral("异功散"), QStringLiteral("人参 白术 茯苓 甘草 橘皮")},
        {QStringLiteral("香砂六君子汤"), QStringLiteral("人参 白术 茯苓 甘草 半夏 陈皮 木香 砂仁")},
        {QStringLiteral("四君子汤"), QStringLiteral("人参 白术 茯苓 甘草")}};
    for (int i = 0; i < answers.size(); ++i) {
        QCOMPARE(Widgets(window).Prompt->text(), answers[i].first);
        QCOMPARE(Widgets(window).Note->text() == QStringLiteral("再练一次"), i == 4);
        Type(Widgets(window).Answer, answers[i].second);
        QTest::keyClick(Widgets(window).Answer, Qt::Key_Return);
        QVERIFY2(Widgets(window).Note->text().startsWith(i == 0 ? QStringLiteral("有错") : QStringLiteral("全对")),
                 qPrintable(answers[i].first + Widgets(window).Note->text()));
        QTest::keyClick(Widgets(window).Answer, Qt::Key_Return);
    }
    QCOMPARE(Widgets(window).Pages->currentIndex(), 1);
    QVERIFY2(Widgets(window).SummaryText->text().startsWith(QStringLiteral("练完了：共 4 方，第一次就对的 3 方。")),
             qPrintable(Widgets(window).SummaryText->text()));
    QCOMPARE(Widgets(window).SummaryList->count(), 1);
    QCOMPARE(Widgets(window).SummaryList->item(0)->text(), QStringLiteral("四君子汤（错 1 次）"));
    QTest::keyClick(Widgets(window).Retry, Qt::Key_Space);
    QCOMPARE(Widgets(window).Progress->text(), QStringLiteral("第 1 方，共 1 方 · 记住 0 方"));
    QCOMPARE(Widgets(window).Prompt->text(), QStringLiteral("四君子汤"));
}

// 挖空 in 默写: only the drug mentions are hidden, one cell a character, and the answer is the
// mentions as the verse writes them (参 for 人参), in order.
void RecitationTest::blanksHideOnlyTheDrugs_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("said");
    QTest::newRow("right") << QStringLiteral("参 术 茯苓 甘草　夏 陈 半夏 香 砂") << QStringLiteral("9 / 9 处")
                           << QStringLiteral("全对");
    QTest::newRow("wrong and missing") << QStringLiteral("参、芪、茯苓、甘草、夏、陈、半夏、香")
                                       << QStringLiteral("7 / 9 处")
                                       << QStringLiteral("第 2 处写成了 芪，应为 术；第 9 处漏了，应为 砂");
    QTest::newRow("one extra") << QStringLiteral("参 术 茯苓 甘草 夏 陈 半夏 香 砂 姜")
                               << QStringLiteral("9 / 9 处，多 1 处") << QStringLiteral("多了 姜");
}

void RecitationTest::blanksHideOnlyTheDrugs()
{
    QFETCH(QString, typed);
    QFETCH(QString, score);
    QFETCH(QString, said);
    const Formula sijunzi = FormulaNamed(QStringLiteral("四君子汤"));
    RecitationWindow *window = OpenRecitationAt(sijunzi.name);
    QVERIFY(window);
    QCOMPARE(Widgets(window).Blanks->accessibleName(), QStringLiteral("挖空"));
    Widgets(window).WayChoice->setCurrentIndex(int(RecitationWindow::Way::Write));
    QVERIFY(Widgets(window).Blanks->isEnabled());
    // Its accelerator ticks it.
    QTest::keyClick(window, Qt::Key_K, Qt::AltModifier);
    QTRY_VERIFY(Widgets(window).Blanks->isChecked());
    StartRun(window, RecitationWindow::Way::Write);
    QCOMPARE(Widgets(window).Prompt->text(), sijunzi.name);
    QCOMPARE(Widgets(window).Answer->accessibleName(), QStringLiteral("挖空"));
    const QStringList hidden = QTextDocumentFragment::fromHtml(Widgets(window).Verse->text())
                                   .toPlainText()
                                   .replace(QChar::LineSeparator, QLatin1Char('\n'))
                                   .split(QLatin1Char('\n'));
    QCOMPARE(hidden, (QStringList{QStringLiteral("四君子汤中和义　□□□□□□比"), QStringLiteral("益以□□名六君　祛痰补气阳虚饵"),
                                  QStringLiteral("除却□□名异功　或加□□胃寒使")}));
    // The hidden verse is the question: above the answer, where it is seen while typing.
    QTRY_VERIFY(Widgets(window).Verse->mapTo(window, QPoint()).y() < Widgets(window).Answer->mapTo(window, QPoint()).y());
    // 首字提示 puts each blank's first character in its first cell.
    Widgets(window).Hint->setChecked(true);
    QVERIFY2(QTextDocumentFragment::fromHtml(Widgets(window).Verse->text()).toPlainText().contains(QStringLiteral("参术茯□甘□比")),
             qPrintable(Widgets(window).Verse->text()));
    Widgets(window).Hint->setChecked(false);

    Type(Widgets(window).Answer, typed);
    QTest::keyClick(Widgets(window).Answer, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(Widgets(window).Score->text(), score);
    QVERIFY2(Widgets(window).Verse->accessibleDescription().endsWith(said), qPrintable(Widgets(window).Verse->accessibleDescription()));
    // Checked, the verse stands whole, the blanks filled with what the verse writes.
    const QString shown = QTextDocumentFragment::fromHtml(Widgets(window).Verse->text()).toPlainText();
    QVERIFY2(Characters(QStringList{shown}).remove(QChar::LineSeparator).remove(QChar('\n')).startsWith(Characters(sijunzi.verse)),
             qPrintable(shown));
    const bool right = said == QStringLiteral("全对");
    QCOMPARE(Widgets(window).Verse->text().contains(RecitationErrorColour().name()), !right);
    QTest::keyClick(Widgets(window).Answer, Qt::Key_Return);
    QCOMPARE(Widgets(window).Pages->currentIndex(), right ? 1 : 0);
}

// Composition cards: a card a formula the verse names, its name on the front, its drugs and the
// verse on the back; ids the same from one export to the next and never a verse card's. An
// edited verse gives its entry's cards ids of their own, as it does the verse card.
void RecitationTest::compositionCardsKeepTheirIds()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    QCOMPARE(Widgets(window).CardContent->accessibleName(), QStringLiteral("卡片内容"));
    Widgets(window).Scope->setCurrentIndex(int(morvasti::RecitationScope::Category));
    const QList<QStringList> verseCards = ExportedCards(window);
    QVERIFY(!verseCards.isEmpty());
    Widgets(window).CardContent->setCurrentIndex(1);
    QCOMPARE(Widgets(window).CardContent->currentText(), QStringLiteral("组成"));
    const SaveDialogSeen seen = ExportWith(window, [](QFileDialog *dialog) { dialog->reject(); });
    QCOMPARE(seen.suggested, QStringLiteral("补益之剂·组成.txt"));

    const QList<QStringList> first = ExportedCards(window);
    QVERIFY2(Widgets(window).EditedNote->text().startsWith(QStringLiteral("已导出 %1 张卡片").arg(first.size())),
             qPrintable(Widgets(window).EditedNote->text()));
    const QList<QStringList> second = ExportedCards(window);
    QVERIFY(first.size() > verseCards.size());
    QCOMPARE(second, first);
    QCOMPARE(first[0][0], QStringLiteral("四君子汤"));
    QVERIFY2(first[0][1].startsWith(QStringLiteral("人参、白术、茯苓、甘草<br>四君子汤中和义")), qPrintable(first[0][1]));
    QCOMPARE(first[1][0], QStringLiteral("六君子汤"));
    QVERIFY2(first[1][1].startsWith(QStringLiteral("人参、白术、茯苓、甘草、半夏、陈皮<br>")), qPrintable(first[1][1]));
    QSet<QString> ids, verseIds;
    for (const QStringList &card : verseCards)
        verseIds << card[4];
    for (const QStringList &card : first) {
        QCOMPARE(card.size(), 5);
        QCOMPARE(card[2], QStringLiteral("Morvasti::补益之剂"));
        QVERIFY2(!verseIds.contains(card[4]), qPrintable(card[4]));
        ids << card[4];
    }
    QCOMPARE(ids.size(), first.size());

    // 中 deleted from 四君子汤's first line: the four cards of its entry change their ids, the
    // others keep theirs.
    const Formula sijunzi = FormulaNamed(QStringLiteral("四君子汤"));
    const int at = LineStart(m_verse, sijunzi.line + 1) + int(m_verse[sijunzi.line + 1].indexOf(QStringLiteral("中")));
    Form1->Memo2->SetSelStart(at);
    Form1->Memo2->SetSelLength(1);
    QTest::keyClick(Form1->Memo2, Qt::Key_Delete);
    const QList<QStringList> edited = ExportedCards(window);
    QCOMPARE(edited.size(), first.size());
    for (int i = 0; i < first.size(); ++i) {
        const bool ofTheEntry = i < 4;
        QCOMPARE(edited[i][0], first[i][0]);
        QVERIFY2((edited[i][4] != first[i][4]) == ofTheEntry, qPrintable(first[i][0]));
        QCOMPARE(edited[i][1].contains(QStringLiteral("四君子汤和义")), ofTheEntry);
    }
    QVERIFY2(Widgets(window).EditedNote->text().contains(QStringLiteral("其中 1 首的方歌与原书不同")),
             qPrintable(Widgets(window).EditedNote->text()));
}

void RecitationTest::answersInEitherScript_data()
{
    QTest::addColumn<bool>("traditional");
    QTest::addColumn<bool>("typedTraditional");
    QTest::newRow("简, typed 简") << false << false;
    QTest::newRow("简, typed 繁") << false << true;
    QTest::newRow("繁, typed 简") << true << false;
    QTest::newRow("繁, typed 繁") << true << true;
}

// 默写 of 四君子汤 (with 参术 in it: 參朮) and 认方 by name, typed in either script, are right in
// either script shown; in 繁 the verse and the name are shown in traditional characters.
void RecitationTest::answersInEitherScript()
{
    QFETCH(bool, traditional);
    QFETCH(bool, typedTraditional);
    const QStringList traditionalLines = LinesOfUtf8(morvasti::VerseTraditionalText());
    const Formula formula = FormulaNamed(QStringLiteral("四君子汤"));
    QStringList verse = formula.verse;
    if (typedTraditional)
        for (int i = 0; i < verse.size(); ++i)
            verse[i] = traditionalLines[formula.line + 1 + i];
    QVERIFY(Characters(verse).contains(typedTraditional ? QStringLiteral("參朮") : QStringLiteral("参术")));
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    if (traditional)
        Form1->ToggleScript();
    QCOMPARE(window->ShowsTraditional(), traditional);
    StartRun(window, RecitationWindow::Way::Write);
    QCOMPARE(Widgets(window).Prompt->text(), traditional ? QStringLiteral("四君子湯") : QStringLiteral("四君子汤"));
    Type(Widgets(window).Answer, Characters(verse));
    QTest::keyClick(Widgets(window).Answer, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(Widgets(window).Score->text(), QStringLiteral("42 / 42 字"));
    const QString shown = QTextDocumentFragment::fromHtml(Widgets(window).Verse->text()).toPlainText();
    QVERIFY2(shown.contains(traditional ? QStringLiteral("參朮") : QStringLiteral("参术")), qPrintable(shown));

    StartRun(window, RecitationWindow::Way::Name);
    Widgets(window).NameAnswer->setFocus();
    Type(Widgets(window).NameAnswer, typedTraditional ? QStringLiteral("四君子湯") : QStringLiteral("四君子汤"));
    QTest::keyClick(Widgets(window).NameAnswer, Qt::Key_Return);
    QCOMPARE(Widgets(window).Note->text(), QStringLiteral("对：%1").arg(traditional ? QStringLiteral("四君子湯")
                                                                       : QStringLiteral("四君子汤")));
}

// The cards of a category exported in 繁 have the ids of those exported in 简, and their
// fronts and verses in traditional characters.
void RecitationTest::cardsInEitherScriptKeepTheirIds()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    Widgets(window).Scope->setCurrentIndex(int(morvasti::RecitationScope::Category));
    const QList<QStringList> simplified = ExportedCards(window);
    Form1->ToggleScript();
    const QList<QStringList> traditional = ExportedCards(window);
    QVERIFY(!simplified.isEmpty());
    QCOMPARE(traditional.size(), simplified.size());
    for (int i = 0; i < simplified.size(); ++i) {
        QCOMPARE(traditional[i].size(), 5);
        QCOMPARE(traditional[i][4], simplified[i][4]);
        QVERIFY(traditional[i][0] != simplified[i][0]);
        QVERIFY2(traditional[i][0].startsWith(QStringLiteral("補益之劑")), qPrintable(traditional[i][0]));
    }
    QVERIFY2(traditional[0][1].contains(QStringLiteral("參朮")), qPrintable(traditional[0][1]));
}

MORVASTI_WINDOW_TEST_MAIN(RecitationTest)

// Every text of the window a reader sees or hears, in every way of recitation, before and after
// a check and in the summary: a question mark, comma, colon, semicolon or exclamation mark
// beside a Chinese character is the full-width one.
void RecitationTest::chineseTextsHaveFullWidthPunctuation()
{
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    QVERIFY(window);
    const QRegularExpression halfWidth(QStringLiteral(
        "[\\x{3400}-\\x{9fff}\\x{3000}-\\x{303f}\\x{ff00}-\\x{ffef}] ?[?!,:;]|[?!,:;] ?[\\x{3400}-\\x{9fff}]"));
    QStringList wrong;
    const auto look = [&](const QString &where) {
        QStringList texts{window->windowTitle()};
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(window))
                continue;
            texts << w->accessibleName() << w->accessibleDescription() << w->toolTip();
            if (auto *label = qobject_cast<QLabel *>(w))
                texts << QTextDocumentFragment::fromHtml(label->text()).toPlainText();
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                texts << button->text();
            else if (auto *box = qobject_cast<QComboBox *>(w))
                for (int i = 0; i < box->count(); ++i)
                    texts << box->itemText(i);
            else if (auto *line = qobject_cast<QLineEdit *>(w))
                texts << line->placeholderText();
            else if (auto *edit = qobject_cast<QPlainTextEdit *>(w))
                texts << edit->placeholderText();
        }
        for (const QString &text : texts)
            if (text.contains(halfWidth))
                wrong << where + QLatin1String(": ") + text;
    };
    look(QStringLiteral("before a run"));
    for (const auto way : {RecitationWindow::Way::Reveal, RecitationWindow::Way::Write, RecitationWindow::Way::NextHalf,
                           RecitationWindow::Way::Name}) {
        StartRun(window, way);
        const QString name = Widgets(window).WayChoice->currentText();
        look(name);
        Widgets(window).Answer->setPlainText(QStringLiteral("四君子汤中和"));
        Widgets(window).NameAnswer->setText(QStringLiteral("四物汤"));
        if (way == RecitationWindow::Way::Reveal)
            QTest::keyClick(Widgets(window).Verse, Qt::Key_Return);
        else
            window->CheckOrNext();
        look(name + QStringLiteral(", checked"));
    }
    // To the summary: 四君子汤 missed in 认方 comes back, then right.
    window->CheckOrNext();
    Widgets(window).NameAnswer->setText(QStringLiteral("四君子汤"));
    window->CheckOrNext();
    window->CheckOrNext();
    QVERIFY(Widgets(window).SummaryText->isVisible());
    look(QStringLiteral("summary"));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

#include "RecitationTest.moc"
