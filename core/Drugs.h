// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// The drug layer (组成): which drugs each verse line names, by their full names, and the
// composition of every formula that the verse names, from the two reviewed files carried in the
// program (resources/texts/verse-drugs.txt and compositions.txt, docs/drugs.md). The carried
// layer is read from them on the first call of CarriedDrugs() or of a function below, never
// before. Positions count UTF-16 code units in a pane's whole text, as Readings.h does.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "VerseEntries.h"

namespace morvasti {

using DrugId = std::uint16_t;    // index into the layer's drugs
using FormulaId = std::uint16_t; // index into the layer's formulas, in the file's order
inline constexpr std::uint16_t kNoDrug = 0xFFFF;
inline constexpr std::uint16_t kNoFormula = 0xFFFF;

// What the program answers to a drug query that names no drug.
inline constexpr std::u16string_view kNoSuchDrugText = u"没有这味药";

// One drug that a line names. A span that names several drugs (二地 for 生地黄 and 熟地黄) gives
// one mention for each, with the same start and length, in the file's order.
struct DrugMention
{
    std::int32_t start = 0;  // position of the first code unit in the whole text
    std::int32_t length = 0; // code units of what the verse writes for it (芪: 1)
    std::int32_t line = 0;   // 0-based line
    DrugId drug = kNoDrug;

    friend bool operator==(const DrugMention &, const DrugMention &) = default;
};

struct FormulaDrug
{
    DrugId drug = kNoDrug;
    bool atDecocting = false; // added only at decocting or taking (煎加姜枣, 枣汤调服)

    friend bool operator==(const FormulaDrug &, const FormulaDrug &) = default;
};

// A change the verse gives for a symptom (咳加杏贝), or without one (硝黄麦曲均堪着): not part of
// the composition.
struct SymptomChange
{
    std::u16string symptom; // empty where the verse names none
    std::vector<DrugId> added;
    std::vector<DrugId> removed;
};

struct Formula
{
    std::u16string name;
    std::vector<FormulaDrug> drugs; // in the order the verse names them; a derived formula's written out
    std::u16string entry;           // the entry whose verse names it: "1.1", "1.增3", "20.附一2"
    FormulaId base = kNoFormula;    // a derived formula's base (六君子汤: 四君子汤)
    std::vector<DrugId> added;      // a derived formula's changes to its base, in the file's order
    std::vector<DrugId> removed;
    std::vector<SymptomChange> symptomChanges;
    std::vector<FormulaId> derived; // the formulas whose base this is, in the file's order

    bool Holds(DrugId drug) const;
};

// The answer to a drug query.
struct DrugLookup
{
    enum class Kind : std::uint8_t {
        None,        // names no drug: show kNoSuchDrugText
        FullName,    // a drug's full name: drugs holds that one
        WrittenForm, // what the verse writes for one or more drugs (参, 芪, 二地): drugs holds
                     // each, the most often written for it first
        Pinyin,      // the readings of full names, whole syllables (huangqi, huáng qí): drugs
                     // holds each drug so spelt, in the layer's order
    };
    Kind kind = Kind::None;
    std::vector<DrugId> drugs;
};

class DrugLayer
{
public:
    // From the verse (UTF-8, LF lines), its mentions file (the same lines, each of
    // "START:LENGTH=全名" items, START and LENGTH in code points of the line) and its
    // compositions file (名 TAB drugs TAB where TAB 加减). What cannot be read is left out and
    // listed in Faults(); the carried files have none (the tests check).
    DrugLayer(std::string_view verse, std::string_view verseDrugs, std::string_view compositions);

    // The mentions of any whole text (lines ended by CR LF, or LF), in text order. A line that
    // equals a line of the verse has that line's mentions wherever it stands; any other line has
    // none. Where the verse holds the same line more than once with different mentions, the
    // k-th copy in the text takes the k-th one's and a further copy has none.
    std::vector<DrugMention> MentionsOf(std::u16string_view wholeText) const;
    // The mentions of one drug in a whole text: the places where the verse names it.
    std::vector<DrugMention> PlacesOf(std::u16string_view wholeText, DrugId drug) const;

    // A place of a drug in a whole text and the carried line that its line equals.
    struct Place
    {
        DrugMention mention;
        std::uint32_t carriedLine = 0;
    };
    // The mentions of any of drugs in a whole text, as MentionsOf gives them, each span once
    // (with the first of drugs that it names) and none inside another, in text order. Only the
    // lines that hold what the verse writes for one of them are looked up, so that a find by
    // drug costs about a find of those characters.
    std::vector<Place> PlacesOfAny(std::u16string_view wholeText, std::span<const DrugId> drugs) const;
    // What to search for to find those lines: the forms the verse writes for drugs, less each
    // that holds another (黄芪 holds 芪), so that every line that may name one holds one of them.
    std::vector<std::u16string_view> FormsToSearch(std::span<const DrugId> drugs) const;
    // The same places, on the lines of a whole text given by their starts and 0-based numbers,
    // in text order, each at most once: the lines that hold one of FormsToSearch(drugs).
    struct LineAt
    {
        std::int32_t start = 0;
        std::int32_t number = 0;
    };
    std::vector<Place> PlacesOnLines(std::u16string_view wholeText, std::span<const DrugId> drugs,
                                     std::span<const LineAt> lines) const;
    // The mentions of drugs in the carried verse: what PlacesOfAny finds on the carried text.
    std::size_t CarriedPlaceCount(std::span<const DrugId> drugs) const;
    // The entry (as EntryCode gives it) whose verse holds a carried line; empty for any other line.
    std::u16string_view EntryOfCarriedLine(std::uint32_t carriedLine) const;

    std::size_t DrugCount() const { return drugs_.size(); }
    std::u16string_view DrugName(DrugId drug) const;
    DrugId DrugNamed(std::u16string_view fullName) const; // kNoDrug if none
    // What the verse writes for a drug (黄芪: 黄芪, 芪), the most often written first.
    std::span<const std::u16string> WrittenForms(DrugId drug) const;
    // A query, surrounding white space ignored: a full name, else a written form, else the
    // pinyin of full names, else none.
    DrugLookup LookUp(std::u16string_view query) const;

    std::span<const Formula> Formulas() const { return formulas_; }
    const Formula *FormulaAt(FormulaId id) const;
    // Two formulas of the work may share a name (紫菀汤 in 补益 and in 经产): FormulaNamed gives
    // the first in the file's order (kNoFormula if none), FormulasNamed each.
    FormulaId FormulaNamed(std::u16string_view name) const;
    std::vector<FormulaId> FormulasNamed(std::u16string_view name) const;
    // The formulas an entry's verse names (entryCode as EntryCode gives it): the entry's own
    // first (the one named entryName; without it, the first not made from another formula of
    // the entry), then the others in the file's order.
    std::vector<FormulaId> FormulasOfEntry(std::u16string_view entryCode, std::u16string_view entryName = {}) const;
    // Every formula whose composition holds the drug, derived ones by inheritance too, in the
    // file's order.
    std::span<const FormulaId> FormulasHolding(DrugId drug) const;

    const std::vector<std::string> &Faults() const { return faults_; }

private:
    struct LineMention
    {
        std::int32_t start;
        std::int32_t length;
        DrugId drug;
    };
    struct Drug
    {
        std::u16string name;
        std::vector<std::u16string> forms; // the most often written first
        std::vector<std::size_t> formCounts;
        std::vector<FormulaId> formulas;
        std::size_t places = 0; // mentions in the carried verse
        bool onOrderedCopy = false; // named on a line that the verse holds twice with other mentions
    };
    struct CarriedLine
    {
        std::uint32_t textStart = 0; // in verse_
        std::uint32_t textLength = 0;
        std::uint32_t mentionsBegin = 0; // in mentions_
        std::uint32_t mentionsEnd = 0;
        std::int32_t orderedGroup = -1; // the copies of this line that differ in their mentions
        std::int32_t entry = -1;        // index into entryCodes_
    };
    // Calls found(number, lineStart, carried line) for each line of a whole text that is matched
    // to a carried line, by MentionsOf's rules.
    template <typename Found>
    void MatchLines(std::u16string_view text, Found found) const;
    // The carried line that a text's line equals, or lines_.size().
    std::size_t CarriedLineEqualTo(std::u16string_view line) const;
    void ReadEntries();

    DrugId InternDrug(std::u16string_view name);
    void ReadMentions(std::string_view verseDrugs);
    void ReadCompositions(std::string_view compositions);
    std::u16string_view LineText(const CarriedLine &line) const
    {
        return std::u16string_view(verse_).substr(line.textStart, line.textLength);
    }
    void IndexLines();

    std::u16string verse_; // the carried lines, one after another
    std::vector<CarriedLine> lines_;
    std::vector<LineMention> mentions_;
    std::vector<std::vector<std::uint32_t>> orderedGroups_; // carried line numbers of each group
    std::vector<std::pair<std::size_t, std::uint32_t>> lineHashes_; // (hash, carried line), sorted
    std::size_t totalMentions_ = 0;
    std::vector<Drug> drugs_;
    std::vector<std::pair<std::u16string_view, DrugId>> drugsByName_; // sorted
    std::unordered_map<std::u16string, DrugId> drugIds_; // while the files are read
    std::vector<Formula> formulas_;
    std::vector<std::pair<std::u16string_view, FormulaId>> formulasByName_; // sorted by name, then id
    std::vector<std::string> faults_;
    std::vector<std::u16string> entryCodes_;
};

// The layer read from the carried files, made on the first call.
const DrugLayer &CarriedDrugs();

// CarriedDrugs().MentionsOf(wholeText).
std::vector<DrugMention> DrugMentionsOf(std::u16string_view wholeText);

// The code of an entry as the compositions file writes it: category number, ".", the section's
// mark (none, "增", "附一" or "附二") and the entry's number: "1.1", "1.增3", "20.附一2". Empty
// when the entry's heading bears no numeral of the twenty.
std::u16string EntryCode(const VerseEntries &entries, const VerseEntry &entry);

} // namespace morvasti
