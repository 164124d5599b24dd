// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

// Draws a row of the hit list with the query marked in it (HitListModel's mark roles).
class HitDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit HitDelegate(QObject *parent = nullptr);

    // The colour under the query in a row.
    static QColor MarkColour();

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
