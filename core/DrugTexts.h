// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace morvasti {

// The drug layer's two reviewed files as the build embedded them from resources/texts/: UTF-8,
// each line ended by LF. verse-drugs.txt holds a line for each line of the verse,
// compositions.txt a line for each formula (docs/drugs.md).
std::string_view VerseDrugsText();
std::string_view CompositionsText();
// The names the 组成 drill takes as the same drug, and the near names it refuses with a reason.
std::string_view DrugNamesText();

} // namespace morvasti
