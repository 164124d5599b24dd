// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// The baseline for start-up: a bare Qt program that shows one empty 566 x 598 window and quits
// after its first frame.
#include "FirstFrame.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(566, 598);
    QuitAfterFirstFrame quit(&window);
    window.show();
    return QApplication::exec();
}
