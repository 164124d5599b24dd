// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// What the benchmarks of the reader's real window share: a count of the paint events that reach
// a widget, and the main block, in which the window is created as the program creates it, shown
// and active before the first measurement.

#include "Unit1.h"

#include <QEvent>
#include <QTest>

#include <benchmark/benchmark.h>

// Counts the paint events that reach one widget.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

inline int RunBenchmarksOnTheWindow(int argc, char *argv[])
{
    platform::TApplication application(argc, argv);
    platform::Application->Initialize();
    platform::Application->MainFormOnTaskBar = true;
    platform::Application->CreateForm(Form1);
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1))
        return 2;
    Form1->activateWindow();
    (void)QTest::qWaitForWindowActive(Form1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
