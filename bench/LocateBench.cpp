// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// LocateCategory against the plain search of the standard library on the same data: all twenty
// names over the carried verse text, and one name at the end of 10 MB.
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
    static const std::u16string text =
        bench::LargeTextWithHeadingAtEnd(bench::kLargeCodeUnits, morvasti::kCategoryTable.back());
    return text;
}

void LocateAllCategories(benchmark::State &state)
{
    const std::u16string_view text = Verse();
    for (auto _ : state) {
        for (const auto &row : morvasti::kCategoryTable) {
            auto span = morvasti::LocateCategory(text, row.name);
            benchmark::DoNotOptimize(span);
        }
    }
}

void FindAllCategories(benchmark::State &state)
{
    const std::u16string_view text = Verse();
    for (auto _ : state) {
        for (const auto &row : morvasti::kCategoryTable) {
            auto pos = text.find(row.name);
            benchmark::DoNotOptimize(pos);
        }
    }
}

void LocateInLargeText(benchmark::State &state)
{
    const std::u16string_view text = Large();
    const auto name = morvasti::kCategoryTable.back().name;
    const auto expected = static_cast<std::int32_t>(text.size() - name.size() - 2);
    if (morvasti::LocateCategory(text, name).start != expected)
        state.SkipWithError("the name is not where the large text put it");
    for (auto _ : state) {
        auto span = morvasti::LocateCategory(text, name);
        benchmark::DoNotOptimize(span);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * 2));
}

void FindInLargeText(benchmark::State &state)
{
    const std::u16string_view text = Large();
    const auto name = morvasti::kCategoryTable.back().name;
    for (auto _ : state) {
        auto pos = text.find(name);
        benchmark::DoNotOptimize(pos);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * 2));
}

} // namespace

// Nine repetitions each; bench.sh interleaves them at random so that drift of the machine hits
// the figure and its baseline alike.
BENCHMARK(FindAllCategories)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(LocateAllCategories)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(FindInLargeText)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(LocateInLargeText)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
