// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace morvasti {

// The two texts that the program carries, as the build embedded them from resources/: UTF-8,
// one line per line, each line ended by LF.
std::string_view IntroductionText();
std::string_view VerseText();
// The same texts in traditional characters, line for line and character for character
// (scripts/content/make-traditional.py), and our dictionary of the medicine's forms.
std::string_view IntroductionTraditionalText();
std::string_view VerseTraditionalText();
std::string_view TraditionalWordsText();

} // namespace morvasti
