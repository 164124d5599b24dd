// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Annotations.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The tallest and the deepest that a reading reaches: capitals and tone marks above, the
// descenders below.
const QString kExtent = QStringLiteral("ǗǘÁjgpqy");

// The space between an annotation and the line below it, and above it.
constexpr int kGap = 1;

} // namespace

QFont AnnotationFont(const QFont &textFont)
{
    QFont font(QStringLiteral("微软雅黑"));
    const int text = textFont.pixelSize() > 0 ? textFont.pixelSize()
                                               : QFontInfo(textFont).pixelSize();
    font.setPixelSize(std::max(8, qRound(text * 0.56)));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

int AnnotationBand(const QFont &textFont)
{
    const QRectF extent = QFontMetricsF(AnnotationFont(textFont)).tightBoundingRect(kExtent);
    return static_cast<int>(std::ceil(extent.height())) + 2 * kGap;
}

void AnnotationPainter::SetFont(const QFont &textFont)
{
    const QFont font = AnnotationFont(textFont);
    if (font == m_font && m_band > 0)
        return;
    m_font = font;
    m_band = AnnotationBand(textFont);
    // QStaticText is drawn from the top of its line box; the band holds its tight extent.
    const QFontMetricsF metrics(m_font);
    m_raise = kGap - metrics.tightBoundingRect(kExtent).top() - metrics.ascent();
    m_laid.clear();
}

const QStaticText &AnnotationPainter::Laid(const QString &text)
{
    auto found = m_laid.find(text);
    if (found == m_laid.end()) {
        QStaticText laid(text);
        laid.setTextFormat(Qt::PlainText);
        laid.setPerformanceHint(QStaticText::AggressiveCaching);
        laid.prepare(QTransform(), m_font);
        found = m_laid.insert(text, laid);
    }
    return *found;
}

void AnnotationPainter::Draw(QPainter &painter, const QTextLayout &layout, const QPointF &origin,
                             const Annotations &annotations, const QColor &colour, const QRectF &clip)
{
    if (annotations.isEmpty() || m_band <= 0)
        return;
    painter.save();
    painter.setFont(m_font);
    painter.setPen(colour);
    const QTransform base = painter.worldTransform();
    QTextLine line;
    for (const Annotation &a : annotations) {
        // The annotations come in text order: a line serves until one stands past its end.
        if (!line.isValid() || a.position < line.textStart() || a.position >= line.textStart() + line.textLength())
            line = layout.lineForTextPosition(a.position);
        if (!line.isValid())
            continue;
        const qreal lineTop = origin.y() + line.y();
        if (lineTop < clip.top() || lineTop - m_band > clip.bottom())
            continue;
        // The characters' cell: from the first one's left edge to the last one's right edge
        // (cursorToX gives edges, whatever the direction of the text).
        const int end = a.position + a.length;
        qreal left = line.cursorToX(a.position);
        qreal right = end <= line.textStart() + line.textLength() ? line.cursorToX(end)
                                                                   : line.x() + line.naturalTextWidth();
        if (right < left)
            std::swap(left, right);
        const qreal cell = right - left;
        if (cell <= 0)
            continue;
        const QStaticText &laid = Laid(a.text);
        const qreal width = laid.size().width();
        const qreal top = lineTop - m_band + m_raise;
        const qreal x = origin.x() + left;
        if (width <= cell) {
            painter.drawStaticText(QPointF(x + (cell - width) / 2, top), laid);
        } else {
            painter.setWorldTransform(QTransform(cell / width, 0, 0, 1, x, top) * base);
            painter.drawStaticText(QPointF(0, 0), laid);
            painter.setWorldTransform(base);
        }
    }
    painter.restore();
}

TAnnotatedLayout::TAnnotatedLayout(QTextDocument *document) : QPlainTextDocumentLayout(document) {}

void TAnnotatedLayout::SetBand(int pixels)
{
    pixels = std::max(0, pixels);
    if (pixels == m_band)
        return;
    m_band = pixels;
    // Laid out again from the plain layout's positions, then moved down at the next look.
    documentChanged(0, 0, document()->characterCount());
    // The line count stays, but fewer lines fit the edit's viewport: its scroll range changes.
    emit documentSizeChanged(documentSize());
}

QRectF TAnnotatedLayout::blockBoundingRect(const QTextBlock &block) const
{
    // The plain layout lays a block out (when it has not) with its first line at 0 and the
    // others below it; each line moves down by one band for itself and one for every line above.
    QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);
    if (m_band <= 0 || !block.isValid() || !block.isVisible())
        return rect;
    QTextLayout *layout = block.layout();
    const int lines = layout->lineCount();
    if (lines > 0 && layout->lineAt(0).y() < m_band) {
        for (int i = 0; i < lines; ++i) {
            QTextLine line = layout->lineAt(i);
            line.setPosition(QPointF(line.x(), line.y() + m_band * (i + 1)));
        }
        rect = QPlainTextDocumentLayout::blockBoundingRect(block);
    }
    return rect;
}

} // namespace platform
