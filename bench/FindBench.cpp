// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// FindOccurrences, with every hit's line, category and entry, against a plain loop of the
// standard library's find that only counts the hits, on the same text and query: the carried
// verse text and 10 MB of it pasted again and again, for a query of few hits (黄芪) and for
// one of a hit on nearly every line (the ideographic space between the halves of a verse).
#include "TextFixtures.h"

#include <benchmark/benchmark.h>

namespace {

const std::u16string &Verse()
{
    static const std::u16string text = bench::CarriedVerse();
    return text;
}

const std::u16string &Large()
{
    static const std::u16string text = bench::RepeatedVerse(bench::kLargeCodeUnits);
    return text;
}

constexpr std::u16string_view kFew = u"黄芪";
constexpr std::u16string_view kMany = u"\u3000";

std::size_t CountWithFind(std::u16string_view text, std::u16string_view query)
{
    std::size_t count = 0;
    for (auto at = text.find(query); at != std::u16string_view::npos; at = text.find(query, at + query.size()))
        ++count;
    return count;
}

void Count(benchmark::State &state, const std::u16string &text, std::u16string_view query)
{
    for (auto _ : state) {
        auto count = CountWithFind(text, query);
        benchmark::DoNotOptimize(count);
    }
    state.counters["hits"] = static_cast<double>(CountWithFind(text, query));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * 2));
}

void Find(benchmark::State &state, const std::u16string &text, std::u16string_view query)
{
    if (morvasti::FindOccurrences(text, query).hits.size() != CountWithFind(text, query))
        state.SkipWithError("FindOccurrences and the counting loop disagree");
    for (auto _ : state) {
        auto found = morvasti::FindOccurrences(text, query);
        benchmark::DoNotOptimize(found.hits.data());
    }
    state.counters["hits"] = static_cast<double>(CountWithFind(text, query));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * 2));
}

void CountFewCarried(benchmark::State &state) { Count(state, Verse(), kFew); }
void FindFewCarried(benchmark::State &state) { Find(state, Verse(), kFew); }
void CountFewLarge(benchmark::State &state) { Count(state, Large(), kFew); }
void FindFewLarge(benchmark::State &state) { Find(state, Large(), kFew); }
void CountManyCarried(benchmark::State &state) { Count(state, Verse(), kMany); }
void FindManyCarried(benchmark::State &state) { Find(state, Verse(), kMany); }
void CountManyLarge(benchmark::State &state) { Count(state, Large(), kMany); }
void FindManyLarge(benchmark::State &state) { Find(state, Large(), kMany); }

} // namespace

// Nine repetitions each; bench.sh interleaves them at random so that drift of the machine hits
// the figure and its baseline alike.
BENCHMARK(CountFewCarried)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(FindFewCarried)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(CountManyCarried)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(FindManyCarried)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(CountFewLarge)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(FindFewLarge)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(CountManyLarge)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(FindManyLarge)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
