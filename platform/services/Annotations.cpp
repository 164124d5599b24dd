// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Annotations.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The tallest and the deepest that a reading reaches: capitals and tone marks above, the
// descenders below.
const QString kExtent = QStringLiteral("ǗǘÁjgpqy");

// The space between an annotation and the line below it, and above it.
constexpr int kGap = 1;

// A run of verse lines is looked at this far each way for its widest first half.
constexpr int kFarthestNeighbour = 32;

// Where a character's letter spacing is, from a layout's formats: the spacing after each
// position that has some.
QHash<int, qreal> SpacingAt(const QList<QTextLayout::FormatRange> &formats)
{
    QHash<int, qreal> at;
    for (const QTextLayout::FormatRange &range : formats)
        if (range.format.hasProperty(QTextFormat::FontLetterSpacing))
            for (int i = range.start; i < range.start + range.length; ++i)
                at.insert(i, range.format.fontLetterSpacing());
    return at;
}

QTextLayout::FormatRange Spaced(int start, int length, qreal pixels)
{
    QTextLayout::FormatRange range;
    range.start = start;
    range.length = length;
    range.format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    range.format.setFontLetterSpacing(pixels);
    return range;
}

} // namespace

QFont AnnotationFont(const QFont &textFont)
{
    QFont font(QStringLiteral("微软雅黑"));
    const int text = textFont.pixelSize() > 0 ? textFont.pixelSize()
                                               : QFontInfo(textFont).pixelSize();
    font.setPixelSize(std::max(12, qRound(text * 0.6)));
    return font;
}

int AnnotationBand(const QFont &textFont)
{
    const QRectF extent = QFontMetricsF(AnnotationFont(textFont)).tightBoundingRect(kExtent);
    return static_cast<int>(std::ceil(extent.height())) + 2 * kGap;
}

// A reading's box from the pen: its glyphs' ink, widened to its advance. The ink alone is not
// enough where the font engine rounds the glyphs' places as it draws them (GDI under Wine draws
// a reading up to two pixels wider than its tight box at 12 px); the advance holds them.
static QRectF ReadingBox(const QFontMetricsF &metrics, const QString &reading)
{
    const QRectF ink = metrics.tightBoundingRect(reading);
    const qreal left = std::min<qreal>(ink.left(), 0);
    const qreal right = std::max<qreal>(ink.right(), metrics.horizontalAdvance(reading));
    return QRectF(left, ink.top(), right - left, ink.height());
}

qreal AnnotationGap(const QFont &annotationFont)
{
    const int em = annotationFont.pixelSize() > 0 ? annotationFont.pixelSize()
                                                   : QFontInfo(annotationFont).pixelSize();
    return em / 4.0;
}

QColor AnnotationInk(const QColor &ink, const QColor &paper)
{
    const auto mix = [](qreal a, qreal b) { return a * 0.9 + b * 0.1; };
    QColor colour;
    colour.setRgbF(mix(ink.redF(), paper.redF()), mix(ink.greenF(), paper.greenF()),
                   mix(ink.blueF(), paper.blueF()));
    return colour;
}

int HalfLineBreak(const QString &text)
{
    const qsizetype at = text.indexOf(QChar(0x3000));
    if (at <= 0 || at + 1 >= text.size() || text.indexOf(QChar(0x3000), at + 1) >= 0)
        return -1;
    return static_cast<int>(at);
}

QList<QTextLayout::FormatRange> AnnotationSpacing(const QString &text, const Annotations &annotations,
                                                  const QFont &textFont, const QFont &annotationFont)
{
    QList<QTextLayout::FormatRange> spacing;
    if (annotations.size() < 2)
        return spacing;
    const QFontMetricsF chars(textFont);
    const QFontMetricsF readings(annotationFont);
    const qreal gap = AnnotationGap(annotationFont);
    const auto widthOf = [&](int from, int to) {
        return to > from ? chars.horizontalAdvance(text.mid(from, to - from)) : 0.0;
    };
    for (qsizetype i = 0; i + 1 < annotations.size(); ++i) {
        const Annotation &a = annotations[i];
        const Annotation &b = annotations[i + 1];
        const int aEnd = a.position + a.length;
        if (b.position < aEnd || aEnd > text.size() || b.position + b.length > text.size())
            continue;
        // Each one's glyphs drawn centred over its characters: their centres must stand apart
        // by half of each one's glyphs, and the gap.
        const qreal needed = (ReadingBox(readings, a.text).width() + ReadingBox(readings, b.text).width()) / 2 + gap;
        const qreal has = widthOf(a.position, aEnd) / 2 + widthOf(aEnd, b.position) +
                          widthOf(b.position, b.position + b.length) / 2;
        if (needed <= has)
            continue;
        // After the last character under a: a surrogate pair is one character.
        int last = aEnd - 1;
        if (last > a.position && text.at(last).isLowSurrogate())
            --last;
        spacing.append(Spaced(last, aEnd - last, needed - has));
    }
    return spacing;
}

void AnnotationPainter::SetFont(const QFont &textFont)
{
    const QFont font = AnnotationFont(textFont);
    if (font == m_font && m_band > 0)
        return;
    m_font = font;
    m_band = AnnotationBand(textFont);
    m_raise = kGap - QFontMetricsF(m_font).tightBoundingRect(kExtent).top();
}

QList<AnnotationPainter::Placed> AnnotationPainter::Place(const QTextLayout &layout, const QPointF &origin,
                                                          const Annotations &annotations) const
{
    QList<Placed> placed;
    placed.reserve(annotations.size());
    if (m_band <= 0)
        return placed;
    const QFontMetricsF metrics(m_font);
    const qreal gap = AnnotationGap(m_font);
    const QHash<int, qreal> spacing = SpacingAt(layout.formats());
    QTextLine line;
    qreal previousRight = 0;
    int previousLine = -1;
    for (const Annotation &a : annotations) {
        placed.append(Placed{});
        // The annotations come in text order: a line serves until one stands past its end.
        if (!line.isValid() || a.position < line.textStart() || a.position >= line.textStart() + line.textLength())
            line = layout.lineForTextPosition(a.position);
        if (!line.isValid())
            continue;
        // The characters' cell: from the first one's left edge to the last one's right edge
        // (cursorToX gives edges, whatever the direction of the text), less the spacing after it.
        const int end = a.position + a.length;
        qreal left = line.cursorToX(a.position);
        qreal right = end <= line.textStart() + line.textLength() ? line.cursorToX(end)
                                                                   : line.x() + line.naturalTextWidth();
        if (right < left)
            std::swap(left, right);
        right -= spacing.value(end - 1, 0.0);
        if (right <= left)
            continue;
        // The glyphs' box, from the pen's position.
        const QRectF glyphs = ReadingBox(metrics, a.text);
        qreal x = std::max(0.0, (left + right - glyphs.width()) / 2);
        if (previousLine == line.lineNumber())
            x = std::max(x, previousRight + gap);
        previousLine = line.lineNumber();
        previousRight = x + glyphs.width();
        Placed &p = placed.last();
        p.lineTop = origin.y() + line.y();
        p.baseline = QPointF(origin.x() + x - glyphs.left(), p.lineTop - m_band + m_raise);
        p.ink = glyphs.translated(p.baseline);
    }
    return placed;
}

QList<QRectF> AnnotationPainter::InkBoxes(const QTextLayout &layout, const QPointF &origin,
                                          const Annotations &annotations) const
{
    QList<QRectF> boxes;
    for (const Placed &p : Place(layout, origin, annotations))
        boxes.append(p.ink);
    return boxes;
}

void AnnotationPainter::Draw(QPainter &painter, const QTextLayout &layout, const QPointF &origin,
                             const Annotations &annotations, const QColor &colour, const QRectF &clip) const
{
    if (annotations.isEmpty() || m_band <= 0)
        return;
    const QList<Placed> placed = Place(layout, origin, annotations);
    painter.save();
    painter.setFont(m_font);
    painter.setPen(colour);
    for (qsizetype i = 0; i < placed.size(); ++i) {
        const Placed &p = placed[i];
        if (p.ink.isNull() || p.lineTop < clip.top() || p.lineTop - m_band > clip.bottom())
            continue;
        painter.drawText(p.baseline, annotations[i].text);
    }
    painter.restore();
}

AnnotatedLayout::AnnotatedLayout(QTextDocument *document) : QPlainTextDocumentLayout(document) {}

void AnnotatedLayout::SetBand(int pixels, const QFont &annotationFont, BlockAnnotations source)
{
    pixels = std::max(0, pixels);
    const bool same = pixels == m_band && annotationFont == m_font && bool(source) == bool(m_source);
    m_font = annotationFont;
    m_source = std::move(source);
    if (same)
        return;
    m_band = pixels;
    // The spacing of the lines laid out before goes with them.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        block.layout()->clearFormats();
    // Laid out again from the plain layout's positions, then moved down at the next look.
    documentChanged(0, 0, document()->characterCount());
    // The line count stays, but fewer lines fit the edit's viewport: its scroll range changes.
    emit documentSizeChanged(documentSize());
}

QList<QTextLayout::FormatRange> AnnotatedLayout::SpacingOf(const QTextBlock &block) const
{
    if (!m_source)
        return {};
    return AnnotationSpacing(block.text(), m_source(block), document()->defaultFont(), m_font);
}

qreal AnnotatedLayout::FirstHalfWidth(const QTextBlock &block,
                                       const QList<QTextLayout::FormatRange> &spacing) const
{
    const QString text = block.text();
    const int at = HalfLineBreak(text);
    qreal width = QFontMetricsF(document()->defaultFont()).horizontalAdvance(text.left(at + 1));
    for (const QTextLayout::FormatRange &range : spacing)
        if (range.start < at)
            width += range.format.fontLetterSpacing() * range.length;
    return width;
}

void AnnotatedLayout::LayOut(const QTextBlock &block, qreal width) const
{
    QTextLayout *layout = block.layout();
    const QString text = block.text();
    const int half = HalfLineBreak(text);
    QList<QTextLayout::FormatRange> spacing = SpacingOf(block);
    qreal firstHalf = 0;
    if (half >= 0) {
        // The second half begins where the widest first half of the run of verse lines ends.
        firstHalf = FirstHalfWidth(block, spacing);
        qreal column = firstHalf;
        for (const bool forward : {false, true}) {
            QTextBlock other = forward ? block.next() : block.previous();
            for (int n = 0; n < kFarthestNeighbour && other.isValid() && HalfLineBreak(other.text()) >= 0; ++n) {
                column = std::max(column, FirstHalfWidth(other, SpacingOf(other)));
                other = forward ? other.next() : other.previous();
            }
        }
        if (column - firstHalf > 0.01)
            spacing.append(Spaced(half, 1, column - firstHalf));
        firstHalf = column;
    }
    layout->setFormats(spacing);
    layout->setTextOption(document()->defaultTextOption());

    // As the plain layout places lines, each under its band.
    const qreal margin = document()->documentMargin();
    const auto lay = [&](bool atHalf) {
        layout->beginLayout();
        qreal y = 0;
        for (;;) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            line.setLeadingIncluded(true);
            if (atHalf && line.lineNumber() == 0)
                line.setNumColumns(half + 1, width);
            else
                line.setLineWidth(width);
            y += m_band;
            line.setPosition(QPointF(margin, y));
            y += line.height();
            if (line.leading() < 0)
                y += std::ceil(line.leading());
        }
        layout->endLayout();
    };
    lay(false);
    const bool brokenInsideAHalf =
        half >= 0 && layout->lineCount() > 1 &&
        !(layout->lineCount() == 2 && layout->lineAt(0).textLength() == half + 1);
    if (brokenInsideAHalf && firstHalf <= width)
        lay(true);

    const int before = document()->lineCount();
    const_cast<QTextBlock &>(block).setLineCount(block.isVisible() ? layout->lineCount() : 0);
    if (document()->lineCount() != before)
        emit const_cast<AnnotatedLayout *>(this)->documentSizeChanged(documentSize());
}

QRectF AnnotatedLayout::blockBoundingRect(const QTextBlock &block) const
{
    // The plain layout lays a block out (when the text, the width or the font changes) with its
    // first line at 0, at the width it has for lines; then it is laid out here again, each line
    // under its band, the characters spaced.
    QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);
    if (m_band <= 0 || !block.isValid() || !block.isVisible())
        return rect;
    const QTextLayout *layout = block.layout();
    if (layout->lineCount() > 0 && layout->lineAt(0).y() < m_band) {
        LayOut(block, layout->lineAt(0).width());
        rect = QPlainTextDocumentLayout::blockBoundingRect(block);
    }
    return rect;
}

} // namespace platform
