// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// Entries as flashcards in the plain text form that flashcard programs import: UTF-8, one card
// a line, the two fields separated by a tab.

#include "VerseEntries.h"

#include <cstdint>
#include <string>
#include <vector>

namespace morvasti {

// One card an entry, in the order given: the front is the category's name and the formula's
// name ("补益之剂：四君子汤"), the back the verse lines (halves joined by U+3000) joined by
// "<br>". A tab or a line end inside a field becomes a space. Each card ends with LF.
std::string CardsText(const VerseEntries &entries, const std::vector<std::int32_t> &scope);

} // namespace morvasti
