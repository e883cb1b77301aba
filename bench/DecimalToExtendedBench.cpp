// The cost of reading one odds text onto the extended grid with DecimalToExtended beside
// std::from_chars(long double): each text read 1024 times a pass; the counter per_text sets them
// side by side.
#include "core/fasttotal/DecimalToExtended.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <string_view>

namespace {

constexpr int Count = 1024;
constexpr std::string_view Texts[]
    = {"1.825", "2.50", "1234.5678e-3", "1.8250e0", "123456789012345678901234567890e-40"};

template <class Number, class Read>
void run(benchmark::State &state, Read read)
{
    const std::string_view text = Texts[state.range(0)];
    state.SetLabel(std::string(text));
    Number value{};
    for (auto _ : state) {
        for (int i = 0; i < Count; ++i) {
            // The text's address goes through an opaque register so that no reading is hoisted.
            const char *first = text.data();
            benchmark::DoNotOptimize(first);
            read(first, first + text.size(), value);
            benchmark::DoNotOptimize(value);
        }
    }
    state.counters["per_text"] = benchmark::Counter(
        static_cast<double>(Count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DecimalToExtended(benchmark::State &state)
{
    run<core::SoftExtended>(state, [](const char *first, const char *last, core::SoftExtended &value) {
        core::decimalToExtended(first, last, value);
    });
}

void BM_FromCharsLongDouble(benchmark::State &state)
{
    run<long double>(
        state, [](const char *first, const char *last, long double &value) { std::from_chars(first, last, value); });
}

BENCHMARK(BM_DecimalToExtended)->DenseRange(0, 4);
BENCHMARK(BM_FromCharsLongDouble)->DenseRange(0, 4);

} // namespace
