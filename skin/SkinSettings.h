// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// The typed settings of the skin component: which form it serves, which kinds of control it
// draws and its options. The component, its style and its frame all read them.

#include <QFlags>

namespace skin {

enum class SkinFormType
{
    sfMainform,
    sfOnlyThisForm,
    sfDialog,
    sfDLL,
};

enum SkinControl : unsigned
{
    xcMainMenu = 1u << 0,
    xcPopupMenu = 1u << 1,
    xcToolbar = 1u << 2,
    xcControlbar = 1u << 3,
    xcCombo = 1u << 4,
    xcCheckBox = 1u << 5,
    xcRadioButton = 1u << 6,
    xcProgress = 1u << 7,
    xcScrollbar = 1u << 8,
    xcEdit = 1u << 9,
    xcButton = 1u << 10,
    xcBitBtn = 1u << 11,
    xcSpeedButton = 1u << 12,
    xcSpin = 1u << 13,
    xcPanel = 1u << 14,
    xcGroupBox = 1u << 15,
    xcStatusBar = 1u << 16,
    xcTab = 1u << 17,
    xcTrackBar = 1u << 18,
    xcSystemMenu = 1u << 19,
    xcMenuItem = 1u << 20,
    xcFastReport = 1u << 21,
};
Q_DECLARE_FLAGS(TSkinControls, SkinControl)

enum SkinOption : unsigned
{
    xoPreview = 1u << 0,
    xoMDIScrollbar = 1u << 1,
    xoToolbarBK = 1u << 2,
    xoCaptionButtonHint = 1u << 3,
    xoMenuMerge = 1u << 4,
    xoTransparent = 1u << 5,
    xoParentBackGround = 1u << 6,
    xoNoFocusRect = 1u << 7,
    xoToolbarButton = 1u << 8,
    xoMDIChildBorder = 1u << 9,
    xoMenuBG = 1u << 10,
    xoFormScrollbar = 1u << 11,
};
Q_DECLARE_FLAGS(TSkinOptions, SkinOption)

} // namespace skin

Q_DECLARE_OPERATORS_FOR_FLAGS(skin::TSkinControls)
Q_DECLARE_OPERATORS_FOR_FLAGS(skin::TSkinOptions)
