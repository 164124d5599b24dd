// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QPlainTextDocumentLayout>
#include <QStaticText>
#include <QString>

class QPainter;
class QTextLayout;

namespace platform {

// Short texts drawn above the characters of a line of text, such as the reading of each
// character (注音). Any widget that draws a QTextLayout can use them: it makes room above every
// line (a plain-text edit does it with TAnnotatedLayout), then calls AnnotationPainter::Draw
// after drawing the text. Nothing here knows what the annotations say.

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

// The face of the annotations over text in textFont: the same family's sans face at a little
// over half the size, and the height of the band it needs above each line.
QFont AnnotationFont(const QFont &textFont);
int AnnotationBand(const QFont &textFont);

// Draws annotations centred above their characters, in the band that ends at the top of each
// line; one wider than its characters is narrowed to their width, so that neighbours never
// overlap. Keeps the laid-out texts of the annotations it has drawn, so that a frame costs little
// more than the text's own: one painter for one font (SetFont drops them when the size changes).
class AnnotationPainter
{
public:
    void SetFont(const QFont &textFont);
    const QFont &Font() const { return m_font; }
    int Band() const { return m_band; }

    // origin is where the layout's own coordinates start in the painter's (as QTextLayout::draw
    // takes it); lines outside clip (in the painter's coordinates) are skipped.
    void Draw(QPainter &painter, const QTextLayout &layout, const QPointF &origin,
              const Annotations &annotations, const QColor &colour, const QRectF &clip);

private:
    const QStaticText &Laid(const QString &text);
    QFont m_font;
    int m_band = 0;
    qreal m_raise = 0; // from a line's top to where a reading's static text is drawn, less the band
    QHash<QString, QStaticText> m_laid;
};

// A plain-text edit's document layout that leaves a band of a given height above every line
// (0, the default, lays the text out exactly as the plain layout does). The edit's painting,
// hit testing, caret and scrolling follow the lines where they are, so the band changes nothing
// but where the lines stand. Install it on a document before the edit takes it
// (QPlainTextEdit::setDocument).
class TAnnotatedLayout : public QPlainTextDocumentLayout
{
    Q_OBJECT
public:
    explicit TAnnotatedLayout(QTextDocument *document);

    // Lays the whole document out again with the new band.
    void SetBand(int pixels);
    int Band() const { return m_band; }

    QRectF blockBoundingRect(const QTextBlock &block) const override;

private:
    int m_band = 0;
};

} // namespace platform
