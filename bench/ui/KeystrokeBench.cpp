// The time from a key in the events-per-combination edit to the repainted window: the
// recalculation, the grid's new shape and the paint of its visible rows; the same for a key in the
// stake edit with every size of 24 events; and the grid's share alone.
#include "ui/Application.h"
#include "ui/CombinationsGrid.h"
#include "core/walk/Covers.h"
#include "ui/NumberEdit.h"
#include "bench/PeakMemory.h"
#include "ui/PullTableModel.h"
#include "ui/SizesButton.h"
#include "ui/WindowLayout.h"
#include "ui/uMain.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Steps k up from k - 1 at n = 24 with the Up key, and repaints the whole window.
void BM_KeystrokeRaisingK(benchmark::State &state)
{
    const int k = static_cast<int>(state.range(0));
    ui::TForm1 form;
    form.show();
    form.strokEdit()->setValue(24);
    form.vrntEdit()->setValue(k - 1);
    form.vrntEdit()->setFocus();
    form.repaint();
    std::int32_t bets = 0;
    for (auto _ : state) {
        QTest::keyClick(form.vrntEdit(), Qt::Key_Up);
        form.repaint();
        state.PauseTiming();
        bets = form.combinations().CombinationCount;
        QTest::keyClick(form.vrntEdit(), Qt::Key_Down);
        form.repaint();
        state.ResumeTiming();
    }
    state.counters["bets"] = benchmark::Counter(static_cast<double>(bets));
    state.counters["peak_MiB"] = bench::peakResidentMiB();
}
BENCHMARK(BM_KeystrokeRaisingK)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime();

// A keystroke into every size of 24 events (16,777,215 bets), from the key to the repainted
// window: Up in the number of events from 23 (argument 0) or in the stake (argument 1). The count
// and the grid follow at once; the total is made on a worker thread and is not waited for, as the
// window does not wait for it.
void BM_KeystrokeEverySize(benchmark::State &state)
{
    ui::TForm1 form;
    form.show();
    form.strokEdit()->setValue(24);
    emit form.sizesButtonWidget()->sizesChosen(24, core::sizesFrom(1, 24));
    ui::NumberEdit *edit = state.range(0) == 0 ? form.strokEdit() : form.summ();
    if (edit == form.strokEdit())
        form.strokEdit()->setValue(23);
    edit->setFocus();
    form.repaint();
    std::int32_t bets = 0;
    for (auto _ : state) {
        QTest::keyClick(edit, Qt::Key_Up);
        form.repaint();
        state.PauseTiming();
        bets = form.listedSystem().betCount();
        QTest::keyClick(edit, Qt::Key_Down);
        form.repaint();
        state.ResumeTiming();
    }
    state.counters["bets"] = benchmark::Counter(static_cast<double>(bets));
    state.counters["peak_MiB"] = bench::peakResidentMiB();
}
BENCHMARK(BM_KeystrokeEverySize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The combinations grid's part of the same keystroke, without the calculation: the view takes the
// shape of 24 events, 12 per bet, from that of 11 per bet, and repaints. Every cell shows the same
// short text, so the time is the view's own.
void BM_CombinationsGridReshape(benchmark::State &state)
{
    ui::PullTableModel model({[](ui::TGridCell) { return QStringLiteral("12"); }, {}, {}, {}, {}});
    ui::CombinationsGrid grid;
    grid.setModel(&model);
    grid.resize(ui::layout::GridV.size());
    grid.show();
    model.setShape(2496144, ui::combinationColumnCount(11));
    grid.repaint();
    for (auto _ : state) {
        model.setShape(2704156, ui::combinationColumnCount(12));
        grid.repaint();
        state.PauseTiming();
        model.setShape(2496144, ui::combinationColumnCount(11));
        grid.repaint();
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = bench::peakResidentMiB();
}
BENCHMARK(BM_CombinationsGridReshape)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
