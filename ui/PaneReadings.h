// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "Annotations.h"

// The readings of one line of a pane (core's ReadingsOf) as the annotations that the panes draw
// above the characters and read out in tooltips: one per Han character with a reading, with the
// fixed word that gave it.
platform::Annotations ReadingsOfLine(const QString &line);
