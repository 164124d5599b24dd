// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// The context menus a reader can open in the real window, on Qt's offscreen platform: each is
// opened as the reader opens it, read while it is up and closed again. Their words are Chinese
// (a key in the key column and an access key such as "(&C)" are keys, not words) and they are
// drawn in the window's own font; the panes' and the list's menus end with the reader's entries,
// each doing what its key does.
#include "WindowTestMain.h"

#include "CaptionBar.h"
#include "SkinFrame.h"
#include "CompositionWindow.h"
#include "FindWindow.h"
#include "PaneDocument.h"
#include "RecitationControls.h"
#include "RecitationWindow.h"

#include "RecitationRun.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QFontInfo>
#include <QFontMetrics>
#include <QListView>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>

using namespace platform;

namespace {

enum class Target {
    VersePane,
    VersePaneByMenuKey,
    VerseScrollBar,
    IntroductionPane,
    IntroductionScrollBar,
    CategoryList,
    CategoryListByMenuKey,
    FindField,
    FindListScrollBar,
    CaptionBar,
};

// The widget that receives the reader's right click, with the page it lies on shown (and the
// find window open for its two).
QWidget *Prepare(Target target)
{
    const bool introduction =
        target == Target::IntroductionPane || target == Target::IntroductionScrollBar;
    Form1->PageControl1->SetActivePage(introduction ? Form1->TabSheet1 : Form1->TabSheet2);
    switch (target) {
    case Target::VersePane:
        return Form1->Memo2->viewport();
    case Target::VersePaneByMenuKey:
        Form1->Memo2->setFocus();
        return Form1->Memo2;
    case Target::VerseScrollBar:
        return Form1->Memo2->verticalScrollBar();
    case Target::IntroductionPane:
        return Form1->Memo1->viewport();
    case Target::IntroductionScrollBar:
        return Form1->Memo1->verticalScrollBar();
    case Target::CategoryList:
        return Form1->ListBox1->viewport();
    case Target::CategoryListByMenuKey:
        Form1->ListBox1->setFocus();
        return Form1->ListBox1;
    case Target::FindField:
    case Target::FindListScrollBar: {
        Form1->OpenFind();
        FindWindow *find = Form1->FindTool();
        if (!find || !QTest::qWaitForWindowExposed(find))
            return nullptr;
        return target == Target::FindField ? static_cast<QWidget *>(find->Query)
                                           : find->List->verticalScrollBar();
    }
    case Target::CaptionBar:
        return skin::CaptionBarOf(Form1);
    }
    return nullptr;
}

// The context-menu event for widget: the menu key sends it to the control with the focus (a
// pane, the list), a right click to the part under the pointer (a pane's viewport).
void SendContextMenuEvent(QWidget *widget)
{
    const QPoint at = widget->rect().center();
    const auto reason = qobject_cast<QAbstractScrollArea *>(widget) ? QContextMenuEvent::Keyboard
                                                                    : QContextMenuEvent::Mouse;
    QContextMenuEvent event(reason, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &event);
}

// Opens the menu of widget as a right click at its centre does, hands the menu to read while
// it is up, then closes it. A scroll bar runs its menu in a loop of its own, so the menu is
// read from a timer. False when no menu opened.
bool WithMenuOf(QWidget *widget, bool rightPress, const std::function<void(QMenu *)> &read)
{
    return WithPopupMenu(
        [&] {
            if (rightPress) // the caption bar opens its menu on the press
                QTest::mousePress(widget, Qt::RightButton, Qt::NoModifier, widget->rect().center());
            else
                SendContextMenuEvent(widget);
        },
        read);
}

// The entries of a menu and of its submenus, as shown (separators and hidden entries left out).
QList<QAction *> EntriesOf(const QMenu *menu)
{
    QList<QAction *> entries;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        entries << action;
        if (action->menu())
            entries << EntriesOf(action->menu());
    }
    return entries;
}

// An entry's words: its text without the key after the tab and without a trailing access key
// "(&X)", the way menus in Chinese show the letter to press.
QString WordsOf(const QAction *action)
{
    static const QRegularExpression accessKey(QStringLiteral("\\(&[A-Za-z0-9]\\)$"));
    QString words = action->text().section(QLatin1Char('\t'), 0, 0);
    words.remove(accessKey);
    return words.remove(QLatin1Char('&'));
}

QString KeyOf(const QAction *action)
{
    const QString afterTab = action->text().section(QLatin1Char('\t'), 1);
    return afterTab.isEmpty() ? action->shortcut().toString(QKeySequence::NativeText) : afterTab;
}

// The entry with these words in the menu of widget, triggered as a reader clicks it.
bool ClickEntry(QWidget *widget, const QString &words)
{
    bool clicked = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (clicked || !menu || !menu->isVisible())
            return;
        for (QAction *action : EntriesOf(menu)) {
            if (WordsOf(action) == words) {
                clicked = true;
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                  menu->actionGeometry(action).center());
                return;
            }
        }
        menu->close();
        clicked = true; // no such entry: nothing to wait for
    });
    poll.start();
    SendContextMenuEvent(widget);
    QElapsedTimer clock;
    clock.start();
    while (!clicked && clock.elapsed() < 5000)
        QTest::qWait(5);
    QTest::qWait(0);
    return !QApplication::activePopupWidget();
}

} // namespace

class MenuTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void menusSpeakChineseInTheWindowFont_data();
    void menusSpeakChineseInTheWindowFont();
    void readerEntriesEndTheMenu_data();
    void readerEntriesEndTheMenu();
    void entryDoesWhatItsKeyDoes_data();
    void entryDoesWhatItsKeyDoes();
    void saveDialogSpeaksChinese();
    void cleanup();
};

void MenuTest::initTestCase()
{
    QVERIFY(Form1);
    QVERIFY(ShowActiveForm1());
}

void MenuTest::cleanup()
{
    QVERIFY(RestoreForm1());
    QCOMPARE(Form1->PageControl1->ActivePage(), Form1->TabSheet2);
}

void MenuTest::menusSpeakChineseInTheWindowFont_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<bool>("rightPress");
    QTest::newRow("verse pane") << Target::VersePane << false;
    QTest::newRow("verse pane's scroll bar") << Target::VerseScrollBar << false;
    QTest::newRow("introduction pane") << Target::IntroductionPane << false;
    QTest::newRow("introduction pane's scroll bar") << Target::IntroductionScrollBar << false;
    QTest::newRow("category list") << Target::CategoryList << false;
    QTest::newRow("find field") << Target::FindField << false;
    QTest::newRow("find list's scroll bar") << Target::FindListScrollBar << false;
    QTest::newRow("caption bar's system menu") << Target::CaptionBar << true;
}

void MenuTest::menusSpeakChineseInTheWindowFont()
{
    QFETCH(Target, target);
    QFETCH(bool, rightPress);
    QWidget *widget = Prepare(target);
    QVERIFY(widget);
    QVERIFY(widget->isVisible());

    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    const QFontInfo window(Form1->font());
    QStringList english, otherFont, missingGlyphs;
    int entries = 0;
    const bool opened = WithMenuOf(widget, rightPress, [&](QMenu *menu) {
        for (QAction *action : EntriesOf(menu)) {
            ++entries;
            const QString words = WordsOf(action);
            if (words.contains(latin))
                english << action->text();
            const QFont font = action->font().resolve(menu->font());
            const QFontInfo drawn(font);
            if (drawn.family() != window.family() || drawn.pixelSize() != window.pixelSize())
                otherFont << QStringLiteral("%1 (%2 %3px)").arg(words, drawn.family()).arg(drawn.pixelSize());
            const QFontMetrics metrics(font);
            for (const char32_t c : words.toUcs4())
                if (c > 0x2000 && !metrics.inFontUcs4(c))
                    missingGlyphs << QString::fromUcs4(&c, 1);
        }
    });
    QVERIFY2(opened, "no menu opened");
    qInfo("%d entries", entries);
    QVERIFY(entries > 0);
    QStringList faults;
    if (!english.isEmpty())
        faults << QStringLiteral("in English: ") + english.join(QStringLiteral(", "));
    if (!otherFont.isEmpty())
        faults << QStringLiteral("not in the window's font %1 %2px: ")
                          .arg(window.family())
                          .arg(window.pixelSize()) +
                      otherFont.join(QStringLiteral(", "));
    if (!missingGlyphs.isEmpty())
        faults << QStringLiteral("drawn by a fallback font: ") + missingGlyphs.join(QString());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void MenuTest::readerEntriesEndTheMenu_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<bool>("afterEditEntries");
    QTest::newRow("verse pane") << Target::VersePane << true;
    QTest::newRow("verse pane, menu key") << Target::VersePaneByMenuKey << true;
    QTest::newRow("introduction pane") << Target::IntroductionPane << true;
    QTest::newRow("category list") << Target::CategoryList << false;
    QTest::newRow("category list, menu key") << Target::CategoryListByMenuKey << false;
}

// After the edit's own entries and a separator (the list has none of its own): find, in the
// panes 组成, the three text sizes, and in the panes 注音 (the verse pane's 药名), 简/繁 and 朗读,
// each with its key in the key column.
void MenuTest::readerEntriesEndTheMenu()
{
    QFETCH(Target, target);
    QFETCH(bool, afterEditEntries);
    QWidget *widget = Prepare(target);
    QVERIFY(widget);
    QStringList expected{QStringLiteral("查找…\tCtrl+F")};
    // The panes offer 组成 beside find (the list has no caret in a formula).
    if (afterEditEntries)
        expected << QStringLiteral("组成…\tCtrl+D");
    expected << QStringLiteral("放大\tCtrl+=") << QStringLiteral("缩小\tCtrl+-") << QStringLiteral("原始大小\tCtrl+0");
    // A pane's menu ends with 注音 and 朗读 (the list has no text to read), the verse pane's with
    // 药名 after 注音, both with 简/繁 before 朗读.
    if (afterEditEntries) {
        expected << QStringLiteral("注音\tCtrl+P");
        if (target == Target::VersePane || target == Target::VersePaneByMenuKey)
            expected << QStringLiteral("药名\tCtrl+J");
        expected << QStringLiteral("简/繁\tCtrl+T") << QStringLiteral("朗读\tCtrl+L");
    }
    QStringList tail, before;
    bool separatorBefore = false;
    QVERIFY(WithMenuOf(widget, false, [&](QMenu *menu) {
        QList<QAction *> actions = menu->actions();
        const qsizetype first = actions.size() - expected.size();
        for (qsizetype i = 0; i < actions.size(); ++i) {
            const QString shown = WordsOf(actions[i]) + QLatin1Char('\t') + KeyOf(actions[i]);
            if (i >= first)
                tail << shown;
            else if (!actions[i]->isSeparator())
                before << WordsOf(actions[i]);
        }
        separatorBefore = first > 0 && actions[first - 1]->isSeparator();
    }));
    QCOMPARE(tail, expected);
    if (afterEditEntries) {
        QVERIFY(separatorBefore);
        QVERIFY2(before.contains(QStringLiteral("复制")) && before.contains(QStringLiteral("全选")),
                 qPrintable(before.join(QLatin1Char(' '))));
    } else {
        QVERIFY(before.isEmpty());
    }
}

void MenuTest::entryDoesWhatItsKeyDoes_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("key");
    // Steps taken up before the key or the entry acts, so that each has something to do.
    QTest::addColumn<int>("stepsBefore");
    for (const auto &[name, target] : {std::pair{"verse pane", Target::VersePane},
                                       std::pair{"introduction pane", Target::IntroductionPane},
                                       std::pair{"category list", Target::CategoryList}}) {
        QTest::addRow("%s: 放大", name) << target << QStringLiteral("放大") << int(Qt::Key_Equal) << 0;
        QTest::addRow("%s: 缩小", name) << target << QStringLiteral("缩小") << int(Qt::Key_Minus) << 0;
        QTest::addRow("%s: 原始大小", name) << target << QStringLiteral("原始大小") << int(Qt::Key_0) << 2;
        QTest::addRow("%s: 查找…", name) << target << QStringLiteral("查找…") << int(Qt::Key_F) << 0;
        if (target != Target::CategoryList) {
            QTest::addRow("%s: 注音", name) << target << QStringLiteral("注音") << int(Qt::Key_P) << 0;
            QTest::addRow("%s: 组成…", name) << target << QStringLiteral("组成…") << int(Qt::Key_D) << 0;
        }
        if (target == Target::VersePane)
            QTest::addRow("%s: 药名", name) << target << QStringLiteral("药名") << int(Qt::Key_J) << 0;
    }
}

// The key and the entry, each from the same start: the control's text size and row height, the
// find window's state and query, and the pane's selection come out the same, and changed.
void MenuTest::entryDoesWhatItsKeyDoes()
{
    QFETCH(Target, target);
    QFETCH(QString, entry);
    QFETCH(int, key);
    QFETCH(int, stepsBefore);
    QWidget *widget = Prepare(target);
    QVERIFY(widget);
    QWidget *control = widget->parentWidget(); // the pane or the list, of its viewport
    auto *pane = qobject_cast<TMemo *>(control);

    struct State
    {
        int pixels = 0, rowHeight = 0, selStart = 0, selLength = 0;
        bool findShown = false, readings = false, drugNames = false, compositionShown = false;
        QString query;
        bool operator==(const State &) const = default;
    };
    const auto start = [&] {
        if (FindWindow *find = Form1->FindTool()) {
            find->close();
            find->Query->clear();
        }
        if (CompositionWindow *composition = Form1->CompositionTool())
            composition->close();
        Form1->activateWindow();
        QVERIFY(WaitActive(Form1));
        ChangeTextSize(control, 0);
        for (int i = 0; i < stepsBefore; ++i)
            ChangeTextSize(control, 1);
        control->setFocus();
        if (pane) {
            pane->SetAnnotationsShown(false);
            PaneDocument::Of(pane)->SetDrugNamesShown(false);
            // A selection within one line: find takes it as its query.
            pane->SetSelStart(pane->Text().indexOf(QStringLiteral("\r\n")) + 2);
            pane->SetSelLength(2);
        }
    };
    const auto state = [&] {
        State s;
        s.pixels = control->font().pixelSize();
        if (auto *list = qobject_cast<TListBox *>(control))
            s.rowHeight = list->ItemHeight();
        if (pane) {
            s.selStart = pane->SelStart();
            s.selLength = pane->SelLength();
            s.readings = pane->AnnotationsShown();
            s.drugNames = PaneDocument::Of(pane)->DrugNamesShown();
        }
        if (FindWindow *find = Form1->FindTool()) {
            s.findShown = find->isVisible();
            s.query = find->Query->text();
        }
        if (CompositionWindow *composition = Form1->CompositionTool())
            s.compositionShown = composition->isVisible();
        return s;
    };

    start();
    const State before = state();
    QTest::keyClick(control, Qt::Key(key), Qt::ControlModifier);
    if (entry == QStringLiteral("查找…"))
        QVERIFY(QTest::qWaitForWindowExposed(Form1->FindTool()));
    const State byKey = state();
    QVERIFY2(!(byKey == before), "the key changed nothing");

    start();
    QVERIFY(state() == before);
    QVERIFY(ClickEntry(widget, entry));
    if (entry == QStringLiteral("查找…"))
        QVERIFY(QTest::qWaitForWindowExposed(Form1->FindTool()));
    const State byEntry = state();
    QCOMPARE(byEntry.pixels, byKey.pixels);
    QCOMPARE(byEntry.rowHeight, byKey.rowHeight);
    QCOMPARE(byEntry.findShown, byKey.findShown);
    QCOMPARE(byEntry.query, byKey.query);
    QCOMPARE(byEntry.selStart, byKey.selStart);
    QCOMPARE(byEntry.selLength, byKey.selLength);
    QCOMPARE(byEntry.readings, byKey.readings);
    QCOMPARE(byEntry.drugNames, byKey.drugNames);
    QCOMPARE(byEntry.compositionShown, byKey.compositionShown);
    if (pane) {
        pane->SetAnnotationsShown(false);
        PaneDocument::Of(pane)->SetDrugNamesShown(false);
    }
}

// The save dialog of the recitation window's export, as Qt draws it: its labels, buttons, their
// tips, the file list's column heads and the file list's context menu. File names, folders and
// the file-name patterns are the reader's data, not words.
void MenuTest::saveDialogSpeaksChinese()
{
    Form1->OpenRecitation();
    RecitationWindow *window = Form1->RecitationTool();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    Widgets(window).Scope->setCurrentIndex(int(morvasti::RecitationScope::All));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    QStringList words, english;
    bool seen = false;
    QTimer::singleShot(0, window, [&] {
        // The dialog is looked for below whether or not the wait saw it.
        (void)QTest::qWaitFor([] { return qobject_cast<QFileDialog *>(QApplication::activeModalWidget()); }, 5000);
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            if (label->isVisibleTo(dialog))
                words << label->text();
        for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
            if (button->isVisibleTo(dialog))
                words << button->text() << button->toolTip();
        for (const QTreeView *list : dialog->findChildren<QTreeView *>()) {
            if (!list->isVisibleTo(dialog))
                continue;
            for (int c = 0; c < list->model()->columnCount(); ++c)
                if (!list->header()->isSectionHidden(c))
                    words << list->model()->headerData(c, Qt::Horizontal).toString();
            WithMenuOf(list->viewport(), false, [&](QMenu *menu) {
                for (QAction *action : EntriesOf(menu))
                    words << WordsOf(action);
            });
        }
        dialog->reject();
    });
    QTest::keyClick(Widgets(window).Export, Qt::Key_Space);
    window->close();
    QVERIFY2(seen, "no save dialog opened");
    for (const QString &w : std::as_const(words))
        if (w.contains(latin))
            english << w;
    qInfo("%d texts", int(words.size()));
    QVERIFY2(english.isEmpty(), qPrintable(QStringLiteral("in English: ") + english.join(QStringLiteral(" | "))));
}

MORVASTI_WINDOW_TEST_MAIN(MenuTest)

#include "MenuTest.moc"
