// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QPlainTextEdit>
#include <QStringList>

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
};

} // namespace platform
