// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Controls.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "Align.h"
#include "TextSize.h"

namespace platform {

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void TLabel::SetCaption(const QString &caption)
{
    setText(caption);
    adjustSize();
}

void TLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit Click();
}

TImage::TImage(QWidget *parent) : QWidget(parent) {}

void TImage::SetPictureResource(const QString &resource)
{
    m_resource = resource;
    m_picture = m_large = QPixmap();
    m_pictureRead = m_largeRead = false;
    update();
}

const QPixmap &TImage::PictureFor(qreal ratio)
{
    if (ratio > 1.0) {
        if (!m_largeRead) {
            m_largeRead = true;
            // QIcon would look for the @2x file only where the scale rounds to 2, so not at
            // 125 %.
            const qsizetype dot = m_resource.lastIndexOf(QLatin1Char('.'));
            if (dot > 0)
                m_large = QPixmap(m_resource.left(dot) + QLatin1String("@2x") + m_resource.mid(dot));
        }
        if (!m_large.isNull())
            return m_large;
    }
    if (!m_pictureRead) {
        m_pictureRead = true;
        m_picture = QPixmap(m_resource);
    }
    return m_picture;
}

void TImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), PictureFor(devicePixelRatioF()));
}

TStatusBar::TStatusBar(QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

QLabel *TStatusBar::AddPanel(int width, const QString &text)
{
    auto *panel = new QLabel(text, this);
    panel->setMinimumWidth(width);
    panel->setTextFormat(Qt::PlainText);
    panel->setObjectName(QStringLiteral("Panel%1").arg(m_panels.size()));
    // Only one panel stretches: the last one. Earlier ones keep their width.
    for (QLabel *earlier : m_panels) {
        removeWidget(earlier);
        addWidget(earlier, 0);
        earlier->show();
    }
    addWidget(panel, 1);
    m_panels.push_back(panel);
    return panel;
}

QLabel *TStatusBar::Panel(int index) const
{
    return m_panels.value(index);
}

TButton::TButton(QWidget *parent) : QPushButton(parent)
{
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, &TButton::Click);
}

TEdit::TEdit(QWidget *parent) : QLineEdit(parent) {}

TGroupBox::TGroupBox(QWidget *parent) : QGroupBox(parent) {}

void TGroupBox::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    ArrangeChildren(this);
}

TListBox::TListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QListWidget::currentRowChanged, this, &TListBox::OnCurrentRowChanged);
    InstallTextSize(this);
}

void TListBox::SetItemIndex(int index)
{
    setCurrentRow(index);
}

QStringList TListBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << item(i)->text();
    return items;
}

void TListBox::SetItems(const QStringList &items)
{
    clear();
    for (const QString &text : items) {
        auto *row = new QListWidgetItem(text, this);
        row->setSizeHint(QSize(0, m_itemHeight));
    }
}

void TListBox::SetItemHeight(int height)
{
    m_itemHeight = height;
    for (int i = 0; i < count(); ++i)
        item(i)->setSizeHint(QSize(0, height));
}

void TListBox::OnCurrentRowChanged()
{
    if (m_readerInput == 0)
        return;
    m_changedDuringPress = true;
    emit Click();
}

void TListBox::contextMenuEvent(QContextMenuEvent *event)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QListWidgetItem *under = event->reason() == QContextMenuEvent::Mouse
                                       ? itemAt(viewport()->mapFromGlobal(event->globalPos()))
                                       : currentItem();
    emit ContextMenuOpening(menu, under ? row(under) : -1);
    if (menu->isEmpty()) {
        delete menu;
        event->ignore();
        return;
    }
    menu->popup(event->globalPos());
}

void TListBox::mousePressEvent(QMouseEvent *event)
{
    m_rowAtPress = currentRow();
    m_changedDuringPress = false;
    ++m_readerInput;
    QListWidget::mousePressEvent(event);
    --m_readerInput;
}

void TListBox::mouseMoveEvent(QMouseEvent *event)
{
    ++m_readerInput;
    QListWidget::mouseMoveEvent(event);
    --m_readerInput;
}

void TListBox::mouseReleaseEvent(QMouseEvent *event)
{
    const QListWidgetItem *under = itemAt(event->position().toPoint());
    const bool reclick = event->button() == Qt::LeftButton && !m_changedDuringPress && under &&
                         row(under) == m_rowAtPress && m_rowAtPress == currentRow();
    ++m_readerInput;
    QListWidget::mouseReleaseEvent(event);
    --m_readerInput;
    m_rowAtPress = -1;
    if (reclick)
        emit Click();
}

void TListBox::keyPressEvent(QKeyEvent *event)
{
    ++m_readerInput;
    QListWidget::keyPressEvent(event);
    --m_readerInput;
}

} // namespace platform
