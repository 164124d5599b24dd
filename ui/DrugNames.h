// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// What the 组成 window and the comparison show of the drug layer's names: a drug's reading, and
// the forms of a formula's name that the verse writes or that a reader types for it.

#include <QString>

#include <string_view>

// The reading of a name, syllables apart: 黄芪 → "huáng qí".
QString DrugReading(std::u16string_view name);
// A formula's name as a verse line writes it when it names it: without its kind (汤, 散, 丸,
// 饮, 丹, 膏, 煎) and a 子 before that: 十全大补汤 → 十全大补, 六君子汤 → 六君, 异功散 → 异功.
// Never shorter than two characters: 独参汤 → 独参.
std::u16string_view FormulaStem(std::u16string_view name);
// The first letters of the name's readings, lower case: 麻黄汤 → "mht".
QString NameInitials(std::u16string_view name);
// A formula's name matches what the reader typed: a part of it, its initials from the first,
// or its whole pinyin (SpellsName); an empty text matches every name.
bool NameMatches(std::u16string_view name, const QString &typed);
