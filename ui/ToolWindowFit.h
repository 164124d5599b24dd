// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

// Sizes a tool window to its layout's least size plus `extra` pixels of height (the rows its
// lists would rather show), within its screen's available area less its frame: on a small
// screen its lists show fewer rows and scroll, and the window stays on the screen.
void FitToScreen(QWidget *window, int extra);
