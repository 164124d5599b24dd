// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// Opening the recitation window, as the first Ctrl+R does: the window made, its choices read
// from the verse pane, shown, until its first paint has been delivered. The baseline is a
// plain dialog with a label, a text field and a button, made and shown the same way.
#include "WindowBenchMain.h"
#include "RecitationWindow.h"
#include "Unit1.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

// Notes the first paint event that reaches a widget of one window.
class FirstPaint : public QObject
{
public:
    FirstPaint() { qApp->installEventFilter(this); }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (window && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == window)
            painted = true;
        return false;
    }
    QWidget *window = nullptr;
    bool painted = false;
};

// Each iteration: open() makes and shows a window, timed until its first paint; the window is
// then destroyed, untimed.
void TimeFirstFrame(benchmark::State &state, const std::function<QWidget *()> &open)
{
    for (auto _ : state) {
        FirstPaint paint;
        QElapsedTimer clock;
        clock.start();
        QWidget *window = open();
        paint.window = window;
        while (!paint.painted && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        const bool painted = paint.painted;
        window->hide();
        delete window;
        QCoreApplication::processEvents();
        if (!painted) {
            state.SkipWithError("the window was not painted");
            break;
        }
    }
}

void PlainDialog(benchmark::State &state)
{
    TimeFirstFrame(state, [] {
        auto *dialog = new QDialog(Form1);
        auto *rows = new QVBoxLayout(dialog);
        rows->addWidget(new QLabel(QStringLiteral("四君子汤"), dialog));
        rows->addWidget(new QPlainTextEdit(dialog));
        rows->addWidget(new QPushButton(QStringLiteral("检查"), dialog));
        dialog->show();
        return dialog;
    });
}

void OpenRecitation(benchmark::State &state)
{
    TimeFirstFrame(state, [] {
        auto *window = new RecitationWindow(Form1, Form1->Memo2);
        window->Open();
        return window;
    });
}

} // namespace

BENCHMARK(PlainDialog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(OpenRecitation)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char *argv[])
{
    return RunBenchmarksOnTheWindow(argc, argv);
}
