// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Memo.h"

#include "TextSize.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPalette>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace platform {

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent)
{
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
