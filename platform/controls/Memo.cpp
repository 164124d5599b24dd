// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Memo.h"

#include "SystemCalls.h"
#include "TextSize.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QToolTip>
#include <QPalette>
#include <QScrollBar>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace platform {

namespace {

// A block's annotations, with the revision and the length of the text they were made for: the
// document gives a block a new revision when its text changes (and its old one back on undo).
class BlockAnnotations : public QTextBlockUserData
{
public:
    int revision = 0;
    int length = -1;
    Annotations annotations;
};

// A tooltip or description of a long selection says this many characters at most.
constexpr int kMostDescribed = 40;

// The word at the caret is described in lines up to this long: a longer one (a large paste)
// would be read again at every key typed in it.
constexpr int kLongestDescribedLine = 4096;

QString Joined(const QString &text, const QStringList &readings)
{
    return readings.isEmpty() ? QString() : text + QLatin1Char(' ') + readings.join(QLatin1Char(' '));
}

} // namespace

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    // The edit's own document, on a layout that can make room above the lines.
    auto *doc = new QTextDocument(this);
    m_layout = new AnnotatedLayout(doc);
    doc->setDocumentLayout(m_layout);
    // setDocument lays the lines out at the viewport's width of the moment: before the pane is
    // placed that is a stand-in of under a hundred pixels, where a long first line wraps, and
    // text set then (its caret's line kept in view) leaves the pane scrolled by the wrapped part
    // once it has its real width. At no width the lines do not wrap, as on the edit's own
    // document, until the pane's first resize lays them out at the width it shows.
    viewport()->resize(0, viewport()->height());
    setDocument(doc);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without focus the selection is not shown.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Inactive, QPalette::Base));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Inactive, QPalette::Text));
    setPalette(p);
    InstallTextSize(this);
    // An edit can move the columns of the verse lines round it: every band is drawn again.
    connect(doc, &QTextDocument::contentsChanged, this, [this] { ++m_bandsDrawn; });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { DescribeCaret(); });
}

void TMemo::SetAnnotationSource(AnnotationSource source)
{
    m_source = std::move(source);
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        block.setUserData(nullptr);
    ++m_bandsDrawn;
    if (m_annotationsShown)
        UpdateBand(true);
    viewport()->update();
}

void TMemo::SetAnnotationsShown(bool shown)
{
    if (shown == m_annotationsShown)
        return;
    m_annotationsShown = shown;
    // The scroll bar counts lines, and the bands add none: the line at the top stays there
    // (where the end of the text allows it).
    const int top = verticalScrollBar()->value();
    UpdateBand();
    verticalScrollBar()->setValue(top);
    viewport()->update();
}

int TMemo::AnnotationBandHeight() const
{
    return m_layout->Band();
}

void TMemo::UpdateBand(bool again)
{
    m_annotationPainter.SetFont(font());
    ++m_bandsDrawn;
    if (again)
        m_layout->SetBand(0);
    if (m_annotationsShown && m_source)
        m_layout->SetBand(m_annotationPainter.Band(), m_annotationPainter.Font(),
                          [this](const QTextBlock &block) { return AnnotationsOfBlock(block); });
    else
        m_layout->SetBand(0);
}

Annotations TMemo::AnnotationsOfBlock(int blockNumber) const
{
    return AnnotationsOfBlock(document()->findBlockByNumber(blockNumber));
}

QList<QRectF> TMemo::AnnotationInkBoxes(int blockNumber) const
{
    const QTextBlock block = document()->findBlockByNumber(blockNumber);
    if (!m_annotationsShown || !block.isValid() || !block.isVisible())
        return {};
    const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
    return m_annotationPainter.InkBoxes(*block.layout(), box.topLeft(), AnnotationsOfBlock(block));
}

QColor TMemo::AnnotationColour() const
{
    return AnnotationInk(palette().color(QPalette::Text), palette().color(QPalette::Base));
}

Annotations TMemo::AnnotationsOfBlock(const QTextBlock &constBlock) const
{
    QTextBlock block = constBlock;
    if (!block.isValid() || !m_source)
        return {};
    auto *kept = static_cast<BlockAnnotations *>(block.userData());
    if (!kept || kept->revision != block.revision() || kept->length != block.length()) {
        if (!kept) {
            kept = new BlockAnnotations;
            block.setUserData(kept);
        }
        kept->revision = block.revision();
        kept->length = block.length();
        kept->annotations = m_source(block.text());
    }
    return kept->annotations;
}

QString TMemo::WordAt(int documentPosition) const
{
    const QTextBlock block = document()->findBlock(documentPosition);
    if (!block.isValid())
        return {};
    const int at = documentPosition - block.position();
    const Annotations annotations = AnnotationsOfBlock(block.blockNumber());
    const auto hit = std::find_if(annotations.begin(), annotations.end(), [at](const Annotation &a) {
        return at >= a.position && at < a.position + a.length;
    });
    if (hit == annotations.end())
        return {};
    QStringList readings;
    for (const Annotation &a : annotations)
        if (a.wordPosition == hit->wordPosition)
            readings << a.text;
    return Joined(block.text().mid(hit->wordPosition, hit->wordLength), readings);
}

QString TMemo::TextWithAnnotations(int from, int to) const
{
    QString text;
    QStringList readings;
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        const int start = std::max(0, from - block.position());
        const int end = std::min(block.length() - 1, to - block.position());
        const int room = kMostDescribed - int(text.size());
        if (room <= 0)
            break;
        const int shown = std::min(end - start, room);
        text += block.text().mid(start, shown);
        for (const Annotation &a : AnnotationsOfBlock(block.blockNumber()))
            if (a.position >= start && a.position + a.length <= start + shown)
                readings << a.text;
        if (end - start > shown)
            text += QStringLiteral("…");
    }
    return Joined(text, readings);
}

QString TMemo::WordAtCaret() const
{
    const int caret = textCursor().position();
    const QString after = WordAt(caret);
    if (!after.isEmpty() || caret == textCursor().block().position())
        return after;
    return WordAt(caret - 1);
}

QString TMemo::NoteAt(int documentPosition) const
{
    const QTextBlock block = document()->findBlock(documentPosition);
    // A line end has no note.
    if (!m_note || !block.isValid() || documentPosition >= block.position() + block.length() - 1)
        return {};
    return m_note(WholeTextPosition(documentPosition));
}

void TMemo::SetNoteSource(NoteSource source)
{
    m_note = std::move(source);
}

void TMemo::SetUnderlines(QList<Underline> spans, const QColor &colour)
{
    if (spans.isEmpty() && m_underlines.isEmpty())
        return;
    m_underlines = std::move(spans);
    m_underlineColour = colour;
    viewport()->update();
}

QList<QLineF> TMemo::UnderlinesDrawn(const QTextBlock &block) const
{
    QList<QLineF> out;
    AddUnderlines(block, blockBoundingGeometry(block).translated(contentOffset()), out);
    return out;
}

void TMemo::AddUnderlines(const QTextBlock &block, const QRectF &box, QList<QLineF> &out) const
{
    const QTextLayout *layout = block.layout();
    if (m_underlines.isEmpty() || !layout)
        return;
    // Whole-text positions of the block: its document positions plus one per line before it.
    const int from = block.position() + block.blockNumber();
    const int to = from + block.length() - 1;
    auto span = std::lower_bound(m_underlines.cbegin(), m_underlines.cend(), from,
                                 [](const Underline &u, int at) { return u.start + u.length <= at; });
    for (; span != m_underlines.cend() && span->start < to; ++span) {
        const int start = std::max(span->start, from) - from;
        const int end = std::min(span->start + span->length, to) - from;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int a = std::max(start, line.textStart());
            const int b = std::min(end, line.textStart() + line.textLength());
            if (a >= b)
                continue;
            // Halfway down the descent: below the glyphs, above the next line's band.
            const qreal y = box.top() + line.y() + line.ascent() + std::max<qreal>(1.0, line.descent() / 2);
            out << QLineF(box.left() + line.cursorToX(a), y, box.left() + line.cursorToX(b), y);
        }
    }
}

void TMemo::PaintUnderlines(QPainter &painter, const QRectF &clip) const
{
    if (m_underlines.isEmpty())
        return;
    QList<QLineF> lines;
    const QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = blockBoundingGeometry(block).translated(offset);
        if (box.top() > clip.bottom())
            break;
        if (block.isVisible() && box.bottom() >= clip.top())
            AddUnderlines(block, box, lines);
    }
    if (lines.isEmpty())
        return;
    QPen pen(m_underlineColour);
    pen.setWidthF(std::max<qreal>(1.0, QFontMetricsF(font()).lineWidth()));
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLines(lines);
}

void TMemo::DescribeCaret()
{
    if (!m_source && !m_note)
        return;
    if (!m_describing) {
        m_describing = true;
        m_description = accessibleDescription();
    }
    QString word;
    if (textCursor().block().length() <= kLongestDescribedLine) {
        // The note of the character after the caret, else of the one before it.
        const int caret = textCursor().position();
        word = NoteAt(caret);
        if (word.isEmpty() && caret > textCursor().block().position())
            word = NoteAt(caret - 1);
        if (word.isEmpty())
            word = WordAtCaret();
    }
    const QString description =
        word.isEmpty() ? m_description : m_description + QStringLiteral("；光标处：") + word;
    if (description == accessibleDescription())
        return;
    // Qt tells assistive technologies of each new description (DescriptionChanged).
    setAccessibleDescription(description);
}

void TMemo::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    if (!m_underlines.isEmpty()) {
        QPainter painter(viewport());
        PaintUnderlines(painter, event->rect());
    }
    if (!m_annotationsShown || !m_source) {
        m_bands.clear();
        return;
    }
    QPainter painter(viewport());
    const QRectF clip = event->rect();
    const QColor ink = AnnotationColour();
    const qreal ratio = viewport()->devicePixelRatioF();
    const QPointF offset = contentOffset();
    QHash<int, DrawnBand> kept;
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = blockBoundingGeometry(block).translated(offset);
        if (box.top() > clip.bottom())
            break;
        if (!block.isVisible() || box.bottom() < clip.top())
            continue;
        DrawnBand band = m_bands.take(block.blockNumber());
        if (band.drawn != m_bandsDrawn || band.revision != block.revision() || band.length != block.length()) {
            band = DrawBand(block, ink, ratio);
        }
        if (!band.image.isNull())
            painter.drawImage(box.topLeft() + band.at, band.image);
        kept.insert(block.blockNumber(), std::move(band));
    }
    m_bands = std::move(kept);
}

TMemo::DrawnBand TMemo::DrawBand(const QTextBlock &block, const QColor &ink, qreal ratio) const
{
    DrawnBand band;
    band.revision = block.revision();
    band.length = block.length();
    band.drawn = m_bandsDrawn;
    const Annotations annotations = AnnotationsOfBlock(block);
    const QList<QRectF> boxes = m_annotationPainter.InkBoxes(*block.layout(), QPointF(), annotations);
    QRectF covered;
    for (const QRectF &b : boxes)
        covered |= b;
    if (covered.isEmpty())
        return band;
    // The image covers the annotations' ink, a pixel of smoothing round it.
    const QRect area = covered.adjusted(-2, -2, 2, 2).toAlignedRect();
    band.at = area.topLeft();
    band.image = QImage(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    band.image.setDevicePixelRatio(ratio);
    band.image.fill(Qt::transparent);
    QPainter painter(&band.image);
    const int reach = m_layout->Band();
    m_annotationPainter.Draw(painter, *block.layout(), -QPointF(area.topLeft()), annotations, ink,
                             QRectF(0, -reach, area.width(), area.height() + 2 * reach));
    return band;
}

void TMemo::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange && m_annotationsShown)
        UpdateBand();
    if (event->type() == QEvent::PaletteChange)
        ++m_bandsDrawn;
}

void TMemo::resizeEvent(QResizeEvent *event)
{
    ++m_bandsDrawn;
    QPlainTextEdit::resizeEvent(event);
}

bool TMemo::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip || (!m_source && !m_note))
        return QPlainTextEdit::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    // The character under the pointer: in its line's height and band, between its edges.
    QString tip;
    const QTextCursor near = cursorForPosition(help->pos());
    const QTextBlock block = near.block();
    const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
    const QTextLayout *layout = block.layout();
    for (int i = 0; layout && i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const qreal top = box.top() + line.y() - m_layout->Band();
        const qreal x = help->pos().x() - box.left();
        if (help->pos().y() < top || help->pos().y() >= box.top() + line.y() + line.height() ||
            x < line.x() || x >= line.x() + line.naturalTextWidth())
            continue;
        const int at = block.position() + line.xToCursor(x, QTextLine::CursorOnCharacter);
        const QTextCursor selection = textCursor();
        if (selection.hasSelection() && at >= selection.selectionStart() && at < selection.selectionEnd())
            tip = TextWithAnnotations(selection.selectionStart(), selection.selectionEnd());
        else if (tip = NoteAt(at); tip.isEmpty())
            tip = WordAt(at);
        break;
    }
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, viewport());
    return true;
}

void TMemo::SetLines(const QStringList &lines)
{
    SetLinesText(lines.join(QLatin1Char('\n')));
}

void TMemo::SetLinesText(const QString &lines)
{
    setPlainText(lines);
}

QString TMemo::Text() const
{
    // The raw text holds the lines separated by U+2029, in one piece: far quicker than
    // collecting the blocks one by one when the pane holds many lines.
    const QString raw = document()->toRawText();
    QString whole;
    whole.reserve(raw.size() + document()->blockCount() + 2);
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = raw.indexOf(QChar::ParagraphSeparator, from);
        if (end < 0)
            break;
        whole.append(QStringView(raw).mid(from, end - from));
        whole += QLatin1String("\r\n");
        from = end + 1;
    }
    // A last line that is empty is the end of the previous line, not a line of its own.
    if (from < raw.size()) {
        whole.append(QStringView(raw).mid(from));
        whole += QLatin1String("\r\n");
    }
    return whole;
}

int TMemo::DocumentPosition(int wholeTextPosition) const
{
    const QTextDocument *doc = document();
    const int target = std::max(0, wholeTextPosition);
    // Each line ends with CR LF in the whole text but with one separator in the document, so
    // line n starts at its document position plus n: find the last line that starts at or
    // before the target.
    int low = 0;
    int high = doc->blockCount() - 1;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (doc->findBlockByNumber(mid).position() + mid <= target)
            low = mid;
        else
            high = mid - 1;
    }
    const QTextBlock block = doc->findBlockByNumber(low);
    const int lineLength = block.length() - 1;
    const int remaining = target - (block.position() + low);
    // Past the end of a line (inside its CR LF pair, or past the end of the text): its end.
    return block.position() + std::min(remaining, lineLength);
}

int TMemo::WholeTextPosition(int documentPosition) const
{
    const QTextBlock block = document()->findBlock(documentPosition);
    return documentPosition + (block.isValid() ? block.blockNumber() : 0);
}

int TMemo::SelStart() const
{
    return WholeTextPosition(textCursor().selectionStart());
}

void TMemo::SetSelStart(int position)
{
    QTextCursor cursor(document());
    cursor.setPosition(DocumentPosition(position));
    setTextCursor(cursor);
}

int TMemo::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return WholeTextPosition(cursor.selectionEnd()) - WholeTextPosition(cursor.selectionStart());
}

void TMemo::SetSelLength(int length)
{
    const int start = SelStart();
    QTextCursor cursor(document());
    cursor.setPosition(DocumentPosition(start));
    cursor.setPosition(DocumentPosition(start + std::max(0, length)), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
    // A line that the pane wraps, scrolled into view from below, would show from the screen
    // line of the caret: show it from its start where the whole line fits the pane. (At a
    // larger text size a heading can wrap.)
    QTextCursor lineStart(cursor.block());
    const int lineTop = cursorRect(lineStart).top();
    const int lineHeight = qRound(document()->documentLayout()->blockBoundingRect(cursor.block()).height());
    if (lineTop < 0 && cursorRect(cursor).top() >= 0 && lineHeight <= viewport()->height()) {
        setTextCursor(lineStart);
        ensureCursorVisible();
        setTextCursor(cursor);
    }
}

void TMemo::ShowAtTop(int start, int length)
{
    SendMessageW(this, WM_VSCROLL, SB_BOTTOM, 0);
    SetSelStart(start);
    SetSelLength(length);
}

void TMemo::contextMenuEvent(QContextMenuEvent *event)
{
    // The edit's own menu as the edit would open it (it takes the position in document
    // coordinates), then the window's entries.
    const QPoint inDocument = event->pos() - contentOffset().toPoint();
    QMenu *menu = createStandardContextMenu(inDocument);
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator(); // not shown when nothing follows it
    const int position = event->reason() == QContextMenuEvent::Mouse
                             ? WholeTextPosition(cursorForPosition(event->pos()).position())
                             : WholeTextPosition(textCursor().position());
    emit ContextMenuOpening(menu, position);
    menu->popup(event->globalPos());
}

} // namespace platform
