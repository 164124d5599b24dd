// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// Fuzz target for the 组成 drill's check (CheckComposition) and the blanks' (CheckBlanks) with
// random typed answers. Checks what must hold whatever is typed: every typed item in exactly one
// mark, every drug of the formula in exactly one mark and no other, the counts as the marks
// give them, a near mark always with its reason, and the blanks one mark each, extras after.
//
// Input: the first two bytes choose the formula (an index into the layer's formulas); the third
// byte's bit 0 maps every following 16-bit value onto a token (drug names of the layer, names
// accepted and near ones, separators, a character outside the Basic Multilingual Plane,
// unpaired surrogates); otherwise the values are code units as they are.
#include "FuzzInput.h"
#include "CarriedTexts.h"
#include "Content.h"
#include "DrugDrill.h"
#include "Recitation.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::u16string_view kTokens[] = {
    u"人参", u"白术", u"茯苓", u"甘草", u"半夏", u"陈皮", u"桂枝", u"白芍", u"生姜", u"大枣", u"麻黄", u"苦杏仁",
    u"芍药", u"橘皮", u"杏仁", u"党参", u"赤芍", u"干姜", u"肉桂", u"炙甘草", u"柴胡", u"黄芩", u"熟地黄",
    u"生地黄", u"二地黄", u"参", u" ", u"、", u"，", u"\t", u"\u3000", u"\r\n", u";", u"\U00020000", u"\xD800",
    u"\xDC00", u"A", u"",
};

void Check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

void CheckDrill(const morvasti::Formula &formula, std::u16string_view typed)
{
    using morvasti::DrugMarkKind;
    const auto &layer = morvasti::CarriedDrugs();
    const auto result = morvasti::CheckComposition(layer, morvasti::CarriedDrugNames(), formula, typed);
    if (result.tooLong) {
        Check(typed.size() > morvasti::kRecitationLimit && result.marks.empty(), "too long only past the limit");
        return;
    }
    std::vector<int> typedSeen(result.items.size(), 0);
    std::int32_t right = 0, wrong = 0, asked = 0;
    for (const auto &mark : result.marks) {
        if (mark.typed >= 0) {
            Check(static_cast<std::size_t>(mark.typed) < result.items.size(), "a typed item of the answer");
            ++typedSeen[static_cast<std::size_t>(mark.typed)];
        }
        const bool hasTyped = mark.kind == DrugMarkKind::Right || mark.kind == DrugMarkKind::Near ||
                              mark.kind == DrugMarkKind::Extra;
        Check(hasTyped == (mark.typed >= 0), "typed where it should be");
        Check((mark.kind == DrugMarkKind::Extra) == (mark.drug == morvasti::kNoDrug), "a drug but for extras");
        Check((mark.kind == DrugMarkKind::Near) == !mark.reason.empty(), "a reason for near marks only");
        Check(mark.kind != DrugMarkKind::Optional || mark.atDecocting, "optional only at decocting");
        right += mark.kind == DrugMarkKind::Right ? 1 : 0;
        wrong += mark.kind == DrugMarkKind::Near || mark.kind == DrugMarkKind::Missing || mark.kind == DrugMarkKind::Extra;
        if (mark.drug != morvasti::kNoDrug) {
            Check(formula.Holds(mark.drug), "a drug of the formula");
            asked += mark.atDecocting ? 0 : 1;
            std::size_t same = 0;
            for (const auto &other : result.marks)
                same += other.drug == mark.drug ? 1 : 0;
            Check(same == 1, "each drug of the formula once");
        }
    }
    for (const int seen : typedSeen)
        Check(seen == 1, "every typed item accounted for once");
    for (const auto &drug : formula.drugs)
        Check(std::any_of(result.marks.begin(), result.marks.end(),
                          [&](const morvasti::DrugMark &m) { return m.drug == drug.drug; }),
              "every drug of the formula marked");
    Check(right == result.right && wrong == result.wrong && asked == result.asked, "the counts as the marks give");
    Check(result.items == morvasti::TypedDrugItems(typed), "the items as split");
    for (const auto &item : result.items)
        Check(!item.empty(), "no empty item");
}

void CheckBlanks(std::u16string_view typed)
{
    static const std::u16string text = morvasti::WholeTextFromLines(morvasti::VerseText());
    static const morvasti::VerseEntries entries = morvasti::ReadVerseEntries(text);
    static const morvasti::HiddenVerse hidden =
        morvasti::VerseWithDrugsHidden(morvasti::CarriedDrugs(), text, entries.entries.front());
    const auto marks = morvasti::CheckBlanks(hidden, typed);
    Check(marks.size() >= hidden.hidden.size(), "a mark for every blank");
    for (std::size_t k = 0; k < marks.size(); ++k) {
        Check(k < hidden.hidden.size() ? marks[k].expected == hidden.hidden[k].written : marks[k].expected.empty(),
              "blanks in order, extras after");
        Check(marks[k].right == (k < hidden.hidden.size() && marks[k].typed == marks[k].expected), "right when equal");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    const auto formulas = morvasti::CarriedDrugs().Formulas();
    const std::size_t which = (data[0] | (data[1] << 8)) % formulas.size();
    std::u16string none;
    std::u16string typed;
    fuzz::SplitInput(data, size, 3, 0, data[2] & 1, kTokens, none, typed);
    CheckDrill(formulas[which], typed);
    CheckBlanks(typed);
    return 0;
}
