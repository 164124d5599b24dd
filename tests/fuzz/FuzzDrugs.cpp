// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// Fuzz target for the drug mentions of edited verse texts (DrugMentionsOf) and the drug lookup.
// Checks what must hold whatever the text: every mention inside the text, in text order, on the
// line it says, that line being a line of the carried verse (a changed line has none), on the
// characters the carried line writes there; and a line's mentions the same as that line's alone.
//
// Input: the first byte chooses the shape, the rest are 16-bit values (two bytes each). Bit 0
// of the first byte maps every value onto a token (whole verse lines, halves of them, line
// ends, a heading and an entry line, single drug characters, U+3000, a character outside the
// Basic Multilingual Plane, unpaired surrogates), so that edited texts keep many carried lines;
// otherwise the values are code units as they are. Bits 1 to 4 give the number of values that
// make a drug query, which comes first; the rest is the text.
#include "FuzzInput.h"
#include "Content.h"
#include "CarriedTexts.h"
#include "DrugFind.h"
#include "Drugs.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

constexpr std::u16string_view kTokens[] = {
    u"四君子汤中和义　参术茯苓甘草比", u"益以夏陈名六君　祛痰补气阳虚饵", u"除却半夏名异功　或加香砂胃寒使",
    u"升阳益胃参术芪　黄连半夏草陈皮", u"苓泻防风羌独活　柴胡白芍姜枣随", u"百合固金二地黄　玄参贝母桔甘藏",
    u"四物地芍与归芎　血家百病此方通", u"八珍合入四君子　气血双疗功独崇", u"二陈汤用半夏陈　益以茯苓甘草臣",
    u"附子泻心用三黄　寒加热药以维阳", u"参术茯苓甘草比", u"四君子汤中和义", u"\r\n", u"\n", u"\r",
    u">>>>>>一、补益之剂", u"1．四君子汤", u"增辑", u"参", u"芪", u"\u3000", u" ", u"\U00020000", u"\xD800",
    u"\xDC00", u"A", u"",
};

void Check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

const std::set<std::u16string> &CarriedLines()
{
    static const std::set<std::u16string> lines = [] {
        std::set<std::u16string> out;
        const auto whole = morvasti::WholeTextFromLines(morvasti::VerseText());
        for (std::size_t from = 0; from < whole.size();) {
            const auto end = whole.find(u"\r\n", from);
            out.insert(whole.substr(from, end - from));
            from = end + 2;
        }
        return out;
    }();
    return lines;
}

// The line of text that holds position at, without its line end, and where it starts.
std::u16string_view LineAt(std::u16string_view text, std::size_t at, std::size_t &lineStart)
{
    const auto lf = at == 0 ? std::u16string_view::npos : text.rfind(u'\n', at - 1);
    lineStart = lf == std::u16string_view::npos ? 0 : lf + 1;
    auto end = text.find(u'\n', at);
    if (end == std::u16string_view::npos)
        end = text.size();
    auto line = text.substr(lineStart, end - lineStart);
    if (!line.empty() && line.back() == u'\r')
        line.remove_suffix(1);
    return line;
}

void CheckMentions(std::u16string_view text)
{
    const auto &layer = morvasti::CarriedDrugs();
    const auto mentions = morvasti::DrugMentionsOf(text);
    std::int32_t last = -1;
    std::int32_t line = 0;
    std::size_t counted = 0;
    for (std::size_t k = 0; k < mentions.size(); ++k) {
        const auto &m = mentions[k];
        Check(m.start >= last && m.length > 0, "mentions in order");
        Check(static_cast<std::size_t>(m.start) + static_cast<std::size_t>(m.length) <= text.size(), "inside the text");
        Check(m.drug < layer.DrugCount(), "a drug of the layer");
        for (; counted < static_cast<std::size_t>(m.start); ++counted)
            line += text[counted] == u'\n' ? 1 : 0;
        Check(m.line == line, "on its line");
        std::size_t lineStart = 0;
        const auto lineText = LineAt(text, static_cast<std::size_t>(m.start), lineStart);
        Check(CarriedLines().count(std::u16string(lineText)) == 1, "only on a line of the carried verse");
        Check(static_cast<std::size_t>(m.start) + static_cast<std::size_t>(m.length) <= lineStart + lineText.size(),
              "inside its line");
        // The same mentions as the line alone gives, moved to where it stands.
        if (k == 0 || mentions[k - 1].line != m.line) {
            const auto alone = morvasti::DrugMentionsOf(lineText);
            for (std::size_t j = 0; j < alone.size(); ++j) {
                Check(k + j < mentions.size(), "the line's mentions all there");
                const auto &there = mentions[k + j];
                Check(there.line == m.line && there.drug == alone[j].drug && there.length == alone[j].length &&
                          static_cast<std::size_t>(there.start) == lineStart + static_cast<std::size_t>(alone[j].start),
                      "the line's mentions as the line alone gives them");
            }
        }
        last = m.start;
    }
}

void CheckLookUp(std::u16string_view query)
{
    const auto &layer = morvasti::CarriedDrugs();
    const auto found = layer.LookUp(query);
    Check((found.kind == morvasti::DrugLookup::Kind::None) == found.drugs.empty(), "drugs found or none");
    for (const auto drug : found.drugs) {
        Check(drug < layer.DrugCount(), "a drug of the layer");
        for (const auto formula : layer.FormulasHolding(drug))
            Check(layer.FormulaAt(formula) && layer.FormulaAt(formula)->Holds(drug), "a formula that holds it");
    }
}

// Find by drug on an edited text: its places are the drug's mentions, placed as a text find
// places hits; each formula's place, where it has one, names a drug the formula holds.
void CheckFindByDrug(std::u16string_view text, std::u16string_view query)
{
    const auto &layer = morvasti::CarriedDrugs();
    const auto found = morvasti::FindDrug(layer, text, query);
    if (found.lookup.drugs.empty())
        return;
    std::vector<morvasti::Occurrence> mentions;
    for (const auto &m : layer.MentionsOf(text)) {
        const bool wanted = std::find(found.lookup.drugs.begin(), found.lookup.drugs.end(), m.drug) != found.lookup.drugs.end();
        if (wanted && (mentions.empty() || m.start >= mentions.back().start + mentions.back().length))
            mentions.push_back({m.start, m.length});
    }
    const auto placed = morvasti::PlaceOccurrences(text, mentions);
    Check(found.found.hits.size() == placed.hits.size(), "every mention of the drug found");
    for (std::size_t k = 0; k < placed.hits.size(); ++k) {
        const auto &a = found.found.hits[k];
        const auto &b = placed.hits[k];
        Check(a.start == b.start && a.length == b.length && a.line == b.line, "at the mention's place");
        const auto *ea = found.found.EntryOf(a);
        const auto *eb = placed.EntryOf(b);
        Check((ea == nullptr) == (eb == nullptr) && (!ea || ea->line == eb->line), "under the entry a find gives");
        const auto *ca = found.found.CategoryOf(a);
        const auto *cb = placed.CategoryOf(b);
        Check((ca == nullptr) == (cb == nullptr) && (!ca || ca->line == cb->line), "under the category a find gives");
    }
    for (const auto &f : found.formulas)
        Check(f.hit < static_cast<std::int32_t>(found.found.hits.size()), "a formula's place among the hits");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::u16string query;
    std::u16string text;
    fuzz::QueryAndText(data, size, kTokens, query, text);
    CheckMentions(text);
    CheckLookUp(query);
    CheckFindByDrug(text, query);
    return 0;
}
