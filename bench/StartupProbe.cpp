// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// The reader's own start-up (the same steps as its main block), ending after the first frame.
#include "FirstFrame.h"
#include "Unit1.h"

int main(int argc, char *argv[])
{
    platform::TApplication application(argc, argv);
    platform::Application->Initialize();
    platform::Application->MainFormOnTaskBar = true;
    platform::Application->CreateForm(Form1);
    QuitAfterFirstFrame quit(Form1);
    return platform::Application->Run();
}
