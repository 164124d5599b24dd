// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "HitDelegate.h"

#include "HitListModel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

HitDelegate::HitDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QColor HitDelegate::MarkColour()
{
    return QColor(0xf7, 0xd3, 0x6b);
}

void HitDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // Background, selection and focus as the style draws them; the text below.
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget)
                           .adjusted(margin, 0, -margin, 0);
    const QString shown = QFontMetrics(opt.font).elidedText(text, Qt::ElideRight, room.width());
    const int markStart = index.data(HitListModel::MarkStartRole).toInt();
    const int markLength = index.data(HitListModel::MarkLengthRole).toInt();

    QTextLayout layout(shown, opt.font);
    QList<QTextLayout::FormatRange> marks;
    if (markLength > 0 && markStart < shown.size()) {
        QTextLayout::FormatRange mark;
        mark.start = markStart;
        mark.length = std::min<int>(markLength, static_cast<int>(shown.size()) - markStart);
        mark.format.setBackground(MarkColour());
        mark.format.setForeground(opt.palette.color(QPalette::Active, QPalette::Text));
        marks << mark;
    }
    layout.setFormats(marks);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();

    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                            : QPalette::Inactive;
    painter->save();
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setClipRect(room);
    layout.draw(painter, QPointF(room.left(), room.top() + (room.height() - line.height()) / 2));
    painter->restore();
}
