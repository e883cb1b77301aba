// The cost of one operation of SoftExtended beside the x87 unit's long double: 1024 independent
// sums, products or quotients of values like odds and stakes a pass; the counter per_operation sets
// them side by side.
#include "core/fasttotal/SoftExtended.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>

namespace {

// Operations per pass; the counter per_operation divides each pass's time by this count.
constexpr std::size_t Count = 1024;

// Operands from 1/16 to 16, both signs, with random significands.
std::array<double, Count> operands(std::uint64_t seed)
{
    // A fixed seed gives every run the same operands, and seeds 1 and 2 give a and b different
    // ones.
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> magnitude(-4.0, 4.0);
    std::array<double, Count> values{};
    // The low bit of one draw picks the sign; a separate draw gives the exponent, so -4 gives
    // 0.0625 and 4 gives 16.
    for (double &value : values)
        value = (random() & 1) != 0 ? -std::exp2(magnitude(random)) : std::exp2(magnitude(random));
    return values;
}

// Conversion happens once, before timing, so only the operation itself is measured.
template <class Number, class Convert>
std::array<Number, Count> converted(const std::array<double, Count> &values, Convert convert)
{
    std::array<Number, Count> numbers{};
    for (std::size_t i = 0; i < Count; ++i)
        numbers[i] = convert(values[i]);
    return numbers;
}

template <class Number, class Operation, class Convert>
void run(benchmark::State &state, Operation operation, Convert convert)
{
    // exp2 is always positive, so no divisor in b is zero.
    const std::array<Number, Count> a = converted<Number>(operands(1), convert);
    const std::array<Number, Count> b = converted<Number>(operands(2), convert);
    std::array<Number, Count> results{};
    for (auto _ : state) {
        for (std::size_t i = 0; i < Count; ++i)
            results[i] = operation(a[i], b[i]);
        // Using the stored results keeps the loop from being removed.
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    // A rate inverted gives seconds per operation: a pass's time divided by Count.
    state.counters["per_operation"] = benchmark::Counter(
        static_cast<double>(Count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Generic lambdas, so SoftExtended and long double run the same expression.
constexpr auto Add = [](auto x, auto y) { return x + y; };
constexpr auto Multiply = [](auto x, auto y) { return x * y; };
constexpr auto Divide = [](auto x, auto y) { return x / y; };
constexpr auto Soft = [](double value) { return core::SoftExtended::fromDouble(value); };
// Widening a double to long double is exact, so both types start from equal values.
constexpr auto Extended = [](double value) { return static_cast<long double>(value); };

void BM_SoftExtendedAdd(benchmark::State &state) { run<core::SoftExtended>(state, Add, Soft); }
void BM_SoftExtendedMultiply(benchmark::State &state) { run<core::SoftExtended>(state, Multiply, Soft); }
void BM_SoftExtendedDivide(benchmark::State &state) { run<core::SoftExtended>(state, Divide, Soft); }
void BM_X87Add(benchmark::State &state) { run<long double>(state, Add, Extended); }
void BM_X87Multiply(benchmark::State &state) { run<long double>(state, Multiply, Extended); }
void BM_X87Divide(benchmark::State &state) { run<long double>(state, Divide, Extended); }

// Registered in pairs, so each operation's two results appear next to each other.
BENCHMARK(BM_SoftExtendedAdd);
BENCHMARK(BM_X87Add);
BENCHMARK(BM_SoftExtendedMultiply);
BENCHMARK(BM_X87Multiply);
BENCHMARK(BM_SoftExtendedDivide);
BENCHMARK(BM_X87Divide);

} // namespace
