// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace platform {

// The reader's own text size for a control that shows text (a memo, a list): Ctrl+= (or
// Ctrl++), Ctrl+- and Ctrl+wheel step the control's font through the sizes of kTextSizes,
// Ctrl+0 gives back the size that the window definition set. A list's rows grow and shrink with
// its font. The size the definition set is read from the control's font at the first change,
// before which the control is exactly as defined. Nothing is saved.
void InstallTextSize(QWidget *control);

// The sizes in pixels that the steps go through, smallest first.
inline constexpr int kTextSizes[] = {10, 12, 14, 16, 18, 20, 22, 24, 28, 32, 36, 40, 44, 48};

// The size one step up (+1) or down (-1) from pixels, within the ladder's ends.
int NextTextSize(int pixels, int direction);

// Steps a control's text size up (+1) or down (-1), or back to the definition's size (0).
void ChangeTextSize(QWidget *control, int direction);

} // namespace platform
