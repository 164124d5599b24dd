// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "PageControl.h"

#include "Align.h"

#include <QChildEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform {

namespace {
constexpr int kButtonHeight = 24;
constexpr int kMargin = 4;
} // namespace

ButtonTabBar::ButtonTabBar(QWidget *parent) : QTabBar(parent)
{
    setDrawBase(false);
    setExpanding(false);
    setFocusPolicy(Qt::TabFocus);
}

QSize ButtonTabBar::tabSizeHint(int index) const
{
    const int textWidth = fontMetrics().horizontalAdvance(tabText(index));
    return {textWidth + 16, kButtonHeight};
}

void ButtonTabBar::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = tabRect(i).adjusted(0, 0, -3, 0);
        option.text = tabText(i);
        option.features = QStyleOptionButton::None;
        if (i == currentIndex())
            option.state |= QStyle::State_On | QStyle::State_Sunken;
        else
            option.state |= QStyle::State_Raised;
        if (!(hasFocus() && i == currentIndex()))
            option.state &= ~QStyle::State_HasFocus;
        painter.drawControl(QStyle::CE_PushButton, option);
    }
}

TPageControl::TPageControl(QWidget *parent) : QWidget(parent), m_tabs(new ButtonTabBar(this))
{
    // The pages and the buttons are placed here, not by the alignment of the definition.
    setProperty("platform_ownLayout", true);
    m_tabs->setObjectName(QStringLiteral("PageControlTabs"));
    m_tabs->move(kMargin, 2);
    connect(m_tabs, &QTabBar::currentChanged, this, &TPageControl::ShowPage);
}

QRect TPageControl::PageRect(const QSize &controlSize)
{
    return {kMargin, kMargin + kButtonHeight, controlSize.width() - 2 * kMargin,
            controlSize.height() - 2 * kMargin - kButtonHeight};
}

QList<TTabSheet *> TPageControl::Pages() const
{
    return findChildren<TTabSheet *>(QString(), Qt::FindDirectChildrenOnly);
}

TTabSheet *TPageControl::ActivePage() const
{
    return Pages().value(m_tabs->currentIndex());
}

void TPageControl::SetActivePage(TTabSheet *page)
{
    const int index = static_cast<int>(Pages().indexOf(page));
    if (index >= 0)
        m_tabs->setCurrentIndex(index);
}

QString TPageControl::ActivePageName() const
{
    const TTabSheet *page = ActivePage();
    return page ? page->objectName() : m_pendingActive;
}

void TPageControl::SetActivePageName(const QString &name)
{
    m_pendingActive = name;
    if (auto *page = findChild<TTabSheet *>(name, Qt::FindDirectChildrenOnly))
        SetActivePage(page);
}

void TPageControl::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    if (event->type() == QEvent::ChildPolished || event->type() == QEvent::ChildRemoved)
        SyncTabs();
}

void TPageControl::SyncTabs()
{
    const auto pages = Pages();
    const QSignalBlocker block(m_tabs);
    while (m_tabs->count() > pages.size())
        m_tabs->removeTab(m_tabs->count() - 1);
    for (int i = 0; i < pages.size(); ++i) {
        if (i < m_tabs->count())
            m_tabs->setTabText(i, pages[i]->Caption());
        else
            m_tabs->addTab(pages[i]->Caption());
    }
    m_tabs->adjustSize();
    if (!m_pendingActive.isEmpty())
        if (auto *page = findChild<TTabSheet *>(m_pendingActive, Qt::FindDirectChildrenOnly))
            m_tabs->setCurrentIndex(static_cast<int>(pages.indexOf(page)));
    ShowPage(m_tabs->currentIndex());
}

void TPageControl::ShowPage(int index)
{
    const auto pages = Pages();
    const QRect area = PageRect(size());
    for (int i = 0; i < pages.size(); ++i) {
        pages[i]->setGeometry(area);
        // A hidden page gets no resize event until it is shown; its controls are placed now.
        ArrangeChildren(pages[i]);
        pages[i]->setVisible(i == index);
    }
    if (index >= 0 && index < pages.size())
        m_pendingActive = pages[index]->objectName();
}

void TPageControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ShowPage(m_tabs->currentIndex());
}

TTabSheet::TTabSheet(QWidget *parent) : QWidget(parent) {}

void TTabSheet::SetCaption(const QString &caption)
{
    m_caption = caption;
    if (auto *control = qobject_cast<TPageControl *>(parentWidget())) {
        const int index = static_cast<int>(control->Pages().indexOf(this));
        if (index >= 0 && index < control->TabBar()->count())
            control->TabBar()->setTabText(index, caption);
    }
}

void TTabSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ArrangeChildren(this);
}

} // namespace platform
