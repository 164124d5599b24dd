// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// What the window tests share: the main window shown and active as a reader finds it, the
// state that every test gets back afterwards, the browser hand-off caught, message boxes read.

#include "Unit1.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

// Receives the addresses that the window hands to the desktop services, so that no browser
// starts during the tests.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    UrlCatcher()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "Open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open");
    }
    ~UrlCatcher() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
    QList<QUrl> urls;

public slots:
    void Open(const QUrl &url) { urls << url; }
};

// Shows the main window and waits until it is on screen and active, as a user finds it.
inline bool ShowActiveForm1()
{
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1))
        return false;
    Form1->activateWindow();
    return QTest::qWaitForWindowActive(Form1);
}

// Waits until the window is the active one. (QTest's own wait counts a window active while a
// window it is transient for is.)
inline bool WaitActive(QWidget *window)
{
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000);
}

// Waits until the layout of a window and its children has settled: the geometry of every
// named child the same before and after the pending events (a changed size hint lays the window
// out again only when its posted layout request is handled). False when it does not settle.
inline bool WaitLayoutSettled(QWidget *window)
{
    const auto geometries = [window] {
        QList<QRect> out{window->geometry()};
        for (const QWidget *w : window->findChildren<QWidget *>())
            out << QRect(w->mapTo(window, QPoint()), w->size());
        return out;
    };
    QList<QRect> before = geometries();
    return QTest::qWaitFor([&] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const QList<QRect> now = geometries();
        const bool same = now == before;
        before = now;
        return same;
    }, 5000);
}

// The number of the pane's line at the top of its viewport.
inline int TopVisibleLine(const QPlainTextEdit *pane)
{
    return pane->cursorForPosition(QPoint(0, 0)).blockNumber();
}

// Whether the top line of the pane shows from its start (a wrapped line could show from a later
// screen line).
inline bool TopLineShowsFromItsStart(const QPlainTextEdit *pane)
{
    const QTextCursor top = pane->cursorForPosition(QPoint(0, 0));
    return top.positionInBlock() == 0 && pane->cursorRect(QTextCursor(top.block())).top() >= 0;
}

// Types text into a widget key by key, as a keyboard with an input method delivers it.
inline void Type(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Ctrl+F in the verse pane, then query typed into the find window's field (emptied first); the
// find window once it is active, else null.
class FindWindow;
FindWindow *OpenFindWith(const QString &query);

// The numbers of the verse's heading lines (">>>>>>一、补益之剂"), one a category.
inline QList<int> HeadingLines(const QStringList &verse)
{
    QList<int> headings;
    for (int i = 0; i < verse.size(); ++i)
        if (verse[i].startsWith(QLatin1String(">>>>>>")))
            headings << i;
    return headings;
}

// A click on the category of the list's row, with the pane scrolled half way down before it.
inline void ClickCategory(int row)
{
    QListWidget *list = Form1->ListBox1;
    list->scrollToItem(list->item(row));
    Form1->Memo2->verticalScrollBar()->setValue(Form1->Memo2->verticalScrollBar()->maximum() / 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// Runs open, which is expected to open a popup menu, hands the menu to read while it is up, then
// closes it. A menu may run a loop of its own, so it is read from a timer. False when no menu
// opened within five seconds.
inline bool WithPopupMenu(const std::function<void()> &open, const std::function<void(QMenu *)> &read)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (seen || !menu || !menu->isVisible())
            return;
        seen = true;
        read(menu);
        if (menu->isVisible())
            menu->close();
    });
    poll.start();
    open();
    if (!QTest::qWaitFor([&] { return seen; }, 5000))
        return false;
    QTest::qWait(0);
    return true;
}

// Puts the verse pane's caret on the entry line of the formula named and presses Ctrl+R there;
// the recitation window once it is active, else null.
class RecitationWindow;
RecitationWindow *OpenRecitationAt(const QString &name);

// Takes what a test may change of the main window as the program made it: the text of both
// panes, the page shown. WindowTestMain does it before the first test.
void TakeForm1State();

// Puts the main window back as TakeForm1State found it, whatever the test did and whether it
// passed or failed; every window test's cleanup() starts with it. It closes every other window
// (find, recitation, message boxes, menus), gives both panes and the list the window
// definition's text size, both panes their text with the caret at the start, the page shown,
// and makes the main window active again if it is shown. False when it does not become active.
bool RestoreForm1();

// Runs action, which is expected to open a modal message box; returns the box's text (empty
// when none opened within the timeout) after dismissing it with its OK button.
inline QString TextOfModalBox(const std::function<void()> &action, QString *title = nullptr)
{
    QString text;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            text = box->text();
            if (title)
                *title = box->windowTitle();
            box->button(QMessageBox::Ok)->click();
        } else if (clock.elapsed() > 5000) {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        }
    });
    poll.start();
    action();
    poll.stop();
    return text;
}
