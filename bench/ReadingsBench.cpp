// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// The readings of the whole carried verse, from scratch, against reading its entries once
// (ReadVerseEntries, which also walks every line); and a find-all by pinyin on the carried verse
// against the find-all of the same Han characters, which has the same hits. One counter name
// for all ("count": entries, readings or hits), as the CSV output needs.
#include "Readings.h"
#include "TextFixtures.h"

#include <benchmark/benchmark.h>

namespace {

const std::u16string &Verse()
{
    static const std::u16string text = bench::CarriedVerse();
    return text;
}

constexpr std::u16string_view kPinyin = u"huangqi";
constexpr std::u16string_view kHan = u"黄芪";

void VerseEntries(benchmark::State &state)
{
    for (auto _ : state) {
        auto entries = morvasti::ReadVerseEntries(Verse());
        benchmark::DoNotOptimize(entries.entries.data());
    }
    state.counters["count"] = static_cast<double>(morvasti::ReadVerseEntries(Verse()).entries.size());
}

void ReadingsOfVerse(benchmark::State &state)
{
    for (auto _ : state) {
        auto readings = morvasti::ReadingsOf(Verse());
        benchmark::DoNotOptimize(readings.data());
    }
    state.counters["count"] = static_cast<double>(morvasti::ReadingsOf(Verse()).size());
}

std::vector<std::pair<std::int32_t, std::int32_t>> Spans(const morvasti::Occurrences &found)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    for (const auto &hit : found.hits)
        out.emplace_back(hit.start, hit.length);
    return out;
}

void FindHan(benchmark::State &state)
{
    for (auto _ : state) {
        auto found = morvasti::FindOccurrences(Verse(), kHan);
        benchmark::DoNotOptimize(found.hits.data());
    }
    state.counters["count"] = static_cast<double>(morvasti::FindOccurrences(Verse(), kHan).hits.size());
}

void FindPinyin(benchmark::State &state)
{
    if (Spans(morvasti::FindOccurrencesWithPinyin(Verse(), kPinyin)) != Spans(morvasti::FindOccurrences(Verse(), kHan)))
        state.SkipWithError("the pinyin and the Han find disagree");
    for (auto _ : state) {
        auto found = morvasti::FindOccurrencesWithPinyin(Verse(), kPinyin);
        benchmark::DoNotOptimize(found.hits.data());
    }
    state.counters["count"] = static_cast<double>(morvasti::FindOccurrencesWithPinyin(Verse(), kPinyin).hits.size());
}

} // namespace

// Nine repetitions each; bench.sh interleaves them at random so that drift of the machine hits
// the figure and its baseline alike.
BENCHMARK(VerseEntries)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(ReadingsOfVerse)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(FindHan)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(FindPinyin)->Repetitions(9)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
