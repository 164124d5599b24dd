// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// The platform layer.
//
// A small set of classes on Qt Widgets that give the window unit (ui/Unit1) the application
// object, the form, the standard controls and the few system calls it is written against:
// TApplication and the global Application, TForm, TLabel, TImage, TStatusBar, TButton, TEdit,
// TPageControl with TTabSheet, TMemo, TGroupBox, TListBox, ShowMessage, SendMessageW and
// ShellExecuteW, and the reader's text size of a control (TextSize.h). It owns the bridging that
// Qt does not do by itself: control alignment inside a parent's client area, fonts given by face
// name and pixel height (with the substitution of fonts that are not installed), positions in a
// memo's whole text with CR LF line ends, the list's click on every selection change by the
// reader, and the catching of exceptions thrown by event handlers. The main block
// (ui/Project1), the window unit and the skin (skin/) build on it; it knows nothing of the
// reader core or of the skin.
#pragma once

#include "Align.h"
#include "Application.h"
#include "Controls.h"
#include "Form.h"
#include "Memo.h"
#include "PageControl.h"
#include "Strings.h"
#include "SystemCalls.h"
#include "TextSize.h"
