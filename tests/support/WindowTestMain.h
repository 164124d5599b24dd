// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// The one main of the window tests: the application as the program starts it, its main window
// made and its state taken for RestoreForm1, then the QtTest class run.

#include "WindowFixture.h"

#include <QTest>

#include <functional>
#include <optional>

struct WindowTestOptions
{
    // Run after the application object exists and before the program initialises it.
    std::function<void()> beforeInitialize;
    // False for tests that make their own main windows.
    bool createForm = true;
    // Run before the tests; a value ends the program with it in place of the tests.
    std::function<std::optional<int>()> instead;
};

template <class Test>
int WindowTestMain(int argc, char *argv[], const WindowTestOptions &options = {})
{
    platform::TApplication application(argc, argv);
    if (options.beforeInitialize)
        options.beforeInitialize();
    platform::Application->Initialize();
    platform::Application->MainFormOnTaskBar = true;
    if (options.createForm) {
        platform::Application->CreateForm(Form1);
        TakeForm1State();
    }
    if (options.instead)
        if (const std::optional<int> code = options.instead())
            return *code;
    Test test;
    return QTest::qExec(&test, argc, argv);
}

#define MORVASTI_WINDOW_TEST_MAIN(Test)                                                            \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        return WindowTestMain<Test>(argc, argv);                                                   \
    }
