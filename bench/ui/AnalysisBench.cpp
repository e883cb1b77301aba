// The time from a key in the events-per-combination edit to fresh figures in the open analysis
// pane: the window's own recalculation, the analysis on the worker thread, and the pane's repaint.
#include "analysis/AnalysisPane.h"
#include "ui/NumberEdit.h"
#include "ui/uMain.h"

#include <QEventLoop>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

// Presses a key in the edit and returns once the pane shows the figures of the new input.
void keyToFigures(ui::TForm1 &form, analysis::AnalysisPane &pane, Qt::Key key)
{
    QEventLoop loop;
    QObject::connect(&pane, &analysis::AnalysisPane::figuresShown, &loop, &QEventLoop::quit);
    QTest::keyClick(form.vrntEdit(), key);
    loop.exec();
    pane.repaint();
}

// Steps k up from k - 1 at n = 24 with the Up key, with the analysis pane open.
void BM_KeystrokeToAnalysis(benchmark::State &state)
{
    const int k = static_cast<int>(state.range(0));
    ui::TForm1 form;
    form.show();
    form.strokEdit()->setValue(24);
    form.vrntEdit()->setValue(k - 1);
    form.openAnalysis(false);
    analysis::AnalysisPane *pane = form.analysisPane();
    QEventLoop first;
    QObject::connect(pane, &analysis::AnalysisPane::figuresShown, &first, &QEventLoop::quit);
    first.exec();
    form.vrntEdit()->setFocus();
    std::int32_t bets = 0;
    for (auto _ : state) {
        keyToFigures(form, *pane, Qt::Key_Up);
        state.PauseTiming();
        bets = pane->analysis()->bets;
        keyToFigures(form, *pane, Qt::Key_Down);
        state.ResumeTiming();
    }
    state.counters["bets"] = benchmark::Counter(static_cast<double>(bets));
}
BENCHMARK(BM_KeystrokeToAnalysis)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
