// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// A category jump in the real window, from the list's click to the verse pane repainted, with
// the carried text and with 10 MB pasted in front of it; the baseline is a plain repaint of the
// same pane with no jump.
#include "TextFixtures.h"
#include "WindowBenchMain.h"
#include "Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

// Runs the event loop until the pane has been painted again; returns false after 10 s.
bool WaitForRepaint(PaintCounter &counter, int before)
{
    QElapsedTimer clock;
    clock.start();
    while (counter.paints == before) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (clock.elapsed() > 10000)
            return false;
    }
    return true;
}

void ClickRow(int row)
{
    TListBox *list = Form1->ListBox1;
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

void PrepareVerse(bool large)
{
    const QStringList lines = LinesOfUtf8(morvasti::VerseText());
    if (!large) {
        Form1->Memo2->SetLines(lines);
        return;
    }
    static const QString filler = [] {
        std::u16string text = bench::LargeTextWithHeadingAtEnd(bench::kLargeCodeUnits,
                                                               morvasti::kCategoryTable.back());
        text.resize(text.rfind(u">>>>>>"));
        QString pasted = ToQString(text);
        pasted.remove(QLatin1Char('\r'));
        return pasted;
    }();
    Form1->Memo2->SetLines(lines);
    QTextCursor cursor(Form1->Memo2->document());
    cursor.insertText(filler);
}

void Jump(benchmark::State &state, bool large)
{
    PrepareVerse(large);
    PaintCounter counter(Form1->Memo2->viewport());
    QCoreApplication::processEvents();
    int row = 0;
    for (auto _ : state) {
        row = (row + 7) % 20;
        const int before = counter.paints;
        QElapsedTimer clock;
        clock.start();
        ClickRow(row);
        const bool painted = WaitForRepaint(counter, before);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        if (!painted || QApplication::focusWidget() != Form1->Memo2) {
            state.SkipWithError("the jump did not repaint the verse pane");
            break;
        }
    }
}

void Repaint(benchmark::State &state, bool large)
{
    PrepareVerse(large);
    PaintCounter counter(Form1->Memo2->viewport());
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const int before = counter.paints;
        QElapsedTimer clock;
        clock.start();
        Form1->Memo2->viewport()->update();
        const bool painted = WaitForRepaint(counter, before);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        if (!painted) {
            state.SkipWithError("the verse pane was not repainted");
            break;
        }
    }
}

void RepaintCarried(benchmark::State &state) { Repaint(state, false); }
void JumpCarried(benchmark::State &state) { Jump(state, false); }
void RepaintLarge(benchmark::State &state) { Repaint(state, true); }
void JumpLarge(benchmark::State &state) { Jump(state, true); }

} // namespace

BENCHMARK(RepaintCarried)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(JumpCarried)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(RepaintLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(JumpLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3)->ReportAggregatesOnly(true);

int main(int argc, char *argv[])
{
    return RunBenchmarksOnTheWindow(argc, argv);
}
