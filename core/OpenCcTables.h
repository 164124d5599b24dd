// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// OpenCC's conversion tables, compiled in from the build machine's OpenCC data
// (scripts/build/make-script-tables.py): the library script_tables, which the Windows build
// links, and the tests on Linux.

#include "ScriptTable.h"

namespace morvasti {

ScriptTables OpenCcTables();

} // namespace morvasti
