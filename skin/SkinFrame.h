// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "SkinSettings.h"
#include "SkinTheme.h"

#include <memory>

class QWidget;

namespace skin {

class CaptionBar;

// Gives a top-level window the skin's frame: the platform's frame goes (a frameless window),
// a border and a caption bar (CaptionBar) are drawn around the client area, which keeps its
// size. A TForm gets the frame once its definition has been applied, through SetFrameMargins;
// other windows (message boxes) through their contents margins. Doing it twice does nothing.
void AttachSkinFrame(QWidget *window, std::shared_ptr<const SkinTheme> theme, TSkinOptions options);

// The caption bar of a window with the skin's frame, or null.
CaptionBar *CaptionBarOf(const QWidget *window);

} // namespace skin
