// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Form.h"

#include "Align.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QVariant>
#include <QWindow>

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
    m_fittedClientSize = m_clientSize;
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
    setFixedSize(m_fittedClientSize.width() + m.left() + m.right(),
                 m_fittedClientSize.height() + m.top() + m.bottom());
}

QSize TForm::MinimumClientSize() const
{
    const QVariant width = property("MinClientWidth"), height = property("MinClientHeight");
    return QSize(width.isValid() ? width.toInt() : m_clientSize.width(),
                 height.isValid() ? height.toInt() : m_clientSize.height())
        .boundedTo(m_clientSize);
}

void TForm::FitArea(const QRect &area)
{
    if (!IsDefinitionFinished())
        return;
    // What the window takes round its client area: its own frame and the one that the window
    // manager puts round it, known once it is shown.
    const QMargins own = contentsMargins();
    const QRect outer = OnScreen(this), inner = geometry();
    const QMargins decoration(inner.left() - outer.left(), inner.top() - outer.top(),
                              outer.right() - inner.right(), outer.bottom() - inner.bottom());
    const QSize fitted = FitClientSize(m_clientSize, MinimumClientSize(), own + decoration, area.size());
    if (fitted == m_fittedClientSize)
        return;
    m_fittedClientSize = fitted;
    FixSize();
}

void TForm::FollowScreen()
{
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    disconnect(m_areaWatch);
    m_areaWatch = connect(screen, &QScreen::availableGeometryChanged, this, [this](const QRect &area) {
        FitArea(area);
        // A window that the reader has placed stays there while it is still inside the area.
        if (!area.contains(OnScreen(this)))
            move(PlaceInArea(OnScreen(this).size(), area));
    });
    FitArea(screen->availableGeometry());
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
    FollowScreen();
    // A window moved to another screen fits that screen's area.
    if (QWindow *handle = windowHandle())
        connect(handle, &QWindow::screenChanged, this, [this] { FollowScreen(); });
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

QSize FitClientSize(const QSize &client, const QSize &minimum, const QMargins &frame,
                    const QSize &area)
{
    const QSize room(area.width() - frame.left() - frame.right(),
                     area.height() - frame.top() - frame.bottom());
    return client.boundedTo(room).expandedTo(minimum.boundedTo(client));
}

QPoint PlaceInArea(const QSize &frameSize, const QRect &area)
{
    const QPoint centred =
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frameSize, area).topLeft();
    return {frameSize.width() > area.width() ? area.left() : centred.x(),
            frameSize.height() > area.height() ? area.top() : centred.y()};
}

QMargins FrameMargins(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    if (!frame.isValid() || !window->isVisible())
        return {};
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

void KeepInArea(QWidget *window, const QRect &area)
{
    if (!window->isVisible())
        return;
    QRect g = window->frameGeometry();
    if (g.bottom() > area.bottom())
        g.moveBottom(area.bottom());
    if (g.right() > area.right())
        g.moveRight(area.right());
    if (g.top() < area.top())
        g.moveTop(area.top());
    if (g.left() < area.left())
        g.moveLeft(area.left());
    if (g.topLeft() != window->frameGeometry().topLeft())
        window->move(g.topLeft());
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
    // Inside the area and clear of the program's other windows.
    const auto clear = [&](const QRect &r) {
        return area.contains(r) && std::none_of(others.begin(), others.end(), [&](const QRect &o) {
                   return r.intersects(o.adjusted(-gap + 1, -gap + 1, gap - 1, gap - 1));
               });
    };
    const int right = owner.right() + 1 + gap;
    const int left = owner.left() - gap - size.width();
    const int lowest = std::max(area.top(), area.top() + area.height() - size.height());
    const int centred = std::clamp(owner.top() + (owner.height() - size.height()) / 2, area.top(), lowest);
    // Each side at the owner's middle, then on each side above or below a window already there.
    QList<QPoint> candidates{{right, centred}, {left, centred}};
    for (const int x : {right, left})
        for (const QRect &o : others)
            for (const int y : {o.bottom() + 1 + gap, o.top() - gap - size.height()})
                candidates << QPoint(x, y);
    for (const QPoint &p : candidates) {
        const QRect r(p, size);
        if (clear(r) && !r.intersects(owner))
            return p;
    }
    // No room clear of the owner: the side with more room (the right where both have as much),
    // against the area's edge, over the owner as little as the window's width allows; there at
    // its middle, else above or below the windows there, else beside them towards the owner;
    // the other side likewise. Never over another window while there is such a place.
    const bool rightFirst = area.right() - owner.right() >= owner.left() - area.left();
    const int atRight = std::max(area.left(), std::min(right, area.left() + area.width() - size.width()));
    const int atLeft = std::max(area.left(), left);
    candidates.clear();
    for (const bool toRight : {rightFirst, !rightFirst}) {
        const int x = toRight ? atRight : atLeft;
        candidates << QPoint(x, centred);
        for (const QRect &o : others)
            for (const int y : {o.bottom() + 1 + gap, o.top() - gap - size.height()})
                candidates << QPoint(x, y);
        candidates << QPoint(x, area.top()) << QPoint(x, lowest);
        for (const QRect &o : others) {
            const int beside = toRight ? o.left() - gap - size.width() : o.right() + 1 + gap;
            for (const int y : {centred, std::clamp(o.top(), area.top(), lowest)})
                candidates << QPoint(beside, y);
        }
    }
    for (const QPoint &p : candidates)
        if (clear(QRect(p, size)))
            return p;
    // No room anywhere clear of the others: of those places, brought inside the area, the one
    // that covers least of them.
    const auto covered = [&](const QRect &r) {
        qint64 sum = 0;
        for (const QRect &o : others) {
            const QRect both = r.intersected(o);
            sum += qint64(both.width()) * both.height();
        }
        return sum;
    };
    const auto inside = [&](const QPoint &p) {
        return QPoint(std::clamp(p.x(), area.left(),
                                 std::max(area.left(), area.left() + area.width() - size.width())),
                      std::clamp(p.y(), area.top(), lowest));
    };
    QPoint best = inside({rightFirst ? atRight : atLeft, centred});
    qint64 least = covered(QRect(best, size));
    for (const QPoint &p : candidates) {
        const QPoint in = inside(p);
        if (const qint64 c = covered(QRect(in, size)); c < least)
            least = c, best = in;
    }
    return best;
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
