// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// The drug mentions of the whole carried verse (DrugMentionsOf, every line matched against the
// carried lines and its mentions placed), against reading its entries once (ReadVerseEntries,
// which also walks every line); the same on the verse with two lines inserted at its top, so that
// no line stands where it stood; and, for reference, the layer read from its files, the cost of
// the first use. Find by drug (黄芪, its 35 places and the formulas holding it) against a find of
// the two characters (FindOccurrences, 9 hits) on the same text. One counter name for all
// ("count"), as the CSV output needs.
#include "CarriedTexts.h"
#include "DrugTexts.h"
#include "DrugFind.h"
#include "Drugs.h"
#include "TextFixtures.h"

#include <benchmark/benchmark.h>

namespace {

const std::u16string &Verse()
{
    static const std::u16string text = bench::CarriedVerse();
    return text;
}

const std::u16string &Shifted()
{
    static const std::u16string text = u"笔记\r\n\r\n" + bench::CarriedVerse();
    return text;
}

void VerseEntries(benchmark::State &state)
{
    for (auto _ : state) {
        auto entries = morvasti::ReadVerseEntries(Verse());
        benchmark::DoNotOptimize(entries.entries.data());
    }
    state.counters["count"] = static_cast<double>(morvasti::ReadVerseEntries(Verse()).entries.size());
}

void MentionsOfVerse(benchmark::State &state, const std::u16string &text)
{
    morvasti::CarriedDrugs(); // read before the timing: the first use is the reference row
    for (auto _ : state) {
        auto mentions = morvasti::DrugMentionsOf(text);
        benchmark::DoNotOptimize(mentions.data());
    }
    state.counters["count"] = static_cast<double>(morvasti::DrugMentionsOf(text).size());
}

void MentionsOfVerse(benchmark::State &state) { MentionsOfVerse(state, Verse()); }
void MentionsOfShiftedVerse(benchmark::State &state) { MentionsOfVerse(state, Shifted()); }

void LayerRead(benchmark::State &state)
{
    for (auto _ : state) {
        morvasti::DrugLayer layer(morvasti::VerseText(), morvasti::VerseDrugsText(), morvasti::CompositionsText());
        benchmark::DoNotOptimize(&layer);
    }
    state.counters["count"] = static_cast<double>(morvasti::CarriedDrugs().Formulas().size());
}

void FindText(benchmark::State &state)
{
    for (auto _ : state) {
        auto found = morvasti::FindOccurrences(Verse(), u"黄芪");
        benchmark::DoNotOptimize(found.hits.data());
    }
    state.counters["count"] = static_cast<double>(morvasti::FindOccurrences(Verse(), u"黄芪").hits.size());
}

void FindByDrug(benchmark::State &state)
{
    const auto &layer = morvasti::CarriedDrugs(); // read before the timing, as for the mentions
    for (auto _ : state) {
        auto found = morvasti::FindDrug(layer, Verse(), u"黄芪");
        benchmark::DoNotOptimize(found.found.hits.data());
    }
    state.counters["count"] = static_cast<double>(morvasti::FindDrug(layer, Verse(), u"黄芪").found.hits.size());
}

} // namespace

// Nine repetitions each; bench.sh interleaves them at random so that drift of the machine hits
// the figure and its baseline alike.
BENCHMARK(VerseEntries)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(MentionsOfVerse)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(MentionsOfShiftedVerse)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(LayerRead)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(FindText)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(FindByDrug)->Repetitions(9)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
