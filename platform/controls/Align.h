// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace platform {

// Places the children of parent the way the window definition's "Align" property asks:
// alTop, alBottom, alLeft, alRight and alClient children fill the parent's client area
// (contentsRect) in that order of kinds, each kind in creation order; any other child keeps
// its designed position, taken relative to the client area's origin. Where the client area is
// not the size it had at the first arrangement (the definition's), such a child's "Anchors"
// ("akLeft,akTop,akRight,akBottom", any of them; akLeft,akTop when none) say which edges keep
// their distance from the area's sides.
void ArrangeChildren(QWidget *parent);

// Reads the dynamic properties that the window definition stores for a widget and its
// descendants ("FontName" with "FontHeight" in pixels, "Tag") and applies them, then arranges
// every parent. Called once, after the definition has created the controls.
void ApplyDefinition(QWidget *root);

// The tag that the window definition gives a control (0 when none).
int TagOf(const QWidget *widget);

} // namespace platform
