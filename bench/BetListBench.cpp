// Writing the full-scale bet list (24 events, 12 per bet: 2,704,156 rows) as CSV, streamed.
#include "bench/BenchEvents.h"
#include "core/output/BetListCsv.h"
#include "bench/PeakMemory.h"
#include "slips/BetListExport.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

void BM_ExportFullScale(benchmark::State &state)
{
    const core::Ticket system{24, 12, 20.0, bench::variedEvents()};
    // /dev/null through a stream, as a file would be written; the bytes are counted on the way.
    std::ofstream devNull("/dev/null", std::ios::binary);
    std::int64_t bytes = 0;
    std::int64_t rows = 0;
    for (auto _ : state) {
        core::writeBetListCsv(
            system,
            [&](std::string_view text) {
                bytes += static_cast<std::int64_t>(text.size());
                devNull.write(text.data(), static_cast<std::streamsize>(text.size()));
            },
            {}, [&](std::int64_t written, std::int64_t) { rows = written; });
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * rows);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["MB_per_list"] = static_cast<double>(bytes) / static_cast<double>(state.iterations()) / 1e6;
    state.counters["peak_MiB"] = bench::peakResidentMiB();
}
BENCHMARK(BM_ExportFullScale)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same list written whole to a file in a temporary folder, through the export the program uses:
// a temporary file beside the target, flushed to the disk and then renamed into its place.
void BM_ExportToFile(benchmark::State &state)
{
    const core::Ticket system{24, 12, 20.0, bench::variedEvents()};
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("list.csv"));
    std::int64_t rows = 0;
    for (auto _ : state)
        slips::exportBetList(path, system, {}, [&](std::int64_t written, std::int64_t) { rows = written; });
    struct stat written { };
    stat(path.toLocal8Bit().constData(), &written);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * rows);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["MB_per_list"] = static_cast<double>(written.st_size) / 1e6;
    state.counters["peak_MiB"] = bench::peakResidentMiB();
}
// Timed by the clock on the wall: the flush to the disk waits without using the processor.
BENCHMARK(BM_ExportToFile)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
