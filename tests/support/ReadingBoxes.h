// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// How far apart the drawn readings stand: the boxes of their glyphs where the painter drew them,
// checked against the pixels (ink inside each box, none between two neighbours), and the
// smallest gap between two neighbours of one line.

#include "Annotations.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

struct ReadingGaps
{
    qreal smallest = std::numeric_limits<qreal>::infinity(); // logical pixels
    QString where;      // the two readings that stand nearest
    QStringList faults; // a box with no ink, ink between neighbours
    int pairs = 0;      // neighbours measured
};

// Whether a pixel is clearly darker than the paper.
inline bool IsInk(QRgb pixel, QRgb paper)
{
    return qGray(paper) - qGray(pixel) > 48;
}

// image: what the boxes were drawn into (its device pixel ratio taken into account); boxes in
// its logical coordinates, in text order; texts the readings drawn in them.
inline void MeasureReadingGaps(const QImage &image, QRgb paper, const QList<QRectF> &boxes,
                               const QStringList &texts, ReadingGaps &gaps)
{
    const qreal r = image.devicePixelRatio();
    const auto inkIn = [&](qreal left, qreal top, qreal right, qreal bottom) {
        int ink = 0;
        for (int y = std::max(0, int(std::floor(top * r))); y < std::min(image.height(), int(std::ceil(bottom * r))); ++y)
            for (int x = std::max(0, int(std::floor(left * r))); x < std::min(image.width(), int(std::ceil(right * r))); ++x)
                if (IsInk(image.pixel(x, y), paper))
                    ++ink;
        return ink;
    };
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const QRectF &box = boxes[i];
        // Only readings wholly in view are measured.
        if (box.isNull() || box.top() < 0 || box.bottom() * r > image.height())
            continue;
        if (inkIn(box.left(), box.top(), box.right(), box.bottom()) == 0)
            gaps.faults << QStringLiteral("no ink where %1 is drawn (%2, %3 to %4, %5; image %6 x %7)")
                               .arg(texts.value(i)).arg(box.left()).arg(box.top()).arg(box.right()).arg(box.bottom())
                               .arg(image.width()).arg(image.height());
        if (i + 1 >= boxes.size() || boxes[i + 1].isNull() || boxes[i + 1].bottom() * r > image.height() ||
            boxes[i + 1].top() >= box.bottom() || boxes[i + 1].bottom() <= box.top())
            continue; // the last of its line (the next one stands in another band)
        const QRectF &next = boxes[i + 1];
        const qreal gap = next.left() - box.right();
        ++gaps.pairs;
        if (gap < gaps.smallest) {
            gaps.smallest = gap;
            gaps.where = texts.value(i) + QLatin1Char(' ') + texts.value(i + 1);
        }
        // Between the two boxes, a device pixel of smoothing in from each: paper only.
        if (gap > 2 / r &&
            inkIn(box.right() + 1 / r, std::min(box.top(), next.top()), next.left() - 1 / r,
                  std::max(box.bottom(), next.bottom())) > 0)
            gaps.faults << QStringLiteral("ink between %1 and %2").arg(texts.value(i), texts.value(i + 1));
    }
}
