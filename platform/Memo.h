// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QPlainTextEdit>
#include <QStringList>

class QMenu;

namespace platform {

// A multi-line edit box. Its Text is the whole text: every line followed by CR LF, the last one
// included; SelStart and SelLength count UTF-16 code units of that whole text, so a line end
// counts two. Long lines wrap at the pane's width without changing the text, and the selection
// shows only while the memo has focus.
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

    // Whole-text position to a position of the edit's document, and back.
    int DocumentPosition(int wholeTextPosition) const;
    int WholeTextPosition(int documentPosition) const;

signals:
    // Sent while the pane's context menu is made: after the edit's standard entries (undo, cut,
    // copy, paste, delete, select all) and a separator, before the menu opens. A window appends
    // its own entries to menu; position is the whole-text position under the pointer (for the
    // menu key, the caret's). Receivers run in the order they were connected, so each one's
    // entries follow those of the ones before it. The menu deletes itself when it closes.
    void ContextMenuOpening(QMenu *menu, int position);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
};

} // namespace platform
