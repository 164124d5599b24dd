// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Form.h"

#include "Align.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace platform {

TForm::TForm(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
}

void TForm::FinishDefinition()
{
    m_clientSize = size();
    ApplyDefinition(this);
    FixSize();
    emit DefinitionFinished();
}

void TForm::SetFrameMargins(const QMargins &margins)
{
    setContentsMargins(margins);
    FixSize();
    ArrangeChildren(this);
}

void TForm::FixSize()
{
    const QMargins m = contentsMargins();
    setFixedSize(m_clientSize.width() + m.left() + m.right(),
                 m_clientSize.height() + m.top() + m.bottom());
}

void TForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ArrangeChildren(this);
}

void TForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(PlaceInArea(frameSize(), screen->availableGeometry()));
    FocusFirstControl();
}

void TForm::FocusFirstControl()
{
    if (focusWidget())
        return;
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled() &&
            w->window() == this) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

QPoint PlaceInArea(const QSize &frameSize, const QRect &area)
{
    const QPoint centred =
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frameSize, area).topLeft();
    return {frameSize.width() > area.width() ? area.left() : centred.x(),
            frameSize.height() > area.height() ? area.top() : centred.y()};
}

QRect OnScreen(const QWidget *window)
{
    return window->windowFlags().testFlag(Qt::FramelessWindowHint) ? window->geometry()
                                                                   : window->frameGeometry();
}

void PlaceBeside(QWidget *window, const QWidget *owner)
{
    const QRect beside = OnScreen(owner->window());
    const QSize size = OnScreen(window).size();
    const QScreen *screen = owner->screen();
    const QRect area = screen ? screen->availableGeometry() : beside;
    const int gap = 8;
    int x = beside.right() + 1 + gap;
    if (x + size.width() > area.left() + area.width()) {
        x = beside.left() - gap - size.width();
        if (x < area.left())
            x = area.left();
    }
    int y = beside.top() + (beside.height() - size.height()) / 2;
    y = std::clamp(y, area.top(), std::max(area.top(), area.top() + area.height() - size.height()));
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint))
        window->setGeometry(QRect(QPoint(x, y), window->size()));
    else
        window->move(x, y);
}

} // namespace platform
