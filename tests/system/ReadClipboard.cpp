// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// Prints the text on the display's clipboard, as another program sees it: the end-to-end checks
// read what the reader copied from its pane this way.
#include <QClipboard>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream(stdout) << QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    return 0;
}
