// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// What the window tests share: the main window shown and active as a reader finds it, the
// state that every test gets back afterwards, the browser hand-off caught, message boxes read.

#include "Unit1.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QMessageBox>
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
