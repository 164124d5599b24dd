// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// The drills of 组成 and the comparison of two formulas, on the drug layer (Drugs.h): a
// formula's drugs typed in full names and checked, the first characters as a hint, the verse
// with its drug mentions hidden and the answer for them checked, and the drugs two formulas
// share or do not. The names the drill takes as one drug, and the near names it refuses with
// their reason, are the reviewed table resources/texts/drug-names.txt (docs/drugs.md).

#include "Drugs.h"
#include "VerseEntries.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvasti {

// The table of names: "同 TAB 全名 TAB names accepted" and "异 TAB 全名 TAB near name TAB reason"
// lines; '#' lines are comments. A 全名 the layer does not hold, a name accepted that is
// another drug's full name or accepted for two, or a line of another shape, is listed in
// Faults() and left out.
class DrugNameTable
{
public:
    DrugNameTable(std::string_view text, const DrugLayer &layer);

    // The drug a typed name stands for: a full name of the layer, or a name accepted as it.
    DrugId Accepted(std::u16string_view name) const;
    // Why a typed name is not the expected drug, where the table holds the pair (the near name
    // as typed, or the full name it is accepted for); empty otherwise. A near name need not be
    // a drug of the layer (党参 is not in the verse).
    std::u16string_view NearReason(DrugId expected, std::u16string_view typed) const;
    std::size_t SynonymCount() const { return synonyms_.size(); }
    std::size_t NearCount() const { return near_.size(); }
    const std::vector<std::string> &Faults() const { return faults_; }

private:
    struct Near
    {
        DrugId expected;
        std::u16string typed;
        std::u16string reason;
    };
    const DrugLayer *layer_;
    std::vector<std::pair<std::u16string, DrugId>> synonyms_; // sorted
    std::vector<Near> near_;
    std::vector<std::string> faults_;
};

// The table read from the carried file over CarriedDrugs(), made on the first call.
const DrugNameTable &CarriedDrugNames();

// The items of a typed answer: split at white space, 、，,;；/ and their runs; none empty.
std::vector<std::u16string> TypedDrugItems(std::u16string_view typed);

enum class DrugMarkKind : std::uint8_t {
    Right,    // the drug typed, by its full name or a name accepted as it
    Near,     // a near name typed for it: wrong, with the reason
    Missing,  // not typed
    Optional, // added at decocting and not typed: no fault
    Extra,    // typed, not of the formula (or typed twice)
};

struct DrugMark
{
    DrugMarkKind kind = DrugMarkKind::Right;
    DrugId drug = kNoDrug;    // the formula's drug; kNoDrug for Extra
    bool atDecocting = false;
    std::int32_t typed = -1;  // index into the typed items; -1 for Missing and Optional
    std::u16string_view reason; // Near: why it is not the same drug
};

struct CompositionResult
{
    bool tooLong = false;               // past kRecitationLimit: nothing compared
    std::vector<std::u16string> items;  // the typed items
    std::vector<DrugMark> marks;        // the formula's drugs in order, then the extras as typed
    std::int32_t right = 0;             // drugs typed right, decocting ones included
    std::int32_t asked = 0;             // drugs that must be typed (not at decocting)
    std::int32_t wrong = 0;             // Near, Missing and Extra marks
    // Every drug asked typed right, nothing near or extra.
    bool AllRight() const { return !tooLong && wrong == 0; }
};

// The reader's answer for a formula's drugs, in any order. Drugs added at decocting are
// optional: typed, they count right; left out, they are no fault.
CompositionResult CheckComposition(const DrugLayer &layer, const DrugNameTable &names, const Formula &formula,
                                   std::u16string_view typed);

// 首字提示: the first character of each drug of the formula, in the verse's order.
std::vector<std::u16string> CompositionHint(const DrugLayer &layer, const Formula &formula);

// The drugs of two formulas: in both and only in the first in the first's order, only in the
// second in the second's. Drugs added at decocting count as the others.
struct FormulaComparison
{
    std::vector<DrugId> both;
    std::vector<DrugId> onlyFirst;
    std::vector<DrugId> onlySecond;
};
FormulaComparison CompareFormulas(const Formula &first, const Formula &second);

// 挖空: an entry's verse lines (halves joined by U+3000) with each drug mention shown as one
// "□" a character, and the mentions hidden, in order (a span that names two drugs, 二地, is one).
struct HiddenMention
{
    std::int32_t line = 0;        // index into lines
    std::int32_t column = 0;      // code units into the line
    std::u16string written;       // what the verse writes there: the answer
    std::vector<DrugId> drugs;    // what it names
};
struct HiddenVerse
{
    std::vector<std::u16string> lines;
    std::vector<HiddenMention> hidden;
};
// wholeText is the text entries was read from.
HiddenVerse VerseWithDrugsHidden(const DrugLayer &layer, std::u16string_view wholeText, const VerseEntry &entry);

// The answer to the blanks: the typed items (TypedDrugItems) in order, the k-th for the k-th
// blank, each right when it is what the verse writes there. Items past the last blank are extra.
struct BlankMark
{
    std::u16string_view expected; // empty for an extra item
    std::u16string typed;         // empty where nothing was typed for the blank
    bool right = false;
};
std::vector<BlankMark> CheckBlanks(const HiddenVerse &verse, std::u16string_view typed);

} // namespace morvasti
