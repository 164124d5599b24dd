// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Drugs.h"

#include "CarriedTexts.h"
#include "Content.h"
#include "DrugTexts.h"
#include "Readings.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>

namespace morvasti {

namespace {

// The lines of a UTF-8 text separated by LF (a CR before it dropped); a final LF ends the last
// line and starts none.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> out;
    for (std::size_t from = 0; from < text.size();) {
        const auto lf = text.find('\n', from);
        auto line = text.substr(from, lf == std::string_view::npos ? std::string_view::npos : lf - from);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        out.push_back(line);
        if (lf == std::string_view::npos)
            break;
        from = lf + 1;
    }
    return out;
}

std::vector<std::string_view> Split(std::string_view text, std::string_view separator)
{
    std::vector<std::string_view> out;
    for (std::size_t from = 0;;) {
        const auto at = text.find(separator, from);
        out.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            return out;
        from = at + separator.size();
    }
}

bool ReadNumber(std::string_view text, std::int32_t &out)
{
    const auto *end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return !text.empty() && result.ec == std::errc{} && result.ptr == end && out >= 0;
}

std::string Where(const char *file, std::size_t line)
{
    return std::string(file) + ":" + std::to_string(line + 1) + ": ";
}

template <typename Id>
Id FindSorted(const std::vector<std::pair<std::u16string_view, Id>> &sorted, std::u16string_view name, Id none)
{
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), name,
                                     [](const auto &p, std::u16string_view n) { return p.first < n; });
    return it != sorted.end() && it->first == name ? it->second : none;
}

std::u16string_view Trimmed(std::u16string_view text)
{
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\u3000' || c == u'\r' || c == u'\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool Formula::Holds(DrugId drug) const
{
    return std::any_of(drugs.begin(), drugs.end(), [drug](const FormulaDrug &d) { return d.drug == drug; });
}

DrugLayer::DrugLayer(std::string_view verse, std::string_view verseDrugs, std::string_view compositions)
{
    for (const auto line : Lines(verse)) {
        CarriedLine carried;
        carried.textStart = static_cast<std::uint32_t>(verse_.size());
        verse_ += Utf16FromUtf8(line);
        carried.textLength = static_cast<std::uint32_t>(verse_.size() - carried.textStart);
        lines_.push_back(carried);
    }
    ReadMentions(verseDrugs);
    ReadCompositions(compositions);
    IndexLines();
    ReadEntries();
    for (std::size_t k = 0; k < drugs_.size(); ++k)
        drugsByName_.emplace_back(drugs_[k].name, static_cast<DrugId>(k));
    std::sort(drugsByName_.begin(), drugsByName_.end());
    drugIds_.clear();
}

DrugId DrugLayer::InternDrug(std::u16string_view name)
{
    const auto [it, added] = drugIds_.try_emplace(std::u16string(name), static_cast<DrugId>(drugs_.size()));
    if (added)
        drugs_.push_back({it->first, {}, {}, {}, 0, false});
    return it->second;
}

void DrugLayer::ReadMentions(std::string_view verseDrugs)
{
    const auto rows = Lines(verseDrugs);
    if (rows.size() != lines_.size())
        faults_.push_back("verse-drugs: " + std::to_string(rows.size()) + " lines for the verse's " +
                          std::to_string(lines_.size()));
    // The forms written for each drug, with their counts, gathered before they are sorted.
    std::vector<std::map<std::u16string, std::size_t>> forms;
    for (std::size_t n = 0; n < rows.size() && n < lines_.size(); ++n) {
        CarriedLine &line = lines_[n];
        line.mentionsBegin = static_cast<std::uint32_t>(mentions_.size());
        const auto text = LineText(line);
        // Code point k of the line starts at unit offsets[k].
        std::vector<std::int32_t> offsets;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] >= 0xDC00 && text[i] <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF)
                continue;
            offsets.push_back(static_cast<std::int32_t>(i));
        }
        offsets.push_back(static_cast<std::int32_t>(text.size()));
        if (!rows[n].empty()) {
            for (const auto item : Split(rows[n], " ")) {
                const auto colon = item.find(':');
                const auto equals = item.find('=');
                std::int32_t start = 0, length = 0;
                if (colon == std::string_view::npos || equals == std::string_view::npos || equals < colon ||
                    !ReadNumber(item.substr(0, colon), start) ||
                    !ReadNumber(item.substr(colon + 1, equals - colon - 1), length) || length == 0 ||
                    equals + 1 == item.size()) {
                    faults_.push_back(Where("verse-drugs", n) + "cannot read " + std::string(item));
                    continue;
                }
                if (static_cast<std::size_t>(start) + static_cast<std::size_t>(length) >= offsets.size()) {
                    faults_.push_back(Where("verse-drugs", n) + std::string(item) + " runs past the line");
                    continue;
                }
                const DrugId drug = InternDrug(Utf16FromUtf8(item.substr(equals + 1)));
                const std::int32_t from = offsets[static_cast<std::size_t>(start)];
                const std::int32_t to = offsets[static_cast<std::size_t>(start + length)];
                mentions_.push_back({from, to - from, drug});
                if (forms.size() <= drug)
                    forms.resize(drug + 1u);
                ++forms[drug][std::u16string(text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)))];
            }
        }
        line.mentionsEnd = static_cast<std::uint32_t>(mentions_.size());
    }
    for (std::size_t n = rows.size(); n < lines_.size(); ++n)
        lines_[n].mentionsBegin = lines_[n].mentionsEnd = static_cast<std::uint32_t>(mentions_.size());
    totalMentions_ = mentions_.size();
    for (const LineMention &mention : mentions_)
        ++drugs_[mention.drug].places;
    forms.resize(drugs_.size());
    for (std::size_t k = 0; k < drugs_.size(); ++k) {
        std::vector<std::pair<std::u16string, std::size_t>> counted(forms[k].begin(), forms[k].end());
        std::stable_sort(counted.begin(), counted.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
        for (auto &form : counted) {
            drugs_[k].forms.push_back(std::move(form.first));
            drugs_[k].formCounts.push_back(form.second);
        }
    }
}

void DrugLayer::ReadCompositions(std::string_view compositions)
{
    struct Pending
    {
        std::u16string base;
        std::size_t row;
    };
    std::vector<Pending> bases;
    std::set<std::pair<std::u16string, std::u16string>> placed; // (name, entry) of each formula read
    const auto rows = Lines(compositions);
    for (std::size_t n = 0; n < rows.size(); ++n) {
        if (rows[n].empty())
            continue;
        const auto columns = Split(rows[n], "\t");
        if (columns.size() != 4 || columns[0].empty() || columns[1].empty() || columns[2].empty()) {
            faults_.push_back(Where("compositions", n) + "not four columns with a name, drugs and a place");
            continue;
        }
        Formula formula;
        formula.name = Utf16FromUtf8(columns[0]);
        for (auto drug : Split(columns[1], " ")) {
            FormulaDrug use;
            if (!drug.empty() && drug.back() == '*') {
                use.atDecocting = true;
                drug.remove_suffix(1);
            }
            if (drug.empty()) {
                faults_.push_back(Where("compositions", n) + "an empty drug");
                continue;
            }
            use.drug = InternDrug(Utf16FromUtf8(drug));
            formula.drugs.push_back(use);
        }
        const auto where = Split(columns[2], " ");
        formula.entry = Utf16FromUtf8(where[0]);
        Pending pending{{}, n};
        if (where.size() > 1) {
            pending.base = Utf16FromUtf8(where[1]);
            for (std::size_t k = 2; k < where.size(); ++k) {
                const auto change = where[k];
                if (change.size() < 2 || (change[0] != '+' && change[0] != '-')) {
                    faults_.push_back(Where("compositions", n) + "cannot read the change " + std::string(change));
                    continue;
                }
                const DrugId drug = InternDrug(Utf16FromUtf8(change.substr(1)));
                (change[0] == '+' ? formula.added : formula.removed).push_back(drug);
            }
        }
        if (!columns[3].empty()) {
            for (const auto part : Split(columns[3], "；")) {
                const auto colon = part.find(':');
                SymptomChange change;
                if (colon != std::string_view::npos)
                    change.symptom = Utf16FromUtf8(part.substr(0, colon));
                for (const auto drug : Split(colon == std::string_view::npos ? part : part.substr(colon + 1), " ")) {
                    if (drug.size() > 1 && (drug[0] == '+' || drug[0] == '-'))
                        (drug[0] == '+' ? change.added : change.removed).push_back(InternDrug(Utf16FromUtf8(drug.substr(1))));
                    else
                        faults_.push_back(Where("compositions", n) + "cannot read the change " + std::string(drug));
                }
                formula.symptomChanges.push_back(std::move(change));
            }
        }
        if (!placed.emplace(formula.name, formula.entry).second) {
            faults_.push_back(Where("compositions", n) + "a second line for " + std::string(columns[0]) + " in its entry");
            continue;
        }
        formulas_.push_back(std::move(formula));
        bases.push_back(std::move(pending));
    }
    for (std::size_t k = 0; k < formulas_.size(); ++k)
        formulasByName_.emplace_back(formulas_[k].name, static_cast<FormulaId>(k));
    std::sort(formulasByName_.begin(), formulasByName_.end());
    // A base is the formula of its name in the same entry, else the last of its name before the
    // derived one, else the first after it.
    for (std::size_t k = 0; k < formulas_.size(); ++k) {
        if (bases[k].base.empty())
            continue;
        FormulaId base = kNoFormula;
        for (const FormulaId id : FormulasNamed(bases[k].base)) {
            if (id == k)
                continue;
            if (formulas_[id].entry == formulas_[k].entry) {
                base = id;
                break;
            }
            if (id < k || base == kNoFormula)
                base = id;
        }
        if (base == kNoFormula) {
            faults_.push_back(Where("compositions", bases[k].row) + "no formula for its base");
            continue;
        }
        formulas_[k].base = base;
        formulas_[base].derived.push_back(static_cast<FormulaId>(k));
    }
    for (std::size_t k = 0; k < formulas_.size(); ++k) {
        for (const auto &use : formulas_[k].drugs) {
            auto &held = drugs_[use.drug].formulas;
            if (held.empty() || held.back() != k)
                held.push_back(static_cast<FormulaId>(k));
        }
    }
}

void DrugLayer::IndexLines()
{
    // Identical carried lines that differ in their mentions are matched in order.
    std::map<std::u16string_view, std::vector<std::uint32_t>> copies;
    for (std::uint32_t n = 0; n < lines_.size(); ++n) {
        if (lines_[n].textLength > 0)
            copies[LineText(lines_[n])].push_back(n);
    }
    const auto mentionsOf = [this](std::uint32_t n) {
        return std::vector<LineMention>(mentions_.begin() + lines_[n].mentionsBegin,
                                        mentions_.begin() + lines_[n].mentionsEnd);
    };
    const auto same = [](const std::vector<LineMention> &a, const std::vector<LineMention> &b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const LineMention &x, const LineMention &y) {
            return x.start == y.start && x.length == y.length && x.drug == y.drug;
        });
    };
    for (const auto &[text, numbers] : copies) {
        const auto first = mentionsOf(numbers.front());
        if (std::all_of(numbers.begin() + 1, numbers.end(), [&](std::uint32_t n) { return same(mentionsOf(n), first); }))
            continue;
        for (const auto n : numbers)
            lines_[n].orderedGroup = static_cast<std::int32_t>(orderedGroups_.size());
        orderedGroups_.push_back(numbers);
    }
    for (const auto &group : orderedGroups_) {
        for (const auto n : group) {
            for (std::uint32_t m = lines_[n].mentionsBegin; m < lines_[n].mentionsEnd; ++m)
                drugs_[mentions_[m].drug].onOrderedCopy = true;
        }
    }
    const std::hash<std::u16string_view> hash;
    for (const auto &[text, numbers] : copies)
        lineHashes_.emplace_back(hash(text), numbers.front());
    std::sort(lineHashes_.begin(), lineHashes_.end());
}

std::size_t DrugLayer::CarriedLineEqualTo(std::u16string_view line) const
{
    const std::size_t h = std::hash<std::u16string_view>()(line);
    auto it = std::lower_bound(lineHashes_.begin(), lineHashes_.end(), std::make_pair(h, std::uint32_t{0}));
    for (; it != lineHashes_.end() && it->first == h; ++it) {
        if (LineText(lines_[it->second]) == line)
            return it->second;
    }
    return lines_.size();
}

template <typename Found>
void DrugLayer::MatchLines(std::u16string_view text, Found found) const
{
    std::vector<std::uint32_t> seen(orderedGroups_.size(), 0); // copies met so far, by group
    std::size_t expected = 0; // the carried line after the one matched last
    std::int32_t number = 0;
    for (std::size_t start = 0; start < text.size(); ++number) {
        const auto lf = text.find(u'\n', start);
        const std::size_t end = lf == std::u16string_view::npos ? text.size() : lf;
        auto line = text.substr(start, end - start);
        const auto lineStart = static_cast<std::int32_t>(start);
        start = end + 1;
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;

        // Most lines stand where they stood after the line matched last; any other is looked up.
        std::size_t carried = expected < lines_.size() && LineText(lines_[expected]) == line
                                  ? expected
                                  : CarriedLineEqualTo(line);
        if (carried == lines_.size())
            continue;
        expected = carried + 1;
        if (lines_[carried].orderedGroup >= 0) {
            const auto group = static_cast<std::size_t>(lines_[carried].orderedGroup);
            const auto &copies = orderedGroups_[group];
            const std::uint32_t k = seen[group]++;
            if (k >= copies.size())
                continue;
            carried = copies[k];
            expected = copies[k] + 1u;
        }
        found(number, lineStart, static_cast<std::uint32_t>(carried));
    }
}

std::vector<DrugMention> DrugLayer::MentionsOf(std::u16string_view wholeText) const
{
    const auto text =
        wholeText.substr(0, std::min<std::size_t>(wholeText.size(), std::numeric_limits<std::int32_t>::max()));
    std::vector<DrugMention> out;
    out.reserve(std::min(totalMentions_, text.size() / 2));
    MatchLines(text, [&](std::int32_t number, std::int32_t lineStart, std::uint32_t carried) {
        for (std::uint32_t m = lines_[carried].mentionsBegin; m < lines_[carried].mentionsEnd; ++m) {
            const LineMention &mention = mentions_[m];
            out.push_back({lineStart + mention.start, mention.length, number, mention.drug});
        }
    });
    return out;
}

std::vector<DrugMention> DrugLayer::PlacesOf(std::u16string_view wholeText, DrugId drug) const
{
    auto mentions = MentionsOf(wholeText);
    std::erase_if(mentions, [drug](const DrugMention &m) { return m.drug != drug; });
    return mentions;
}

std::vector<std::u16string_view> DrugLayer::FormsToSearch(std::span<const DrugId> drugs) const
{
    std::vector<std::u16string_view> forms;
    for (const DrugId drug : drugs) {
        if (drug >= drugs_.size())
            continue;
        for (const auto &form : drugs_[drug].forms) {
            if (!form.empty() && std::find(forms.begin(), forms.end(), form) == forms.end())
                forms.push_back(form);
        }
    }
    std::vector<std::u16string_view> searched;
    for (const auto form : forms) {
        if (std::none_of(forms.begin(), forms.end(), [&](std::u16string_view other) {
                return other.size() < form.size() && form.find(other) != std::u16string_view::npos;
            }))
            searched.push_back(form);
    }
    return searched;
}

std::vector<DrugLayer::Place> DrugLayer::PlacesOnLines(std::u16string_view wholeText, std::span<const DrugId> drugs,
                                                       std::span<const LineAt> lines) const
{
    const auto text =
        wholeText.substr(0, std::min<std::size_t>(wholeText.size(), std::numeric_limits<std::int32_t>::max()));
    const auto wanted = [&](DrugId d) { return std::find(drugs.begin(), drugs.end(), d) != drugs.end(); };
    std::vector<Place> out;
    const auto place = [&](std::int32_t number, std::int32_t lineStart, std::uint32_t carried) {
        for (std::uint32_t m = lines_[carried].mentionsBegin; m < lines_[carried].mentionsEnd; ++m) {
            const LineMention &mention = mentions_[m];
            if (!wanted(mention.drug))
                continue;
            const std::int32_t start = lineStart + mention.start;
            // A span naming two of the drugs, or lying inside one already placed, is placed once.
            if (!out.empty() && start < out.back().mention.start + out.back().mention.length)
                continue;
            out.push_back({{start, mention.length, number, mention.drug}, carried});
        }
    };
    // Named on a copy of a line that the verse holds twice with different mentions?
    if (std::any_of(drugs.begin(), drugs.end(), [&](DrugId d) { return d < drugs_.size() && drugs_[d].onOrderedCopy; })) {
        // Which copy a line is depends on every line above it: all lines are matched.
        MatchLines(text, place);
        return out;
    }
    std::int64_t shift = 0; // the carried line of the line matched last, less its number
    for (const LineAt &at : lines) {
        const auto from = static_cast<std::size_t>(at.start);
        if (from > text.size())
            break;
        const auto lf = text.find(u'\n', from);
        auto line = text.substr(from, lf == std::u16string_view::npos ? std::u16string_view::npos : lf - from);
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        // As far as the lines stand as they stood, a line the verse holds twice is the copy at
        // its own place.
        std::size_t carried = static_cast<std::size_t>(at.number + shift);
        if (at.number + shift < 0 || carried >= lines_.size() || LineText(lines_[carried]) != line)
            carried = line.empty() ? lines_.size() : CarriedLineEqualTo(line);
        if (carried < lines_.size()) {
            shift = static_cast<std::int64_t>(carried) - at.number;
            place(at.number, at.start, static_cast<std::uint32_t>(carried));
        }
    }
    return out;
}

std::vector<DrugLayer::Place> DrugLayer::PlacesOfAny(std::u16string_view wholeText, std::span<const DrugId> drugs) const
{
    const auto text =
        wholeText.substr(0, std::min<std::size_t>(wholeText.size(), std::numeric_limits<std::int32_t>::max()));
    const auto searched = FormsToSearch(drugs);
    // The lines where one of the forms stands, in text order, each once.
    std::vector<LineAt> lines;
    std::vector<std::size_t> at(searched.size()); // the next place of each form
    for (std::size_t k = 0; k < searched.size(); ++k)
        at[k] = text.find(searched[k]);
    std::int32_t number = 0;
    std::size_t counted = 0; // position up to which the line ends are counted
    for (;;) {
        const auto first = std::min_element(at.begin(), at.end());
        if (first == at.end() || *first == std::u16string_view::npos)
            break;
        const std::size_t hit = *first;
        const auto lf = hit == 0 ? std::u16string_view::npos : text.rfind(u'\n', hit - 1);
        const std::size_t lineStart = lf == std::u16string_view::npos ? 0 : lf + 1;
        number += static_cast<std::int32_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(counted),
                                                       text.begin() + static_cast<std::ptrdiff_t>(lineStart), u'\n'));
        counted = lineStart;
        lines.push_back({static_cast<std::int32_t>(lineStart), number});
        const auto next = text.find(u'\n', hit);
        for (std::size_t k = 0; k < searched.size(); ++k) {
            if (at[k] != std::u16string_view::npos && (next == std::u16string_view::npos || at[k] <= next))
                at[k] = next == std::u16string_view::npos ? std::u16string_view::npos : text.find(searched[k], next + 1);
        }
    }
    return PlacesOnLines(text, drugs, lines);
}

std::size_t DrugLayer::CarriedPlaceCount(std::span<const DrugId> drugs) const
{
    if (drugs.size() == 1)
        return drugs[0] < drugs_.size() ? drugs_[drugs[0]].places : 0;
    std::size_t count = 0;
    for (const CarriedLine &line : lines_) {
        std::int32_t end = 0;
        for (std::uint32_t m = line.mentionsBegin; m < line.mentionsEnd; ++m) {
            const LineMention &mention = mentions_[m];
            if (std::find(drugs.begin(), drugs.end(), mention.drug) == drugs.end() || mention.start < end)
                continue;
            ++count;
            end = mention.start + mention.length;
        }
    }
    return count;
}

std::u16string_view DrugLayer::EntryOfCarriedLine(std::uint32_t carriedLine) const
{
    if (carriedLine >= lines_.size() || lines_[carriedLine].entry < 0)
        return {};
    return entryCodes_[static_cast<std::size_t>(lines_[carriedLine].entry)];
}

void DrugLayer::ReadEntries()
{
    std::u16string whole;
    for (const CarriedLine &line : lines_) {
        whole += LineText(line);
        whole += u'\n';
    }
    const VerseEntries entries = ReadVerseEntries(whole);
    for (const VerseEntry &entry : entries.entries) {
        const auto code = EntryCode(entries, entry);
        if (code.empty())
            continue;
        const auto index = static_cast<std::int32_t>(entryCodes_.size());
        entryCodes_.push_back(code);
        for (const VerseLine &verse : entry.verse) {
            if (static_cast<std::size_t>(verse.line) < lines_.size())
                lines_[static_cast<std::size_t>(verse.line)].entry = index;
        }
    }
}

std::u16string_view DrugLayer::DrugName(DrugId drug) const
{
    return drug < drugs_.size() ? std::u16string_view(drugs_[drug].name) : std::u16string_view();
}

DrugId DrugLayer::DrugNamed(std::u16string_view fullName) const { return FindSorted(drugsByName_, fullName, kNoDrug); }

std::span<const std::u16string> DrugLayer::WrittenForms(DrugId drug) const
{
    if (drug >= drugs_.size())
        return {};
    return drugs_[drug].forms;
}

DrugLookup DrugLayer::LookUp(std::u16string_view query) const
{
    DrugLookup out;
    query = Trimmed(query);
    if (query.empty())
        return out;
    if (const DrugId drug = DrugNamed(query); drug != kNoDrug) {
        out.kind = DrugLookup::Kind::FullName;
        out.drugs.push_back(drug);
        return out;
    }
    // By how often the verse writes the form for each drug, the most often first.
    std::vector<std::pair<std::size_t, DrugId>> counted;
    for (std::size_t k = 0; k < drugs_.size(); ++k) {
        const auto &forms = drugs_[k].forms;
        const auto it = std::find(forms.begin(), forms.end(), query);
        if (it != forms.end())
            counted.emplace_back(drugs_[k].formCounts[static_cast<std::size_t>(it - forms.begin())], static_cast<DrugId>(k));
    }
    std::stable_sort(counted.begin(), counted.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &[count, id] : counted)
        out.drugs.push_back(id);
    if (!out.drugs.empty()) {
        out.kind = DrugLookup::Kind::WrittenForm;
        return out;
    }
    if (ClassifyPinyinQuery(query) != PinyinQueryKind::Pinyin)
        return out;
    for (std::size_t k = 0; k < drugs_.size(); ++k) {
        if (SpellsName(drugs_[k].name, query))
            out.drugs.push_back(static_cast<DrugId>(k));
    }
    if (!out.drugs.empty())
        out.kind = DrugLookup::Kind::Pinyin;
    return out;
}

const Formula *DrugLayer::FormulaAt(FormulaId id) const { return id < formulas_.size() ? &formulas_[id] : nullptr; }

FormulaId DrugLayer::FormulaNamed(std::u16string_view name) const
{
    return FindSorted(formulasByName_, name, kNoFormula);
}

std::vector<FormulaId> DrugLayer::FormulasNamed(std::u16string_view name) const
{
    std::vector<FormulaId> out;
    auto it = std::lower_bound(formulasByName_.begin(), formulasByName_.end(), name,
                               [](const auto &p, std::u16string_view n) { return p.first < n; });
    for (; it != formulasByName_.end() && it->first == name; ++it)
        out.push_back(it->second);
    return out;
}

std::vector<FormulaId> DrugLayer::FormulasOfEntry(std::u16string_view entryCode, std::u16string_view entryName) const
{
    std::vector<FormulaId> out;
    for (std::size_t k = 0; k < formulas_.size(); ++k) {
        if (formulas_[k].entry == entryCode)
            out.push_back(static_cast<FormulaId>(k));
    }
    // The entry's own: the one of its name, else the first that is not made from another of the
    // entry (an entry's own formula may be made from another entry's: 葛根汤 from 麻黄汤).
    auto own = std::find_if(out.begin(), out.end(), [&](FormulaId id) { return formulas_[id].name == entryName; });
    if (entryName.empty() || own == out.end()) {
        own = std::find_if(out.begin(), out.end(), [&](FormulaId id) {
            const FormulaId base = formulas_[id].base;
            return base == kNoFormula || formulas_[base].entry != entryCode;
        });
    }
    if (own != out.end())
        std::rotate(out.begin(), own, own + 1);
    return out;
}

std::span<const FormulaId> DrugLayer::FormulasHolding(DrugId drug) const
{
    if (drug >= drugs_.size())
        return {};
    return drugs_[drug].formulas;
}

const DrugLayer &CarriedDrugs()
{
    static const DrugLayer layer(VerseText(), VerseDrugsText(), CompositionsText());
    return layer;
}

std::vector<DrugMention> DrugMentionsOf(std::u16string_view wholeText) { return CarriedDrugs().MentionsOf(wholeText); }

std::u16string EntryCode(const VerseEntries &entries, const VerseEntry &entry)
{
    if (entry.category < 0 || static_cast<std::size_t>(entry.category) >= entries.categories.size())
        return {};
    const auto numeral = entries.categories[static_cast<std::size_t>(entry.category)].numeral;
    const auto row = std::find_if(kCategoryTable.begin(), kCategoryTable.end(),
                                  [numeral](const CategoryRow &r) { return r.numeral == numeral; });
    if (row == kCategoryTable.end())
        return {};
    std::u16string code = Utf16FromUtf8(std::to_string(row - kCategoryTable.begin() + 1));
    code += u'.';
    if (entry.section == SectionKind::Supplement) {
        code += u'增';
    } else if (entry.section == SectionKind::Appendix) {
        // "附：(一)便用杂方": the numeral in the brackets.
        const auto open = entry.sectionTitle.find(u'(');
        const auto close = entry.sectionTitle.find(u')');
        if (open == std::u16string_view::npos || close == std::u16string_view::npos || close <= open + 1)
            return {};
        code += u'附';
        code += entry.sectionTitle.substr(open + 1, close - open - 1);
    }
    code += entry.number;
    return code;
}

} // namespace morvasti
