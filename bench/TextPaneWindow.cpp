// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// A reference for what limits start-up: the bare window with one plain text pane that holds
// the carried verse text in the CJK face that the reader's panes fall back to. Not a goal of
// its own; it shows how much of the reader's start-up any window showing that text pays.
#include "FirstFrame.h"

#include "Core.h"
#include "Strings.h"

#include <QFont>
#include <QPlainTextEdit>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(566, 598);
    QPlainTextEdit pane(&window);
    pane.setGeometry(187, 87, 369, 424);
    pane.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 12));
    pane.setPlainText(platform::LinesOfUtf8(morvasti::VerseText()).join(QLatin1Char('\n')));
    QuitAfterFirstFrame quit(&window);
    window.show();
    return QApplication::exec();
}
