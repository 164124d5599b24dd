// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// The verse pane with 注音 in the real window: one frame of the pane painted with the readings
// against the same frame without them, and a page scrolled with the readings on, from the
// scroll to the frame painted, the page's readings made afresh (as when it is first shown); and
// one frame with 药名's lines under the drug names against the same frame without them.
#include "WindowBenchMain.h"
#include "PaneDocument.h"
#include "PaneReadings.h"
#include "Unit1.h"

#include <QElapsedTimer>
#include <QScrollBar>

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

TMemo *VersePane(bool readings)
{
    Form1->PageControl1->SetActivePage(Form1->TabSheet2);
    TMemo *pane = Form1->Memo2;
    pane->SetAnnotationsShown(readings);
    pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum() / 3);
    pane->viewport()->repaint();
    return pane;
}

// Times each round of the benchmark: change (the scroll, or nothing), then the pane's viewport
// painted at once; a round that paints nothing stops it with an error.
template <typename Change>
void TimePaints(benchmark::State &state, TMemo *pane, Change change)
{
    PaintCounter counter(pane->viewport());
    for (auto _ : state) {
        const int before = counter.paints;
        QElapsedTimer clock;
        clock.start();
        change();
        pane->viewport()->repaint();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        if (counter.paints == before) {
            state.SkipWithError("the verse pane was not painted");
            break;
        }
    }
    pane->SetAnnotationsShown(false);
}

// The same frame again and again.
void Frame(benchmark::State &state, bool readings)
{
    TimePaints(state, VersePane(readings), [] {});
}

void FrameWithout(benchmark::State &state) { Frame(state, false); }
void FrameWithReadings(benchmark::State &state) { Frame(state, true); }

// The same frame as FrameWithout with 药名 on (its mentions read before the first round).
void FrameWithDrugNames(benchmark::State &state)
{
    PaneDocument *document = PaneDocument::Of(Form1->Memo2);
    document->SetDrugNamesShown(true);
    TimePaints(state, VersePane(false), [] {});
    document->SetDrugNamesShown(false);
}

// A page down (from the top again at the end), painted at once, with no readings kept from
// before: every line that comes into view has its readings made.
void ScrollPageWithReadings(benchmark::State &state)
{
    TMemo *pane = VersePane(true);
    QScrollBar *bar = pane->verticalScrollBar();
    TimePaints(state, pane, [pane, bar] {
        pane->SetAnnotationSource(&ReadingsOfLine);
        if (bar->value() >= bar->maximum())
            bar->setValue(0);
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    });
}

} // namespace

BENCHMARK(FrameWithout)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(FrameWithReadings)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(FrameWithDrugNames)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ScrollPageWithReadings)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char *argv[])
{
    return RunBenchmarksOnTheWindow(argc, argv);
}
