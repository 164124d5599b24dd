// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "ToolWindowFit.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

void FitToScreen(QWidget *window, int extra)
{
    const QScreen *screen = window->screen();
    if (!screen || !window->layout())
        return;
    const QRect area = screen->availableGeometry();
    // Before the window manager has framed the window, a caption bar's height is the frame.
    QMargins frame(0, window->style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
    if (window->isVisible()) {
        const QRect outer = window->frameGeometry(), inner = window->geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    }
    const int room = area.height() - frame.top() - frame.bottom();
    const QSize least = window->layout()->totalMinimumSize();
    window->setFixedWidth(least.width());
    window->setMaximumHeight(std::max(least.height(), room));
    window->resize(least.width(), std::max(least.height(), std::min(least.height() + extra, room)));
}
