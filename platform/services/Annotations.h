// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QList>
#include <QPlainTextDocumentLayout>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <functional>

class QPainter;

namespace platform {

// Short texts drawn above the characters of a line of text, such as the reading of each
// character (注音). Any widget that draws a QTextLayout can use them: it makes room above every
// line and spaces out the characters under readings wider than they are (a plain-text edit does
// both with AnnotatedLayout; another widget sets AnnotationSpacing as its layout's formats),
// then calls AnnotationPainter::Draw after drawing the text. Nothing here knows what the
// annotations say.

// One annotation: the text drawn above the characters [position, position + length) of a
// layout's text. word is the run of characters the annotation belongs to (the whole of a fixed
// word such as 白术, or the character itself), for a tooltip or a screen reader.
struct Annotation
{
    int position = 0;
    int length = 1;
    int wordPosition = 0;
    int wordLength = 1;
    QString text;
};
using Annotations = QList<Annotation>;

// The face of the annotations over text in textFont: a sans face at six tenths of the text's
// size, never under 11 pixels (at 100 % that is Windows' smallest body text, 8 points: pinyin's
// tone marks stay apart from the letters), and the height of the band it needs above each line.
QFont AnnotationFont(const QFont &textFont);
int AnnotationBand(const QFont &textFont);
// The least space between two neighbouring annotations: a quarter of their font's em.
qreal AnnotationGap(const QFont &annotationFont);
// The colour of the annotations over text of colour ink on paper: nine tenths of the way from
// the paper to the ink, so that the characters still come first to the eye but the readings keep
// a contrast far above 7 : 1 on the usual dark text on light paper.
QColor AnnotationInk(const QColor &ink, const QColor &paper);

// The letter spacing that text's characters need so that each annotation, drawn at its natural
// width with its glyphs' box centred over its characters, leaves AnnotationGap between its glyphs
// and the next one's: added after the last
// character under an annotation, as the layout's formats (QTextLayout::setFormats). textFont is
// the font the text is laid out in.
QList<QTextLayout::FormatRange> AnnotationSpacing(const QString &text, const Annotations &annotations,
                                                  const QFont &textFont, const QFont &annotationFont);

// A verse line: two halves with one ideographic space between them; the position of that space,
// or -1 for any other line.
int HalfLineBreak(const QString &text);

// Draws annotations at their natural width, their glyphs' box centred above their characters
// (the letter spacing the layout adds after a character is not counted as its own), in the band
// that ends at the top of each line. Where a line's start would cut one off, or it would come
// nearer than AnnotationGap to the one before it, it moves right: never narrowed, never touching.
class AnnotationPainter
{
public:
    void SetFont(const QFont &textFont);
    const QFont &Font() const { return m_font; }
    int Band() const { return m_band; }

    // origin is where the layout's own coordinates start in the painter's (as QTextLayout::draw
    // takes it); lines outside clip (in the painter's coordinates) are skipped.
    void Draw(QPainter &painter, const QTextLayout &layout, const QPointF &origin,
              const Annotations &annotations, const QColor &colour, const QRectF &clip) const;
    // Where Draw puts the ink of each annotation, in the painter's coordinates: the box of its
    // drawn glyphs, one per annotation in order (an empty one for an annotation not drawn).
    QList<QRectF> InkBoxes(const QTextLayout &layout, const QPointF &origin,
                           const Annotations &annotations) const;

private:
    struct Placed
    {
        QPointF baseline; // where the text is drawn
        QRectF ink;       // its glyphs' box
        qreal lineTop = 0;
    };
    QList<Placed> Place(const QTextLayout &layout, const QPointF &origin,
                        const Annotations &annotations) const;
    QFont m_font;
    int m_band = 0;
    qreal m_raise = 0; // from the band's top down to a reading's baseline
};

// A plain-text edit's document layout that leaves a band of a given height above every line
// (0, the default, lays the text out exactly as the plain layout does) and spaces out a line's
// characters under annotations wider than they are. The two halves of the verse lines in a run
// of them begin in the same columns (the space between them widened to the run's widest first
// half), and a verse line that no longer fits the width wraps after that space, never inside a
// half. The edit's painting, hit testing, caret and scrolling follow the lines where they are.
// Install it on a document before the edit takes it (QPlainTextEdit::setDocument).
class AnnotatedLayout : public QPlainTextDocumentLayout
{
    Q_OBJECT
public:
    explicit AnnotatedLayout(QTextDocument *document);

    using BlockAnnotations = std::function<Annotations(const QTextBlock &block)>;
    // Lays the whole document out again with the new band, the annotations of each block in
    // annotationFont (none without a source).
    void SetBand(int pixels, const QFont &annotationFont = {}, BlockAnnotations source = {});
    int Band() const { return m_band; }

    QRectF blockBoundingRect(const QTextBlock &block) const override;

private:
    // width: what the plain layout gives each line.
    void LayOut(const QTextBlock &block, qreal width) const;
    QList<QTextLayout::FormatRange> SpacingOf(const QTextBlock &block) const;
    // The width of a verse line's first half with its spacing, the space between included.
    qreal FirstHalfWidth(const QTextBlock &block, const QList<QTextLayout::FormatRange> &spacing) const;
    int m_band = 0;
    QFont m_font;
    BlockAnnotations m_source;
};

} // namespace platform
