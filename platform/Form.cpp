// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Form.h"

#include "Align.h"

#include <QApplication>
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

QPoint PlaceBeside(const QSize &size, const QRect &owner, const QList<QRect> &others,
                   const QRect &area)
{
    const int gap = 8;
    const auto free = [&](const QRect &r) {
        if (!area.contains(r))
            return false;
        if (r.intersects(owner))
            return false;
        return std::none_of(others.begin(), others.end(), [&](const QRect &o) {
            return r.intersects(o.adjusted(-gap + 1, -gap + 1, gap - 1, gap - 1));
        });
    };
    const int right = owner.right() + 1 + gap;
    const int left = owner.left() - gap - size.width();
    const int centred = std::clamp(owner.top() + (owner.height() - size.height()) / 2, area.top(),
                                   std::max(area.top(), area.top() + area.height() - size.height()));
    // Each side at the owner's middle, then on each side above or below a window already there.
    for (const int x : {right, left}) {
        const QPoint p(x, centred);
        if (free(QRect(p, size)))
            return p;
    }
    for (const int x : {right, left}) {
        for (const QRect &o : others) {
            for (const int y : {o.bottom() + 1 + gap, o.top() - gap - size.height()}) {
                const QPoint p(x, y);
                if (free(QRect(p, size)))
                    return p;
            }
        }
    }
    // No room anywhere free: the right side, else the left, else the screen's left edge.
    int x = right;
    if (x + size.width() > area.left() + area.width())
        x = std::max(left, area.left());
    return {x, centred};
}

void PlaceBeside(QWidget *window, const QWidget *owner)
{
    const QRect beside = OnScreen(owner->window());
    const QScreen *screen = owner->screen();
    const QRect area = screen ? screen->availableGeometry() : beside;
    QList<QRect> others;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = other->windowType();
        if (other != window && other != owner->window() && other->isVisible() &&
            !other->isMinimized() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool))
            others << OnScreen(other);
    }
    const QPoint at = PlaceBeside(OnScreen(window).size(), beside, others, area);
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint))
        window->setGeometry(QRect(at, window->size()));
    else
        window->move(at);
}

} // namespace platform
