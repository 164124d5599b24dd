// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// The readings of the whole carried verse, from scratch, against reading its entries once
// (ReadVerseEntries, which also walks every line); and a find-all by pinyin on the carried verse
// against the find-all of the same Han characters, which has the same hits, twice: FindPinyin
// with the verse's readings kept (made once before the timing, as a pane keeps them with its
// text's revision: a warm find), FindPinyinCold with the readings made inside the find, as a
// find on a text never read before. TextReadingsOfVerse is what a pane pays once a revision.
// One counter name for all ("count": entries, readings or hits), as the CSV output needs.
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
    const morvasti::TextReadings readings(Verse());
    if (Spans(morvasti::FindOccurrencesWithPinyin(Verse(), readings, kPinyin)) !=
        Spans(morvasti::FindOccurrences(Verse(), kHan)))
        state.SkipWithError("the pinyin and the Han find disagree");
    for (auto _ : state) {
        auto found = morvasti::FindOccurrencesWithPinyin(Verse(), readings, kPinyin);
        benchmark::DoNotOptimize(found.hits.data());
    }
    state.counters["count"] =
        static_cast<double>(morvasti::FindOccurrencesWithPinyin(Verse(), readings, kPinyin).hits.size());
}

void FindPinyinCold(benchmark::State &state)
{
    if (Spans(morvasti::FindOccurrencesWithPinyin(Verse(), kPinyin)) != Spans(morvasti::FindOccurrences(Verse(), kHan)))
        state.SkipWithError("the pinyin and the Han find disagree");
    for (auto _ : state) {
        auto found = morvasti::FindOccurrencesWithPinyin(Verse(), kPinyin);
        benchmark::DoNotOptimize(found.hits.data());
    }
    state.counters["count"] = static_cast<double>(morvasti::FindOccurrencesWithPinyin(Verse(), kPinyin).hits.size());
}

void TextReadingsOfVerse(benchmark::State &state)
{
    for (auto _ : state) {
        morvasti::TextReadings readings(Verse());
        benchmark::DoNotOptimize(&readings);
    }
    state.counters["count"] = static_cast<double>(morvasti::TextReadings(Verse()).Count());
}

} // namespace

// Nine repetitions each; bench.sh interleaves them at random so that drift of the machine hits
// the figure and its baseline alike.
BENCHMARK(VerseEntries)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(ReadingsOfVerse)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(FindHan)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(FindPinyin)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(FindPinyinCold)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(TextReadingsOfVerse)->Repetitions(9)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
