// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "DrugFind.h"

#include "Readings.h"

#include <algorithm>

namespace morvasti {

namespace {

// True when a find by pinyin of typed in name finds name whole.
bool FindsWholeName(std::u16string_view name, std::u16string_view typed)
{
    const auto found = FindOccurrencesWithPinyin(name, typed);
    return std::any_of(found.hits.begin(), found.hits.end(), [&](const Occurrence &hit) {
        return hit.start == 0 && static_cast<std::size_t>(hit.length) == name.size();
    });
}

bool Added(const Formula &formula, DrugId drug)
{
    return std::find(formula.added.begin(), formula.added.end(), drug) != formula.added.end();
}

} // namespace

DrugLookup LookUpDrug(const DrugLayer &layer, std::u16string_view query)
{
    DrugLookup out = layer.LookUp(query);
    if (out.kind != DrugLookup::Kind::None && out.kind != DrugLookup::Kind::Pinyin)
        return out;
    if (ClassifyPinyinQuery(query) != PinyinQueryKind::Pinyin)
        return out;
    // Initials and tone digits as find by pinyin reads them, besides LookUp's whole syllables.
    for (std::size_t k = 0; k < layer.DrugCount(); ++k) {
        const auto drug = static_cast<DrugId>(k);
        if (std::find(out.drugs.begin(), out.drugs.end(), drug) == out.drugs.end() &&
            FindsWholeName(layer.DrugName(drug), query))
            out.drugs.push_back(drug);
    }
    std::sort(out.drugs.begin(), out.drugs.end());
    if (!out.drugs.empty())
        out.kind = DrugLookup::Kind::Pinyin;
    return out;
}

DrugFind FindDrug(const DrugLayer &layer, std::u16string_view wholeText, std::u16string_view query)
{
    DrugFind out;
    out.lookup = LookUpDrug(layer, query);
    const auto &drugs = out.lookup.drugs;
    if (drugs.empty())
        return out;
    std::vector<DrugLayer::Place> places;
    const auto forms = layer.FormsToSearch(drugs);
    if (forms.size() == 1) {
        // The common case, one form to search (黄芪: 芪): a find of it gives the lines and their
        // places in one pass; the drug's places take the category and entry of its hit on
        // their line.
        const Occurrences form = FindOccurrences(wholeText, forms.front());
        std::vector<DrugLayer::LineAt> lines;
        for (const Occurrence &hit : form.hits) {
            if (!lines.empty() && lines.back().number == hit.line)
                continue;
            const auto lf = hit.start == 0 ? std::u16string_view::npos
                                           : wholeText.rfind(u'\n', static_cast<std::size_t>(hit.start - 1));
            lines.push_back({lf == std::u16string_view::npos ? 0 : static_cast<std::int32_t>(lf + 1), hit.line});
        }
        places = layer.PlacesOnLines(wholeText, drugs, lines);
        std::vector<std::int32_t> categories(form.categories.size(), kNoPlace);
        std::vector<std::int32_t> entries(form.entries.size(), kNoPlace);
        std::size_t k = 0;
        for (const auto &p : places) {
            while (form.hits[k].line != p.mention.line)
                ++k;
            Occurrence hit{p.mention.start, p.mention.length, p.mention.line, kNoPlace, kNoPlace};
            if (const std::int32_t c = form.hits[k].category; c != kNoPlace) {
                auto &to = categories[static_cast<std::size_t>(c)];
                if (to == kNoPlace) {
                    to = static_cast<std::int32_t>(out.found.categories.size());
                    out.found.categories.push_back(form.categories[static_cast<std::size_t>(c)]);
                }
                hit.category = to;
            }
            if (const std::int32_t e = form.hits[k].entry; e != kNoPlace) {
                auto &to = entries[static_cast<std::size_t>(e)];
                if (to == kNoPlace) {
                    to = static_cast<std::int32_t>(out.found.entries.size());
                    out.found.entries.push_back(form.entries[static_cast<std::size_t>(e)]);
                }
                hit.entry = to;
            }
            out.found.hits.push_back(hit);
        }
    } else {
        places = layer.PlacesOfAny(wholeText, drugs);
        std::vector<Occurrence> hits;
        hits.reserve(places.size());
        for (const auto &p : places)
            hits.push_back({p.mention.start, p.mention.length, p.mention.line, kNoPlace, kNoPlace});
        out.found = PlaceOccurrences(wholeText, std::move(hits));
    }
    out.carriedPlaces = layer.CarriedPlaceCount(drugs);

    // The first place in each formula's entry that names one of the drugs it holds.
    std::vector<std::u16string_view> entries;
    entries.reserve(places.size());
    for (const auto &p : places)
        entries.push_back(layer.EntryOfCarriedLine(p.carriedLine));
    const auto placeInEntry = [&](const Formula &formula) -> std::int32_t {
        for (std::size_t k = 0; k < places.size(); ++k) {
            if (entries[k] == formula.entry && (drugs.size() == 1 || formula.Holds(places[k].mention.drug)))
                return static_cast<std::int32_t>(k);
        }
        return -1;
    };
    std::vector<FormulaId> holding;
    for (const DrugId drug : drugs) {
        for (const FormulaId id : layer.FormulasHolding(drug))
            holding.push_back(id);
    }
    std::sort(holding.begin(), holding.end());
    holding.erase(std::unique(holding.begin(), holding.end()), holding.end());
    for (const FormulaId id : holding) {
        // Up the bases for as long as the drug comes from the base, not from the change.
        FormulaId from = id;
        for (std::size_t steps = 0; steps < layer.Formulas().size(); ++steps) {
            const Formula &formula = *layer.FormulaAt(from);
            const FormulaId base = formula.base;
            const bool inherited = base != kNoFormula && std::any_of(drugs.begin(), drugs.end(), [&](DrugId d) {
                                       return formula.Holds(d) && !Added(formula, d) && layer.FormulaAt(base)->Holds(d);
                                   });
            if (!inherited)
                break;
            from = base;
        }
        out.formulas.push_back({id, placeInEntry(*layer.FormulaAt(from)), from});
    }
    return out;
}

std::vector<DrugIndexRow> DrugIndex(const DrugLayer &layer)
{
    std::vector<DrugIndexRow> rows;
    rows.reserve(layer.DrugCount());
    for (std::size_t k = 0; k < layer.DrugCount(); ++k) {
        DrugIndexRow row;
        row.drug = static_cast<DrugId>(k);
        row.name = layer.DrugName(row.drug);
        row.formulas = layer.FormulasHolding(row.drug).size();
        std::string tones;
        for (const CharReading &reading : ReadingsOf(row.name)) {
            if (!row.pinyin.empty()) {
                row.pinyin += u' ';
                row.sortKey += ' ';
            }
            row.pinyin += reading.reading;
            const std::string numbered = ToneNumbered(reading.reading);
            row.sortKey += numbered.substr(0, numbered.size() - 1);
            tones += numbered.back();
        }
        row.sortKey += '\t' + tones;
        rows.push_back(std::move(row));
    }
    std::sort(rows.begin(), rows.end(), [](const DrugIndexRow &a, const DrugIndexRow &b) {
        return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.name < b.name;
    });
    return rows;
}

bool DrugIndexRowMatches(const DrugLayer &layer, const DrugIndexRow &row, std::u16string_view filter)
{
    std::string typed; // lower-case letters; empty when the filter holds anything else
    bool letters = true;
    for (const char16_t c : filter) {
        if (c == u' ' || c == u'\'' || c == u'\u3000')
            continue;
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            typed += static_cast<char>(c | 0x20);
        else
            letters = false;
    }
    if (filter.find_first_not_of(u" '\u3000") == std::u16string_view::npos)
        return true;
    if (row.name.find(filter) != std::u16string_view::npos)
        return true;
    for (const auto &form : layer.WrittenForms(row.drug)) {
        if (form.find(filter) != std::u16string::npos)
            return true;
    }
    if (!letters || typed.empty())
        return false;
    std::string whole, initials;
    const auto toneless = row.sortKey.substr(0, row.sortKey.find('\t'));
    for (std::size_t from = 0; from <= toneless.size();) {
        auto space = toneless.find(' ', from);
        if (space == std::string::npos)
            space = toneless.size();
        if (space > from) {
            whole += toneless.substr(from, space - from);
            initials += toneless[from];
        }
        from = space + 1;
    }
    return whole.starts_with(typed) || initials.starts_with(typed);
}

} // namespace morvasti
