// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// One keystroke in the find window's query field, from the key to the list of hits and the
// counter repainted, in the real window: with the carried text, and with 10 MB pasted in front
// of it, for a rare query (黄 then 芪) and for one with a hit in every line (the ideographic
// space between the halves of a verse line), and for a pinyin query on the carried text. The baseline is the same keystroke into a plain
// line edit with no find attached, in a window of its own, until it is repainted.
#include "TextFixtures.h"
#include "WindowBenchMain.h"
#include "FindWindow.h"
#include "HitListModel.h"
#include "Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

// Runs the event loop until every counter has seen a paint since its count in before; false
// after 10 s.
bool WaitForRepaint(const QList<PaintCounter *> &counters, const QList<int> &before)
{
    QElapsedTimer clock;
    clock.start();
    const auto done = [&] {
        for (int i = 0; i < counters.size(); ++i)
            if (counters[i]->paints == before[i])
                return false;
        return true;
    };
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (clock.elapsed() > 10000)
            return false;
    }
    return true;
}

QList<int> CountsOf(const QList<PaintCounter *> &counters)
{
    QList<int> out;
    for (const PaintCounter *c : counters)
        out << c->paints;
    return out;
}

void Key(QWidget *edit, const QString &text)
{
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text, Qt::NoModifier);
}

void PrepareVerse(bool large)
{
    const QStringList lines = LinesOfUtf8(morvasti::VerseText());
    Form1->Memo2->SetLines(lines);
    if (!large)
        return;
    static const QString filler = [] {
        std::u16string text = bench::LargeTextWithHeadingAtEnd(bench::kLargeCodeUnits,
                                                               morvasti::kCategoryTable.back());
        text.resize(text.rfind(u">>>>>>"));
        QString pasted = ToQString(text);
        pasted.remove(QLatin1Char('\r'));
        return pasted;
    }();
    QTextCursor cursor(Form1->Memo2->document());
    cursor.insertText(filler);
}

FindWindow *FindWindowOnVerse(bool large)
{
    PrepareVerse(large);
    Form1->PageControl1->SetActivePage(Form1->TabSheet2);
    Form1->OpenFind();
    FindWindow *find = Form1->FindTool();
    (void)QTest::qWaitForWindowExposed(find);
    return find;
}

// Each iteration: the query before the key is set untimed, then the key is timed until the
// list and the counter have been painted.
void Keystroke(benchmark::State &state, bool large, const QString &before, const QString &key)
{
    FindWindow *find = FindWindowOnVerse(large);
    PaintCounter list(find->List->viewport());
    PaintCounter counter(find->Counter);
    const QList<PaintCounter *> both{&list, &counter};
    for (auto _ : state) {
        find->Query->setText(QStringLiteral("找不到的字"));
        find->Query->setText(before);
        QCoreApplication::processEvents();
        const QList<int> counts = CountsOf(both);
        QElapsedTimer clock;
        clock.start();
        Key(find->Query, key);
        const bool painted = WaitForRepaint(both, counts);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        if (!painted || find->Query->text() != before + key || find->Hits()->Count() == 0) {
            state.SkipWithError("the keystroke did not repaint the list and the counter");
            break;
        }
    }
    state.SetLabel(std::to_string(find->Hits()->Count()) + " hits");
    find->close();
}

void PlainEdit(benchmark::State &state)
{
    QLineEdit edit;
    edit.resize(300, edit.sizeHint().height());
    edit.show();
    (void)QTest::qWaitForWindowExposed(&edit);
    PaintCounter counter(&edit);
    for (auto _ : state) {
        edit.setText(QStringLiteral("黄"));
        QCoreApplication::processEvents();
        const QList<int> counts = CountsOf({&counter});
        QElapsedTimer clock;
        clock.start();
        Key(&edit, QStringLiteral("芪"));
        const bool painted = WaitForRepaint({&counter}, counts);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        if (!painted) {
            state.SkipWithError("the line edit was not repainted");
            break;
        }
    }
}

void KeyFewCarried(benchmark::State &state) { Keystroke(state, false, QStringLiteral("黄"), QStringLiteral("芪")); }
void KeyFewLarge(benchmark::State &state) { Keystroke(state, true, QStringLiteral("黄"), QStringLiteral("芪")); }
void KeyManyLarge(benchmark::State &state) { Keystroke(state, true, QString(), QStringLiteral("　")); }
// A pinyin query: huang to huangq, the runs read huang and a syllable with the initial q.
void KeyPinyinCarried(benchmark::State &state) { Keystroke(state, false, QStringLiteral("huang"), QStringLiteral("q")); }

} // namespace

BENCHMARK(PlainEdit)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(KeyFewCarried)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(KeyFewLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(KeyPinyinCarried)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(KeyManyLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);

int main(int argc, char *argv[])
{
    return RunBenchmarksOnTheWindow(argc, argv);
}
