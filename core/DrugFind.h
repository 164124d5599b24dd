// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// Find by drug (按药名): a query that names a drug finds every place where the verse names it,
// whatever the verse writes there (黄芪 also finds 芪 in 参术芪), and every formula that holds it,
// each with the place that names the drug for it. Standard C++ only, over the drug layer
// (Drugs.h); the places are placed as a text find's are (TextSearch.h).

#include "Drugs.h"
#include "TextSearch.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace morvasti {

// A formula that holds the drug, and where the verse names the drug for it.
struct DrugFormulaPlace
{
    FormulaId formula = kNoFormula;
    // The hit (an index into DrugFind::found.hits) that names the drug in the formula's own
    // entry, or for a formula that has it from its base (六君子汤's 人参 from 四君子汤), the
    // base's; -1 where no line of the text names it (the lines that did were changed).
    std::int32_t hit = -1;
    // The formula whose verse the place belongs to: formula itself, or the base it has the drug
    // from (for a base made from another, the first that names it).
    FormulaId placeOf = kNoFormula;
};

struct DrugFind
{
    DrugLookup lookup;       // what the query names
    Occurrences found;       // the places, in text order, placed as FindOccurrences places hits
    std::vector<DrugFormulaPlace> formulas; // every formula holding one of lookup.drugs, in the file's order
    std::size_t carriedPlaces = 0; // the places of the drugs in the carried verse
};

// Every place of the drugs that query names (DrugLayer::LookUp; a query in pinyin also as find
// by pinyin takes it: "hq" and "huang2qi2" name 黄芪 as "huangqi" does) in a whole text, and
// every formula that holds one of them. A line edited away from the verse names no drug, never
// a guessed one: carriedPlaces beyond found.hits.size() tells that such lines held some.
DrugFind FindDrug(const DrugLayer &layer, std::u16string_view wholeText, std::u16string_view query);

// What a query names, pinyin taken as find by pinyin takes it (see FindDrug).
DrugLookup LookUpDrug(const DrugLayer &layer, std::u16string_view query);

// One row of the index of drugs (药名索引).
struct DrugIndexRow
{
    DrugId drug = kNoDrug;
    std::u16string_view name;
    std::u16string pinyin;  // the name's readings with tone marks, by syllable: u"huáng qí"
    std::string sortKey;    // toneless syllables, a tab, the tones: "huang qi\t22", before "huang qin\t22"
    std::size_t formulas = 0; // formulas holding it
};

// Every drug of the layer, sorted by the pinyin of its name (toneless syllables, then tones,
// then the name).
std::vector<DrugIndexRow> DrugIndex(const DrugLayer &layer);

// True when a row belongs to what the reader has typed in the index's filter: part of its name
// or of a form the verse writes for it (芪), or the start of its pinyin, whole (huangq, huang q)
// or by initials (hq); case, spaces and apostrophes ignored. An empty filter holds every row.
bool DrugIndexRowMatches(const DrugLayer &layer, const DrugIndexRow &row, std::u16string_view filter);

} // namespace morvasti
