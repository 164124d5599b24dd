// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// Whether the carried lines show as their lines: a line that a pane has to wrap once more, or a
// list row wider than the list, reads as broken. Each line is measured with the control's own
// font against the width that its document or its rows really have, and the pane's own layout
// of each block is asked as well, so that a change of font, skin, scroll bar or scale is caught.

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

// The width that the pane's document has for text: the viewport (frame and a vertical scroll bar
// taken off, whether or not the bar shows at this moment) less the document margin on both sides.
inline qreal TextWidthOf(const QPlainTextEdit *pane)
{
    const QScrollBar *bar = pane->verticalScrollBar();
    const int barWidth = bar->isVisible() ? 0 : bar->sizeHint().width();
    return pane->viewport()->width() - barWidth - 2 * pane->document()->documentMargin();
}

// The lines of the pane that do not fit its text width, each with its width in pixels; empty
// when every line shows on one row.
inline QStringList LinesThatWrap(const QPlainTextEdit *pane)
{
    QStringList out;
    const qreal room = TextWidthOf(pane);
    const QFontMetricsF metrics(pane->font());
    for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
        const qreal width = metrics.horizontalAdvance(block.text());
        const QTextLayout *layout = block.layout();
        const int rows = layout ? layout->lineCount() : 1;
        if (width > room || rows > 1)
            out << QStringLiteral("line %1 (%2 px of %3, %4 rows): %5")
                       .arg(block.blockNumber() + 1)
                       .arg(width, 0, 'f', 1)
                       .arg(room, 0, 'f', 1)
                       .arg(rows)
                       .arg(block.text());
    }
    return out;
}

// The rows of the list whose text is wider than the room a row gives it, or whose row is lower
// than its characters.
inline QStringList RowsThatDoNotFit(const QListWidget *list)
{
    QStringList out;
    const QFontMetricsF metrics(list->font());
    const int room = list->viewport()->width();
    for (int i = 0; i < list->count(); ++i) {
        const QString text = list->item(i)->text();
        const qreal width = metrics.horizontalAdvance(text);
        const QRect rect = list->visualItemRect(list->item(i));
        // CJK characters fill their em square: a row must be at least that tall.
        if (width > room || rect.width() > room || rect.height() < QFontInfo(list->font()).pixelSize())
            out << QStringLiteral("row %1 (%2 px of %3, row %4 x %5, em %6): %7")
                       .arg(i).arg(width).arg(room).arg(rect.width()).arg(rect.height())
                       .arg(QFontInfo(list->font()).pixelSize()).arg(text);
    }
    return out;
}

// Every carried line of the window's two panes and every row of its list that would not show
// on one row, each page shown in turn as a reader sees it; the page shown before is shown again.
template <class Form>
QStringList CarriedTextThatWraps(Form *form)
{
    auto *pages = form->PageControl1;
    auto *before = pages->ActivePage();
    QStringList out;
    const auto add = [&out](const char *control, const QStringList &found) {
        for (const QString &line : found)
            out << QLatin1String(control) + QStringLiteral(": ") + line;
    };
    pages->SetActivePage(form->TabSheet1);
    QCoreApplication::processEvents();
    add("Memo1", LinesThatWrap(form->Memo1));
    pages->SetActivePage(form->TabSheet2);
    QCoreApplication::processEvents();
    add("Memo2", LinesThatWrap(form->Memo2));
    add("ListBox1", RowsThatDoNotFit(form->ListBox1));
    pages->SetActivePage(before);
    return out;
}
