// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

namespace platform {

using HWND = QWidget *;

inline constexpr unsigned WM_VSCROLL = 0x0115;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SW_SHOWNORMAL = 1;

// Of the window messages only WM_VSCROLL with SB_BOTTOM is understood: a scrollable control's
// view goes to the end of its contents. Returns 0.
long SendMessageW(HWND window, unsigned message, long wParam, long lParam);

// Hands an address to the reader's default browser through Qt's desktop services, without a
// shell and without waiting. Only http and https addresses are handed on; anything else is
// refused. Returns a value above 32 when the hand-off was made, as the shell call does.
long ShellExecuteW(HWND owner, const QString &operation, const QString &file,
                   const QString &parameters, const QString &directory, int showCommand);

} // namespace platform
