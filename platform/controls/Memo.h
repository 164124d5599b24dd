// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "Annotations.h"

#include <QPlainTextEdit>
#include <QHash>
#include <QImage>
#include <QStringList>

#include <functional>

class QMenu;

namespace platform {

// A multi-line edit box. Its Text is the whole text: every line followed by CR LF, the last one
// included; SelStart and SelLength count UTF-16 code units of that whole text, so a line end
// counts two. Long lines wrap at the pane's width without changing the text, and the selection
// shows only while the memo has focus.
//
// A memo can show annotations above its characters (the readings of 注音): a source gives them
// for a line, the memo keeps them per line, asks again only for a line whose text has changed,
// and draws them when shown. They change nothing in the text, its positions or its editing; the
// lines only stand lower, each under a band. Hovering a character shows its annotated word in a
// tooltip, shown or not, and the word at the caret ends the memo's accessible description, for a
// screen reader.
class TMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TMemo(QWidget *parent = nullptr);

    void SetLines(const QStringList &lines);
    // The same from one text in which LF separates the lines (see LinesTextOfUtf8).
    void SetLinesText(const QString &lines);
    QString Text() const;

    int SelStart() const;
    // An empty selection at that position.
    void SetSelStart(int position);
    int SelLength() const;
    // Selects from the current selection start over length code units with the caret at the
    // end, then scrolls the caret into view.
    void SetSelLength(int length);
    // Shows the span [start, start + length) at the top: the line that holds start becomes the
    // first visible line (as far as the text below allows: the pane is scrolled to its end, and
    // the caret scrolled back into view stands on the first line), and the span is selected.
    // The one way a jump (a category, a hit, a formula of 背诵's summary) puts a line on top.
    void ShowAtTop(int start, int length);

    // Whole-text position to a position of the edit's document, and back.
    int DocumentPosition(int wholeTextPosition) const;
    int WholeTextPosition(int documentPosition) const;

    // The annotations of one line of text (positions in that line), for every line the memo
    // shows or is asked about; none by default.
    using AnnotationSource = std::function<Annotations(const QString &line)>;
    void SetAnnotationSource(AnnotationSource source);
    // Shows or hides the annotations above the lines (hidden by default).
    void SetAnnotationsShown(bool shown);
    bool AnnotationsShown() const { return m_annotationsShown; }
    // The annotations of the block (line) that holds documentPosition, in that block's positions.
    Annotations AnnotationsOfBlock(int blockNumber) const;
    Annotations AnnotationsOfBlock(const QTextBlock &block) const;
    // Where the annotations of a block are drawn: the box of each one's glyphs, in the
    // viewport's coordinates, in the order of AnnotationsOfBlock (empty while hidden).
    QList<QRectF> AnnotationInkBoxes(int blockNumber) const;
    // The colour the annotations are drawn in.
    QColor AnnotationColour() const;
    // "白术 bái zhú": the annotated word of the character at documentPosition with the
    // annotations of its characters, or the text [from, to) with those of its characters;
    // empty where nothing there is annotated.
    QString WordAt(int documentPosition) const;
    QString TextWithAnnotations(int from, int to) const;
    // The word at the caret: of the character after it, else of the one before it.
    QString WordAtCaret() const;
    // The height of the band above each line while shown, 0 while hidden.
    int AnnotationBandHeight() const;

    // What a window has to say of the character at a whole-text position (a drug name's full
    // name and reading), empty for nothing: where it says something, the tooltip and the
    // description at the caret say it in place of the annotated word.
    using NoteSource = std::function<QString(int wholeTextPosition)>;
    void SetNoteSource(NoteSource source);

    // A quiet line under each span [start, start + length) of the whole text (sorted by start),
    // in one colour, drawn over the text and every mark: the characters, the marks and the
    // selection stay as they are. None by default; an empty list takes them away.
    struct Underline
    {
        int start = 0;
        int length = 0;
    };
    void SetUnderlines(QList<Underline> spans, const QColor &colour);
    const QList<Underline> &Underlines() const { return m_underlines; }
    // Where the underlines of a block are drawn, in the viewport's coordinates (for the tests).
    QList<QLineF> UnderlinesDrawn(const QTextBlock &block) const;

signals:
    // Sent while the pane's context menu is made: after the edit's standard entries (undo, cut,
    // copy, paste, delete, select all) and a separator, before the menu opens. A window appends
    // its own entries to menu; position is the whole-text position under the pointer (for the
    // menu key, the caret's). Receivers run in the order they were connected, so each one's
    // entries follow those of the ones before it. The menu deletes itself when it closes.
    void ContextMenuOpening(QMenu *menu, int position);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    // again: laid out afresh even where the band stays (the annotations changed).
    void UpdateBand(bool again = false);
    void DescribeCaret();
    QString NoteAt(int documentPosition) const;
    void PaintUnderlines(QPainter &painter, const QRectF &clip) const;
    void AddUnderlines(const QTextBlock &block, const QRectF &box, QList<QLineF> &out) const;
    AnnotatedLayout *m_layout = nullptr;
    NoteSource m_note;
    QList<Underline> m_underlines;
    QColor m_underlineColour;
    AnnotationSource m_source;
    bool m_annotationsShown = false;
    AnnotationPainter m_annotationPainter;
    // The annotations of the blocks last painted, drawn once into an image each: kept while the
    // block's text, the pane's width, font and colours stay as they were (m_bandsDrawn counts
    // the changes of those).
    struct DrawnBand
    {
        int revision = 0;
        int length = 0;
        int drawn = 0;
        QPointF at; // the image's place from the block's top left
        QImage image;
    };
    DrawnBand DrawBand(const QTextBlock &block, const QColor &ink, qreal ratio) const;
    QHash<int, DrawnBand> m_bands;
    int m_bandsDrawn = 0;
    // The definition's description, to which the word at the caret is added.
    QString m_description;
    bool m_describing = false;
};

} // namespace platform
