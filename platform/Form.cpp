// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Form.h"

#include "Align.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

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

} // namespace platform
