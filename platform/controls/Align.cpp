// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Align.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QRect>
#include <QVariant>
#include <QWidget>

#include <vector>

namespace platform {

namespace {

constexpr const char *kDesignRect = "platform_designRect";
constexpr const char *kOwnLayout = "platform_ownLayout";
constexpr const char *kDesignClient = "platform_designClient";

QRect DesignRect(QWidget *child)
{
    const QVariant stored = child->property(kDesignRect);
    if (stored.isValid())
        return stored.toRect();
    const QRect rect = child->geometry();
    child->setProperty(kDesignRect, rect);
    return rect;
}

// A group box keeps room for its frame and its caption line; Qt's own group box sets its
// contents margins from the style, so they cannot carry that.
QRect ClientRectOf(const QWidget *parent)
{
    if (qobject_cast<const QGroupBox *>(parent))
        return parent->rect().adjusted(2, 15, -2, -2);
    return parent->contentsRect();
}

// The client area's size at the parent's first arrangement, the definition's: what a child's
// anchors keep its distances from.
QSize DesignClientSize(QWidget *parent, const QRect &client)
{
    const QVariant stored = parent->property(kDesignClient);
    if (stored.isValid())
        return stored.toSize();
    parent->setProperty(kDesignClient, client.size());
    return client.size();
}

// A child's designed place in a client area of another size than the definition's: an edge
// anchored to the far side keeps its distance from that side, so a child anchored to both the
// top and the bottom grows or shrinks with the area and one anchored to the bottom alone moves.
QRect Anchored(const QRect &design, const QString &anchors, const QSize &change)
{
    if (anchors.isEmpty() || change.isNull())
        return design;
    const QStringList kinds = anchors.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const auto has = [&](const char *kind) { return kinds.contains(QLatin1String(kind)); };
    QRect placed = design;
    if (has("akRight"))
        (has("akLeft") ? placed.setRight(placed.right() + change.width())
                       : placed.translate(change.width(), 0));
    if (has("akBottom"))
        (has("akTop") ? placed.setBottom(placed.bottom() + change.height())
                      : placed.translate(0, change.height()));
    return placed;
}

} // namespace

void ArrangeChildren(QWidget *parent)
{
    if (parent->property(kOwnLayout).toBool())
        return;
    QRect client = ClientRectOf(parent);
    const QPoint origin = client.topLeft();
    const QSize change = client.size() - DesignClientSize(parent, client);
    // Each child with its alignment, read once: a property lookup by name is not cheap, and a
    // window is arranged at every resize.
    struct Child
    {
        QWidget *widget;
        bool aligned; // has an Align property
        QString align;
        QString anchors;
    };
    std::vector<Child> children;
    for (QObject *object : parent->children()) {
        if (auto *widget = qobject_cast<QWidget *>(object); widget && !widget->isWindow()) {
            const QVariant align = widget->property("Align");
            children.push_back({widget, align.isValid(), align.toString(),
                                widget->property("Anchors").toString()});
        }
    }

    for (const char *kind : {"alTop", "alBottom", "alLeft", "alRight", "alClient"}) {
        for (const Child &c : children) {
            if (c.align != QLatin1String(kind))
                continue;
            QWidget *child = c.widget;
            const QRect design = DesignRect(child);
            QRect placed;
            const QString k = QLatin1String(kind);
            if (k == QLatin1String("alTop")) {
                placed = QRect(client.left(), client.top(), client.width(), design.height());
                client.setTop(placed.bottom() + 1);
            } else if (k == QLatin1String("alBottom")) {
                placed = QRect(client.left(), client.bottom() + 1 - design.height(),
                               client.width(), design.height());
                client.setBottom(placed.top() - 1);
            } else if (k == QLatin1String("alLeft")) {
                placed = QRect(client.left(), client.top(), design.width(), client.height());
                client.setLeft(placed.right() + 1);
            } else if (k == QLatin1String("alRight")) {
                placed = QRect(client.right() + 1 - design.width(), client.top(), design.width(),
                               client.height());
                client.setRight(placed.left() - 1);
            } else {
                placed = client;
            }
            child->setGeometry(placed);
        }
    }
    for (const Child &c : children) {
        if (!c.aligned || c.align == QLatin1String("alNone"))
            c.widget->setGeometry(Anchored(DesignRect(c.widget), c.anchors, change).translated(origin));
    }
}

int TagOf(const QWidget *widget)
{
    return widget->property("Tag").toInt();
}

void ApplyDefinition(QWidget *root)
{
    std::vector<QWidget *> widgets{root};
    for (QWidget *w : root->findChildren<QWidget *>())
        widgets.push_back(w);
    // Fonts first (parents before children, so a child's own font wins), then geometry.
    for (QWidget *w : widgets) {
        const QVariant face = w->property("FontName");
        const QVariant height = w->property("FontHeight");
        if (!face.isValid() && !height.isValid())
            continue;
        QFont font = w->font();
        if (face.isValid())
            font.setFamilies({face.toString()});
        if (height.isValid())
            font.setPixelSize(height.toInt());
        w->setFont(font);
    }
    for (QWidget *w : widgets) {
        // Labels size themselves to their captions; their designed place stays.
        if (auto *label = qobject_cast<QLabel *>(w); label && w->property("AutoSize").toBool())
            label->resize(label->sizeHint());
        if (!w->isWindow())
            DesignRect(w);
    }
    for (QWidget *w : widgets)
        ArrangeChildren(w);
}

} // namespace platform
