// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

// Ends the event loop right after the window's first frame: once the first paint event of the
// window (or of a widget inside it) has been delivered, a zero timer quits as soon as that
// repaint and its flush to the screen are done. Prints whether the window drew its own frame.
class QuitAfterFirstFrame : public QObject
{
public:
    explicit QuitAfterFirstFrame(QWidget *window) : m_window(window)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_done && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == m_window) {
            m_done = true;
            QTimer::singleShot(0, qApp, [this] {
                if (qEnvironmentVariableIsSet("MORVASTI_REPORT_FRAME"))
                    qInfo("frameless=%d", m_window->windowFlags().testFlag(Qt::FramelessWindowHint));
                QApplication::quit();
            });
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_done = false;
};
