// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// A check of 默写 as the window makes it, through the recitation session (and so
// CompareRecitation), on a typed verse with mistakes in it (a character wrong every 11, one left
// out every 17, one too many every 23, and the punctuation a reader types), against a baseline
// in the same run: the plain position-by-position comparison of the same two texts, which
// leaves out the same characters and counts the places that hold the same one. Three sizes:
// the longest verse of the work (found by ReadVerseEntries on the carried text) against its
// recitation; the same verse against 2,000 typed code units, the bound on typed text; and, with
// no goal, 2,000 typed code units against every verse line of the work taken as one verse,
// where the alignment splits the verse instead of keeping a matrix.
#include "TextFixtures.h"

#include "RecitationSession.h"

#include <benchmark/benchmark.h>

namespace {

const std::u16string &Text()
{
    static const std::u16string text = bench::CarriedVerse();
    return text;
}

// The verse of an entry as it stands in the text: its lines with their U+3000 and CR LF.
std::u16string VerseOf(const morvasti::VerseEntry &entry)
{
    std::u16string verse;
    for (const auto &line : entry.verse) {
        verse += line.first;
        if (!line.second.empty()) {
            verse += u'\u3000';
            verse += line.second;
        }
        verse += u"\r\n";
    }
    return verse;
}

std::size_t CountedLength(const std::u16string &text)
{
    std::size_t n = 0;
    for (char16_t c : text)
        n += morvasti::IsIgnoredInRecitation(c) ? 0 : 1;
    return n;
}

// Where the longest verse's entry stands in the text.
std::int32_t LongestEntryAt()
{
    static const std::int32_t at = [] {
        const auto read = morvasti::ReadVerseEntries(Text());
        std::int32_t where = 0;
        std::size_t longest = 0;
        for (const auto &entry : read.entries)
            if (const std::size_t n = CountedLength(VerseOf(entry)); n > longest) {
                longest = n;
                where = entry.lineStart;
            }
        return where;
    }();
    return at;
}

const std::u16string &LongestVerse()
{
    static const std::u16string verse = [] {
        const auto read = morvasti::ReadVerseEntries(Text());
        std::u16string longest;
        for (const auto &entry : read.entries) {
            std::u16string verse = VerseOf(entry);
            if (CountedLength(verse) > CountedLength(longest))
                longest = std::move(verse);
        }
        return longest;
    }();
    return verse;
}

const std::u16string &WholeWorkAsOneVerse()
{
    static const std::u16string verse = [] {
        std::u16string all;
        for (const auto &entry : morvasti::ReadVerseEntries(Text()).entries)
            all += VerseOf(entry);
        return all;
    }();
    return verse;
}

// The verse as a reader might type it, with mistakes, repeated up to at least atLeast code
// units and cut to at most atMost.
std::u16string Typed(const std::u16string &verse, std::size_t atLeast, std::size_t atMost)
{
    std::u16string once;
    std::size_t k = 0;
    for (char16_t c : verse) {
        if (c == u'\r')
            continue;
        if (c == u'\u3000' || c == u'\n') {
            once += c == u'\n' ? u'。' : u'，';
            continue;
        }
        ++k;
        if (k % 17 == 0)
            continue;
        once += k % 11 == 0 ? u'甲' : c;
        if (k % 23 == 0)
            once += u'乙';
    }
    std::u16string typed;
    while (typed.size() < atLeast)
        typed += once;
    typed.resize(std::min(typed.size(), atMost));
    return typed;
}

// Position by position: the same characters left out, the places holding the same one counted.
std::size_t SamePlaces(std::u16string_view verse, std::u16string_view typed)
{
    std::size_t same = 0;
    std::size_t i = 0, j = 0;
    for (;;) {
        while (i < verse.size() && morvasti::IsIgnoredInRecitation(verse[i]))
            ++i;
        while (j < typed.size() && morvasti::IsIgnoredInRecitation(typed[j]))
            ++j;
        if (i == verse.size() || j == typed.size())
            return same;
        same += verse[i++] == typed[j++] ? 1 : 0;
    }
}

// The same counters on every row: the CSV report needs them alike.
void Label(benchmark::State &state, const std::u16string &verse, const std::u16string &typed)
{
    state.counters["verse"] = static_cast<double>(CountedLength(verse));
    state.counters["typed"] = static_cast<double>(typed.size());
}

void Compare(benchmark::State &state, const std::u16string &verse, const std::u16string &typed)
{
    const auto check = morvasti::CompareRecitation(verse, typed);
    if (check.tooLong || check.right == 0)
        state.SkipWithError("the recitation was not compared");
    for (auto _ : state) {
        auto result = morvasti::CompareRecitation(verse, typed);
        benchmark::DoNotOptimize(result.marks.data());
    }
    Label(state, verse, typed);
}

// The session's check of 默写 of the longest verse: a run started on it, the answer typed and
// checked, each time on a fresh copy of the run with nothing checked yet.
void Check(benchmark::State &state, const std::u16string &typed)
{
    morvasti::RecitationSession started;
    started.SetEntries(morvasti::ReadOwnVerseEntries(Text()));
    started.SetCaret(LongestEntryAt());
    started.SetWay(morvasti::RecitationWay::Write);
    if (started.Start(1) != morvasti::StartOutcome::Started)
        state.SkipWithError("no run of the longest verse");
    {
        morvasti::RecitationSession once = started;
        once.Type(typed);
        if (once.Check() != morvasti::CheckOutcome::Checked || once.Result().verseChars !=
                                                                    static_cast<std::int32_t>(CountedLength(LongestVerse())))
            state.SkipWithError("the recitation was not checked against the longest verse");
    }
    for (auto _ : state) {
        morvasti::RecitationSession session = started;
        session.Type(typed);
        auto outcome = session.Check();
        benchmark::DoNotOptimize(outcome);
        benchmark::DoNotOptimize(session.Result().marks.data());
    }
    Label(state, LongestVerse(), typed);
}

void Positions(benchmark::State &state, const std::u16string &verse, const std::u16string &typed)
{
    for (auto _ : state) {
        auto same = SamePlaces(verse, typed);
        benchmark::DoNotOptimize(same);
    }
    Label(state, verse, typed);
}

const std::u16string &TypedLongest()
{
    static const std::u16string typed = Typed(LongestVerse(), 1, std::u16string::npos);
    return typed;
}

const std::u16string &TypedAtBound()
{
    static const std::u16string typed = Typed(LongestVerse(), morvasti::kRecitationLimit, morvasti::kRecitationLimit);
    return typed;
}

void CompareLongest(benchmark::State &state) { Check(state, TypedLongest()); }
void PositionsLongest(benchmark::State &state) { Positions(state, LongestVerse(), TypedLongest()); }
void CompareAtBound(benchmark::State &state) { Check(state, TypedAtBound()); }
void PositionsAtBound(benchmark::State &state) { Positions(state, LongestVerse(), TypedAtBound()); }
void CompareWholeWork(benchmark::State &state) { Compare(state, WholeWorkAsOneVerse(), TypedAtBound()); }
void PositionsWholeWork(benchmark::State &state) { Positions(state, WholeWorkAsOneVerse(), TypedAtBound()); }

} // namespace

BENCHMARK(CompareLongest)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(PositionsLongest)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(CompareAtBound)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(PositionsAtBound)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(CompareWholeWork)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(PositionsWholeWork)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
