// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// 简/繁 in the real window: the switch of both panes and the list (the verse pane 1,147 lines) to
// the verse pane painted, against a plain repaint of the pane; a frame of the verse pane in 繁
// against the same frame in 简; a paste of 10,000 characters in 繁, converted and painted,
// against the same paste in 简.
#include "CarriedTexts.h"
#include "Unit1.h"
#include "WindowBenchMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

TMemo *VersePane(bool traditional)
{
    Form1->PageControl1->SetActivePage(Form1->TabSheet2);
    TMemo *pane = Form1->Memo2;
    pane->SetLinesText(LinesTextOfUtf8(morvasti::VerseText()));
    if (Form1->ShowsTraditional() != traditional)
        Form1->ToggleScript();
    pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum() / 3);
    pane->viewport()->repaint();
    return pane;
}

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
}

void Repaint(benchmark::State &state)
{
    TimePaints(state, VersePane(false), [] {});
}

// Each round switches, to 繁 and back in turn.
void SwitchVerse(benchmark::State &state)
{
    TimePaints(state, VersePane(false), [] { Form1->ToggleScript(); });
}

void FrameSimplified(benchmark::State &state)
{
    TimePaints(state, VersePane(false), [] {});
}

void FrameTraditional(benchmark::State &state)
{
    TimePaints(state, VersePane(true), [] {});
}

// 10,000 characters of the verse pasted at the end, converted (in 繁, where the conversion waits
// for the paste to be done), then painted; the paste taken out again outside the timing.
void Paste(benchmark::State &state, bool traditional)
{
    TMemo *pane = VersePane(traditional);
    const QString verse = QString::fromUtf8(morvasti::VerseText().data(), qsizetype(morvasti::VerseText().size()));
    const QString paste = verse.left(10000);
    PaintCounter counter(pane->viewport());
    for (auto _ : state) {
        pane->moveCursor(QTextCursor::End);
        const int end = pane->textCursor().position();
        const int before = counter.paints;
        QElapsedTimer clock;
        clock.start();
        pane->insertPlainText(paste);
        QCoreApplication::sendPostedEvents();
        pane->viewport()->repaint();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        if (counter.paints == before) {
            state.SkipWithError("the verse pane was not painted");
            break;
        }
        QTextCursor cut(pane->document());
        cut.setPosition(end);
        cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    }
}

void PasteSimplified(benchmark::State &state) { Paste(state, false); }
void PasteTraditional(benchmark::State &state) { Paste(state, true); }

} // namespace

BENCHMARK(Repaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(SwitchVerse)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(FrameSimplified)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(FrameTraditional)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PasteSimplified)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(PasteTraditional)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);

int main(int argc, char *argv[])
{
    return RunBenchmarksOnTheWindow(argc, argv);
}
