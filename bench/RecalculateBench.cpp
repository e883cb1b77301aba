// One full recalculation, as the window does it at every keystroke: enumerate, then total.
#include "BenchEvents.h"
#include "Combinations.h"
#include "Returns.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

// Peak resident memory of this process in KiB (VmHWM), or 0 where /proc is missing.
double peakResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6));
    return 0.0;
}

void BM_Recalculate(benchmark::State &state)
{
    const double n = static_cast<double>(state.range(0));
    const double k = static_cast<double>(state.range(1));
    const core::EventTable events = bench::variedEvents();
    core::CombinationTable table;
    double total = 0.0;
    for (auto _ : state) {
        core::BuildCombinations(table, k, n);
        total = core::TotalReturn(table, events, k, 20.0);
        benchmark::DoNotOptimize(total);
    }
    state.counters["bets"] = static_cast<double>(table.CombinationCount);
    state.counters["peak_MiB"] = peakResidentKiB() / 1024.0;
}
BENCHMARK(BM_Recalculate)->Args({24, 4})->Args({24, 8})->Args({24, 12})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
