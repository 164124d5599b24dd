// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Unit1.h"

int main(int argc, char *argv[])
{
    platform::TApplication application(argc, argv);
    platform::Application->Initialize();
    platform::Application->MainFormOnTaskBar = true;
    platform::Application->CreateForm(Form1);
    return platform::Application->Run();
}
