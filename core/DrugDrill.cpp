// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "DrugDrill.h"

#include "Content.h"
#include "DrugTexts.h"
#include "Recitation.h"

#include <algorithm>

namespace morvasti {

namespace {

std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> out;
    for (std::size_t from = 0;;) {
        const auto tab = line.find('\t', from);
        out.push_back(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
        if (tab == std::string_view::npos)
            return out;
        from = tab + 1;
    }
}

bool IsItemSeparator(char16_t c)
{
    switch (c) {
    case u' ': case u'\t': case u'\r': case u'\n': case u'\u3000': case u'、': case u'，': case u',':
    case u';': case u'；': case u'/': case u'\u00A0': case 0x0B: case 0x0C:
        return true;
    default:
        return false;
    }
}

// The code units of the code point that starts at text[at].
std::size_t CodePointLength(std::u16string_view text, std::size_t at)
{
    const char16_t c = text[at];
    if (c >= 0xD800 && c <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF)
        return 2;
    return 1;
}

} // namespace

DrugNameTable::DrugNameTable(std::string_view text, const DrugLayer &layer) : layer_(&layer)
{
    std::size_t lineNumber = 0;
    for (std::size_t from = 0; from < text.size();) {
        auto end = text.find('\n', from);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(from, end - from);
        from = end + 1;
        ++lineNumber;
        if (line.empty() || line.starts_with('#'))
            continue;
        const auto fields = Fields(line);
        const auto fault = [&](const char *what) {
            faults_.push_back("drug-names.txt line " + std::to_string(lineNumber) + ": " + what);
        };
        const DrugId drug = fields.size() >= 2 ? layer.DrugNamed(Utf16FromUtf8(fields[1])) : kNoDrug;
        if (drug == kNoDrug) {
            fault("no full name of the layer");
            continue;
        }
        if (fields[0] == "同" && fields.size() == 3) {
            for (std::size_t at = 0; at <= fields[2].size();) {
                auto space = fields[2].find(' ', at);
                if (space == std::string_view::npos)
                    space = fields[2].size();
                const std::u16string name = Utf16FromUtf8(fields[2].substr(at, space - at));
                at = space + 1;
                if (name.empty() || layer.DrugNamed(name) != kNoDrug)
                    fault("a name accepted that is empty or another drug's full name");
                else
                    synonyms_.emplace_back(name, drug);
            }
        } else if (fields[0] == "异" && fields.size() == 4) {
            if (fields[2].empty() || fields[3].empty() || Utf16FromUtf8(fields[2]) == layer.DrugName(drug))
                fault("a near name that is empty or the drug itself, or no reason");
            else
                near_.push_back({drug, Utf16FromUtf8(fields[2]), Utf16FromUtf8(fields[3])});
        } else {
            fault("neither a 同 line of three fields nor a 异 line of four");
        }
    }
    std::sort(synonyms_.begin(), synonyms_.end());
    for (std::size_t k = 1; k < synonyms_.size(); ++k)
        if (synonyms_[k].first == synonyms_[k - 1].first)
            faults_.push_back("drug-names.txt: " + Utf8FromUtf16(synonyms_[k].first) + " accepted for two drugs");
}

DrugId DrugNameTable::Accepted(std::u16string_view name) const
{
    if (const DrugId drug = layer_->DrugNamed(name); drug != kNoDrug)
        return drug;
    const auto it = std::lower_bound(synonyms_.begin(), synonyms_.end(), name,
                                     [](const auto &row, std::u16string_view key) { return row.first < key; });
    return it != synonyms_.end() && it->first == name ? it->second : kNoDrug;
}

std::u16string_view DrugNameTable::NearReason(DrugId expected, std::u16string_view typed) const
{
    const std::u16string_view full = layer_->DrugName(Accepted(typed));
    for (const Near &near : near_)
        if (near.expected == expected && (near.typed == typed || (!full.empty() && near.typed == full)))
            return near.reason;
    return {};
}

const DrugNameTable &CarriedDrugNames()
{
    static const DrugNameTable table(DrugNamesText(), CarriedDrugs());
    return table;
}

std::vector<std::u16string> TypedDrugItems(std::u16string_view typed)
{
    std::vector<std::u16string> out;
    std::size_t at = 0;
    while (at < typed.size()) {
        while (at < typed.size() && IsItemSeparator(typed[at]))
            ++at;
        const std::size_t begin = at;
        while (at < typed.size() && !IsItemSeparator(typed[at]))
            ++at;
        if (at > begin)
            out.emplace_back(typed.substr(begin, at - begin));
    }
    return out;
}

CompositionResult CheckComposition(const DrugLayer &layer, const DrugNameTable &names, const Formula &formula,
                                   std::u16string_view typed)
{
    CompositionResult out;
    if (typed.size() > kRecitationLimit) {
        out.tooLong = true;
        return out;
    }
    out.items = TypedDrugItems(typed);
    std::vector<DrugId> typedDrugs;
    typedDrugs.reserve(out.items.size());
    for (const auto &item : out.items)
        typedDrugs.push_back(names.Accepted(item));
    std::vector<bool> used(out.items.size(), false);

    // The formula's drugs, each once (a derived formula may name one again).
    for (std::size_t k = 0; k < formula.drugs.size(); ++k) {
        const FormulaDrug &drug = formula.drugs[k];
        if (drug.drug >= layer.DrugCount())
            continue;
        if (std::any_of(formula.drugs.begin(), formula.drugs.begin() + static_cast<std::ptrdiff_t>(k),
                        [&](const FormulaDrug &before) { return before.drug == drug.drug; }))
            continue;
        DrugMark mark{DrugMarkKind::Missing, drug.drug, drug.atDecocting, -1, {}};
        if (!drug.atDecocting)
            ++out.asked;
        for (std::size_t t = 0; t < typedDrugs.size(); ++t)
            if (!used[t] && typedDrugs[t] == drug.drug) {
                used[t] = true;
                mark.kind = DrugMarkKind::Right;
                mark.typed = static_cast<std::int32_t>(t);
                break;
            }
        out.marks.push_back(mark);
    }
    // A near name takes a drug still missing whose pair the table holds, unless it is itself
    // one of the formula's drugs (typed twice, it is extra).
    const auto inFormula = [&](DrugId drug) { return formula.Holds(drug); };
    for (DrugMark &mark : out.marks) {
        if (mark.kind != DrugMarkKind::Missing)
            continue;
        for (std::size_t t = 0; t < typedDrugs.size(); ++t) {
            if (used[t] || (typedDrugs[t] != kNoDrug && inFormula(typedDrugs[t])))
                continue;
            if (const auto reason = names.NearReason(mark.drug, out.items[t]); !reason.empty()) {
                used[t] = true;
                mark.kind = DrugMarkKind::Near;
                mark.typed = static_cast<std::int32_t>(t);
                mark.reason = reason;
                break;
            }
        }
    }
    for (DrugMark &mark : out.marks) {
        if (mark.kind == DrugMarkKind::Missing && mark.atDecocting)
            mark.kind = DrugMarkKind::Optional;
        if (mark.kind == DrugMarkKind::Right)
            ++out.right;
        if (mark.kind == DrugMarkKind::Near || mark.kind == DrugMarkKind::Missing)
            ++out.wrong;
    }
    for (std::size_t t = 0; t < typedDrugs.size(); ++t)
        if (!used[t]) {
            out.marks.push_back({DrugMarkKind::Extra, kNoDrug, false, static_cast<std::int32_t>(t), {}});
            ++out.wrong;
        }
    return out;
}

std::vector<std::u16string> CompositionHint(const DrugLayer &layer, const Formula &formula)
{
    std::vector<std::u16string> out;
    for (const FormulaDrug &drug : formula.drugs) {
        const std::u16string_view name = layer.DrugName(drug.drug);
        if (!name.empty())
            out.emplace_back(name.substr(0, CodePointLength(name, 0)));
    }
    return out;
}

FormulaComparison CompareFormulas(const Formula &first, const Formula &second)
{
    FormulaComparison out;
    const auto add = [](std::vector<DrugId> &to, DrugId drug) {
        if (std::find(to.begin(), to.end(), drug) == to.end())
            to.push_back(drug);
    };
    for (const FormulaDrug &drug : first.drugs)
        add(second.Holds(drug.drug) ? out.both : out.onlyFirst, drug.drug);
    for (const FormulaDrug &drug : second.drugs)
        if (!first.Holds(drug.drug))
            add(out.onlySecond, drug.drug);
    return out;
}

HiddenVerse VerseWithDrugsHidden(const DrugLayer &layer, std::u16string_view wholeText, const VerseEntry &entry)
{
    HiddenVerse out;
    if (entry.verse.empty())
        return out;
    const auto endOf = [&](const VerseLine &line) {
        return line.second.empty()
                   ? static_cast<std::int32_t>(line.first.data() - wholeText.data() + line.first.size())
                   : line.secondStart + static_cast<std::int32_t>(line.second.size());
    };
    const std::int32_t from = entry.verse.front().lineStart;
    const std::int32_t to = endOf(entry.verse.back());
    if (from < 0 || to > static_cast<std::int32_t>(wholeText.size()) || from > to)
        return out;
    // Only the entry's lines are looked up: the text from its first verse line to its last.
    const std::u16string_view span = wholeText.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    const auto mentions = layer.MentionsOf(span);
    std::size_t next = 0;
    for (const VerseLine &line : entry.verse) {
        const std::int32_t lineEnd = endOf(line);
        std::u16string shown(wholeText.substr(static_cast<std::size_t>(line.lineStart),
                                              static_cast<std::size_t>(lineEnd - line.lineStart)));
        const auto row = static_cast<std::int32_t>(out.lines.size());
        for (; next < mentions.size() && from + mentions[next].start < lineEnd; ++next) {
            const DrugMention &m = mentions[next];
            const std::int32_t column = from + m.start - line.lineStart;
            if (column < 0)
                continue;
            if (!out.hidden.empty() && out.hidden.back().line == row && out.hidden.back().column == column) {
                out.hidden.back().drugs.push_back(m.drug);
                continue;
            }
            out.hidden.push_back({row, column, shown.substr(static_cast<std::size_t>(column), static_cast<std::size_t>(m.length)), {m.drug}});
        }
        // Blank them out once their written forms are taken.
        for (const HiddenMention &h : out.hidden)
            if (h.line == row)
                for (std::size_t k = 0; k < h.written.size(); ++k)
                    shown[static_cast<std::size_t>(h.column) + k] = u'□';
        std::u16string compact;
        for (std::size_t k = 0; k < shown.size(); ++k) {
            // A character outside the Basic Multilingual Plane is one blank, not two.
            if (shown[k] == u'□' && k > 0 && shown[k - 1] == u'□' &&
                wholeText[static_cast<std::size_t>(line.lineStart) + k] >= 0xDC00 &&
                wholeText[static_cast<std::size_t>(line.lineStart) + k] <= 0xDFFF)
                continue;
            compact += shown[k];
        }
        out.lines.push_back(std::move(compact));
    }
    return out;
}

std::vector<BlankMark> CheckBlanks(const HiddenVerse &verse, std::u16string_view typed)
{
    std::vector<BlankMark> out;
    auto items = TypedDrugItems(typed.substr(0, std::min(typed.size(), kRecitationLimit)));
    for (std::size_t k = 0; k < verse.hidden.size(); ++k) {
        BlankMark mark{verse.hidden[k].written, k < items.size() ? items[k] : std::u16string(), false};
        mark.right = mark.typed == mark.expected;
        out.push_back(std::move(mark));
    }
    for (std::size_t k = verse.hidden.size(); k < items.size(); ++k)
        out.push_back({{}, std::move(items[k]), false});
    return out;
}

} // namespace morvasti
