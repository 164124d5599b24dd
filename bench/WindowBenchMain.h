// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// The main block of a benchmark that measures the reader's real window: the window is created
// as the program creates it, shown and active before the first measurement.

#include "Unit1.h"

#include <QTest>

#include <benchmark/benchmark.h>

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
