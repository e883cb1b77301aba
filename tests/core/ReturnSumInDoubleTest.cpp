// The total's walk with its steps made in double against the same sum made on the x87 unit, bet by
// bet, to the bit: random systems of every shape the walk takes (one, two, three and more events
// per bet, with bankers or none), odds whose products land on the edges of binades and on exact
// midpoints, with the fused multiply-add and without (the x87 walk then); and its steps one by one,
// where a product's last extended bit seldom shows in a total.
#include "core/walk/CombinationWalk.h"
#include "core/walk/Combinations.h"
#include "core/fasttotal/ExtendedSteps.h"
#include "core/fasttotal/ReturnSumByTails.h"
#include "core/fasttotal/ReturnSumInDouble.h"
#include "core/returns/Returns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Every combination of k of the events 1 to n that are not lost and hold the bankers, in order:
// each product as productOfEvents makes it, each return and each addition on the x87 unit.
class X87Total {
public:
    X87Total(const core::EventTable &events, int n, std::uint32_t bankers, double perBet)
        : events_(events), bankers_(bankers), perBet_(perBet)
    {
        for (int event = 1; event <= n; ++event)
            if (events[static_cast<std::size_t>(event - 1)].Outcome != core::OutcomeCode::Lost)
                candidates_.push_back(static_cast<std::uint8_t>(event));
    }

    double of(int k)
    {
        total_ = 0.0;
        chosen_.clear();
        choose(0, k);
        return total_;
    }

private:
    void choose(std::size_t from, int left)
    {
        if (left == 0) {
            std::uint32_t held = 0;
            for (const std::uint8_t event : chosen_)
                held |= std::uint32_t{1} << (event - 1);
            if ((held & bankers_) != bankers_)
                return;
            const long double product
                = core::productOfEvents(events_, chosen_.data(), static_cast<int>(chosen_.size()));
            total_ = core::x87Add(total_, core::x87Multiply(static_cast<double>(product), perBet_));
            return;
        }
        for (std::size_t i = from; i < candidates_.size(); ++i) {
            chosen_.push_back(candidates_[i]);
            choose(i + 1, left - 1);
            chosen_.pop_back();
        }
    }

    const core::EventTable &events_;
    std::uint32_t bankers_;
    double perBet_;
    std::vector<std::uint8_t> candidates_;
    std::vector<std::uint8_t> chosen_;
    double total_ = 0.0;
};

// Odds of every kind the walk meets: everyday ones, powers of two and their halves (products on
// the edges of binades, and exact), one (a returned event's), large ones, a negative one, and one
// so large that the walk leaves its steps to the x87 unit.
long double oddsFrom(std::mt19937_64 &random)
{
    static const long double Listed[]
        = {1.0L, 2.0L, 4.0L, 0.5L, 1.25L, 1.5L, 3.0L, 1.05L, 1.42L, 7.77L, 999.99L, 12345.67L, -1.5L, 1.0e8L};
    if (random() % 2 == 0)
        return Listed[random() % std::size(Listed)];
    return static_cast<long double>(101 + random() % 9900) / 100.0L;
}

// n events with such odds, a few of them lost or returned.
core::EventTable eventsFrom(std::mt19937_64 &random, int n)
{
    core::EventTable events;
    core::setDefaults(events);
    for (int e = 0; e < n; ++e) {
        core::EventRecord &event = events[static_cast<std::size_t>(e)];
        core::setOdds(event, oddsFrom(random));
        const auto outcome = random() % 8;
        event.Outcome = outcome == 0 ? core::OutcomeCode::Lost
            : outcome == 1           ? core::OutcomeCode::Returned
                                     : core::OutcomeCode::Won;
    }
    return events;
}

TEST(ReturnSumInDouble, AddsEveryBetAsTheX87UnitDoes)
{
    std::mt19937_64 random(11);
    for (const bool fma : {true, false}) {
        core::useFmaWhereAvailable(fma);
        SCOPED_TRACE(core::multiplyUsesFma() ? "with a fused multiply-add" : "without a fused multiply-add");
        for (int system = 0; system < 300; ++system) {
            const int n = 3 + static_cast<int>(random() % 13);
            const core::EventTable events = eventsFrom(random, n);
            std::uint32_t bankers = 0;
            if (random() % 3 == 0)
                bankers |= std::uint32_t{1} << (random() % static_cast<std::uint64_t>(n));
            if (random() % 5 == 0)
                bankers |= std::uint32_t{1} << (random() % static_cast<std::uint64_t>(n));
            const double stake = static_cast<double>(1 + random() % 100000) / 100.0;
            const core::ScaledOdds odds = core::effectiveOddsOf(events);
            for (int k = std::popcount(bankers) > 0 ? std::popcount(bankers) : 1; k <= n; ++k) {
                const int b = std::popcount(bankers);
                const double perBet = core::stakePerBet(static_cast<std::int32_t>(core::binomial(n - b, k - b)), stake);
                X87Total reference(events, n, bankers, perBet);
                const double expected = reference.of(k);
                const std::optional<double> total
                    = core::sumOfReturns(core::returningShape(events, k, n, bankers), odds, perBet);
                ASSERT_TRUE(total.has_value());
                EXPECT_EQ(std::bit_cast<std::uint64_t>(*total), std::bit_cast<std::uint64_t>(expected))
                    << "system " << system << ", " << k << " of " << n << ", bankers " << bankers << ": " << *total
                    << " against " << expected;
            }
        }
    }
    core::useFmaWhereAvailable(true);
}

// The walk's product step on the x87 unit, as Returns.cpp makes it.
struct ExtendedStep {
    const core::ScaledOdds *odds;
    long double operator()(long double product, int event) const
    {
        return (product * static_cast<long double>((*odds)[static_cast<std::size_t>(event)])) / 10000.0L;
    }
};

// Products of every kind: those of a few random odds, any 64-bit significand, and those a few
// units from a power of two.
long double productFrom(std::mt19937_64 &random, const ExtendedStep &step)
{
    switch (random() % 3) {
    case 0: {
        long double product = 1.0L;
        for (auto count = random() % 12; count > 0; --count)
            product = step(product, 1 + static_cast<int>(random() % 24));
        return product;
    }
    case 1:
        return std::ldexp(static_cast<long double>(random() | (std::uint64_t{1} << 63)),
                          static_cast<int>(random() % 200) - 263);
    default: {
        const long double power = std::ldexp(1.0L, static_cast<int>(random() % 100) - 50);
        return power + static_cast<long double>(static_cast<int>(random() % 41) - 20) * power * 0x1p-63L;
    }
    }
}

// Effective odds × 10000 of events 1 to 24 from oddsFrom (below 2^39, as the step in double takes
// them), as doubles, their x87 step and the factors of their pairs.
struct RandomOdds {
    using Sum = core::indouble::ReturnSumInDouble<ExtendedStep>;
    core::ScaledOdds odds{};
    core::indouble::OddsAsDouble asDouble{};
    ExtendedStep step{&odds};
    core::indouble::LastFactors last{};

    explicit RandomOdds(std::mt19937_64 &random)
    {
        for (std::size_t e = 1; e < odds.size(); ++e) {
            odds[e] = static_cast<std::int64_t>(std::llround(oddsFrom(random) * 10000.0L));
            if (odds[e] > (std::int64_t{1} << 38))
                odds[e] = 12345;
            asDouble[e] = static_cast<double>(odds[e]);
        }
        last = Sum::lastFactorsOf(asDouble);
    }
    RandomOdds(const RandomOdds &) = delete;
    RandomOdds &operator=(const RandomOdds &) = delete;
};

bool sameBits(long double a, long double b) { return a == b && std::signbit(a) == std::signbit(b); }

TEST(ReturnSumInDouble, StepsAsTheX87UnitDoes)
{
    using Sum = core::indouble::ReturnSumInDouble<ExtendedStep>;
    std::mt19937_64 random(3);
    for (int round = 0; round < 40; ++round) {
        const RandomOdds drawn(random);
        const core::ScaledOdds &odds = drawn.odds;
        const ExtendedStep &step = drawn.step;
        const std::stop_token stop;
        const double perBet = static_cast<double>(1 + random() % 100000) / 7.0;
        for (int sample = 0; sample < 2000; ++sample) {
            const long double product = productFrom(random, step);
            const int first = 1 + static_cast<int>(random() % 23);
            const int second = first + 1 + static_cast<int>(random() % static_cast<std::uint64_t>(24 - first));
            const typename Sum::State state = Sum::stateOf(product);
            ASSERT_PRED2(sameBits, Sum::productOf(state), product);

            const auto sumFromZero = [&] {
                return Sum{step, &drawn.asDouble, &drawn.last, &stop,
                           core::indouble::ReturnTotalInBlocks(perBet, 0.0, false)};
            };
            Sum sum = sumFromZero();
            ASSERT_PRED2(sameBits, Sum::productOf(sum.extend(state, 0, first)), step(product, first))
                << static_cast<double>(product) << " × " << odds[static_cast<std::size_t>(first)];
            // From +0 the total is the bet's return.
            sum.leafAfter(state, 0, first);
            ASSERT_EQ(sum.running.total(), core::x87Multiply(static_cast<double>(step(product, first)), perBet));
            sum = sumFromZero();
            sum.leafAfterPair(state, 0, first, second);
            ASSERT_EQ(sum.running.total(),
                      core::x87Multiply(static_cast<double>(step(step(product, first), second)), perBet));
        }
    }
}

// The last four to six steps made at once from a table of their factors: the bet's product rounds
// as the x87 unit's eight to twelve roundings do, also for products a few units of 2^-62 from half
// a double unit, where those roundings and the exact product part (the threshold the walk's
// margin must cover).
TEST(ReturnSumInDouble, FinishesFourToSixStepsAsTheX87UnitDoes)
{
    using Sum = core::indouble::ReturnSumInDouble<ExtendedStep>;
    const core::WalkShape shape(5, 24);
    std::mt19937_64 random(5);
    for (const int width : {4, 5, 6}) {
        int apart = 0; // probes whose roundings round otherwise than the exact product
        for (int round = 0; round < 40; ++round) {
            const RandomOdds drawn(random);
            const core::ScaledOdds &odds = drawn.odds;
            const ExtendedStep &step = drawn.step;
            const core::indouble::LastEvents last = core::indouble::lastEventsOf(shape, drawn.asDouble, width);
            ASSERT_EQ(last.count(), core::binomial(24, width));
            const std::stop_token stop;
            for (int sample = 0; sample < 4000; ++sample) {
                const std::size_t index = random() % last.count();
                const auto events = last.events[index];
                const auto steps = [&](long double product) {
                    for (int i = 0; i < width; ++i)
                        product = step(product, events[static_cast<std::size_t>(i)]);
                    return product;
                };
                long double product = productFrom(random, step);
                if (sample % 2 == 0) {
                    // A product whose exact product with the tail lies within 2 · width · 2^-62 of
                    // half a unit.
                    long double factor = 1.0L;
                    for (int i = 0; i < width; ++i)
                        factor *= static_cast<long double>(odds[events[static_cast<std::size_t>(i)]]) / 1e4L;
                    const double near = static_cast<double>(product * factor);
                    const long double half = static_cast<long double>(near)
                        + std::ldexp(0.5L, std::ilogb(near) - 52)
                            * (1.0L
                               + static_cast<long double>(static_cast<int>(random() % (64u * width + 1)) - 32 * width)
                                   * 0x1p-15L);
                    product = half / factor;
                    const long double exact = product * factor; // within a few 2^-64 of the product times the factor
                    apart += static_cast<double>(exact) != static_cast<double>(steps(product));
                }
                const double perBet = static_cast<double>(1 + random() % 100000) / 7.0;
                Sum sum{step, &drawn.asDouble, &drawn.last, &stop,
                        core::indouble::ReturnTotalInBlocks(perBet, 0.0, false)};
                sum.leafAfterTail(Sum::stateOf(product), last, index);
                ASSERT_EQ(sum.running.total(), core::x87Multiply(static_cast<double>(steps(product)), perBet))
                    << width << " steps from " << static_cast<double>(product);
            }
        }
        // The probes reach the cases the margin is for.
        EXPECT_GT(apart, 1000) << width << " steps: " << apart;
    }
}

// A system's odds in every form the walk in double takes them: scaled, as doubles, its x87 step
// and the factors of its pairs.
struct WalkedOdds {
    using Sum = core::indouble::ReturnSumInDouble<ExtendedStep>;
    core::ScaledOdds odds;
    core::indouble::OddsAsDouble asDouble{};
    ExtendedStep step{&odds};
    core::indouble::LastFactors last{};

    explicit WalkedOdds(const core::EventTable &events) : odds(core::effectiveOddsOf(events))
    {
        for (std::size_t e = 1; e < odds.size(); ++e)
            asDouble[e] = static_cast<double>(odds[e]);
        last = Sum::lastFactorsOf(asDouble);
    }
    WalkedOdds(const WalkedOdds &) = delete;
    WalkedOdds &operator=(const WalkedOdds &) = delete;
};

// Whole walks that take their last four to six positions at once, against the x87 unit's sum.
TEST(ReturnSumInDouble, WalksTheLastPositionsAtOnceAsTheX87UnitDoes)
{
    // That walk is made with the wider vectors and the fused multiply-add.
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma"))
        GTEST_SKIP() << "the processor has no AVX2 and FMA";
    using Sum = core::indouble::ReturnSumInDouble<ExtendedStep>;
    std::mt19937_64 random(17);
    int walked = 0;
    for (int system = 0; system < 60; ++system) {
        const int n = 4 + static_cast<int>(random() % 11);
        const core::EventTable events = eventsFrom(random, n);
        const WalkedOdds forms(events);
        const std::stop_token stop;
        for (int k = 4; k <= n; ++k) {
            const core::WalkShape shape = core::returningShape(events, k, n, 0);
            if (!core::indouble::fitsInDouble(forms.asDouble, (std::uint32_t{1} << n) - 1u, k, 1.0))
                continue;
            const double perBet = static_cast<double>(1 + random() % 100000) / 7.0;
            const bool nonNegative
                = core::indouble::returnsNonNegative(forms.asDouble, (std::uint32_t{1} << n) - 1u, perBet);
            X87Total reference(events, n, 0, perBet);
            const double expected = reference.of(k);
            for (const int width : {4, 5, 6}) {
                if (k < width)
                    continue;
                const core::indouble::LastEvents lastEvents
                    = core::indouble::lastEventsOf(shape, forms.asDouble, width);
                core::indouble::ReturnSumInDoubleByTails<ExtendedStep> byTails{
                    Sum{forms.step, &forms.asDouble, &forms.last, &stop,
                        core::indouble::ReturnTotalInBlocks(perBet, 0.0, nonNegative)},
                    &lastEvents};
                ASSERT_TRUE(core::walkCombinations(shape, Sum::stateOf(1.0L), byTails));
                ++walked;
                const double total = byTails.running.total();
                EXPECT_EQ(std::bit_cast<std::uint64_t>(total), std::bit_cast<std::uint64_t>(expected))
                    << "system " << system << ", " << k << " of " << n << " by " << width << ": " << total
                    << " against " << expected;
            }
        }
    }
    EXPECT_GT(walked, 50) << walked;

    // Systems long enough for the total to take that walk (with the fused multiply-add), one after
    // another as a window recalculates them: the same odds again, one odd changed, an event lost,
    // by tails of six (11 of 22), five (8 of 20) and four (7 of 20), so that the table of tails
    // kept from the walk before is used only where it holds.
    core::EventTable events;
    core::setDefaults(events);
    for (int e = 0; e < 22; ++e)
        core::setOdds(events[static_cast<std::size_t>(e)], oddsFrom(random) == 1.0e8L ? 1.5L : oddsFrom(random));
    const auto expectTheX87Total = [&](int n, int k, const std::string &about) {
        const double perBet = core::stakePerBet(static_cast<std::int32_t>(core::binomial(n, k)), 20.0);
        const std::optional<double> total
            = core::sumOfReturns(core::returningShape(events, k, n, 0), core::effectiveOddsOf(events), perBet);
        X87Total reference(events, n, 0, perBet);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(total.value()), std::bit_cast<std::uint64_t>(reference.of(k)))
            << k << " of " << n << ", " << about;
    };
    for (const auto &[n, k] : {std::pair{22, 11}, {20, 8}, {20, 7}}) {
        expectTheX87Total(n, k, "the first walk");
        expectTheX87Total(n, k, "the same odds again");
        core::setOdds(events[7], 3.33L);
        expectTheX87Total(n, k, "one odd changed");
        events[2].Outcome = core::OutcomeCode::Lost;
        expectTheX87Total(n, k, "an event lost");
        events[2].Outcome = core::OutcomeCode::Won;
    }
}

} // namespace

namespace {

// Up to `most` bankers (at least one) at random among events 1 to n.
std::uint32_t bankersFrom(std::mt19937_64 &random, int n, int most)
{
    std::uint32_t bankers = 0;
    const int count = 1 + static_cast<int>(random() % static_cast<std::uint64_t>(most));
    while (std::popcount(bankers) < count)
        bankers |= std::uint32_t{1} << (random() % static_cast<std::uint64_t>(n));
    return bankers;
}

// The events of a tail and the fixed events of `fixed` among them, ascending: the order the x87
// walk steps through them.
std::vector<int> stepsInOrder(const std::array<std::uint8_t, core::indouble::MaxTailWidth> &tail, int width,
                              std::uint32_t fixed)
{
    std::vector<int> events(tail.begin(), tail.begin() + width);
    for (; fixed != 0; fixed &= fixed - 1u)
        events.push_back(std::countr_zero(fixed) + 1);
    std::sort(events.begin(), events.end());
    return events;
}

} // namespace

// A tail's last steps made at once where the bankers fall among, before or after its events: the
// bet's product rounds as the x87 unit's roundings do, the bankers stepped where their numbers
// fall, also for products a few units of 2^-62 from half a double unit (up to eighteen roundings).
TEST(ReturnSumInDouble, FinishesTailsWithBankersAsTheX87UnitDoes)
{
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma"))
        GTEST_SKIP() << "the processor has no AVX2 and FMA";
    using Sum = core::indouble::ReturnSumInDouble<ExtendedStep>;
    std::mt19937_64 random(23);
    std::array<std::uint8_t, 24> everyEvent{};
    for (int e = 0; e < 24; ++e)
        everyEvent[static_cast<std::size_t>(e)] = static_cast<std::uint8_t>(e + 1);
    int apart = 0;
    int probes = 0;
    for (int round = 0; round < 300; ++round) {
        const RandomOdds drawn(random);
        const ExtendedStep &step = drawn.step;
        const int width = 4 + static_cast<int>(random() % 3);
        // The tail is the last `width` candidates; the bankers anywhere among events 1 to 24.
        const std::uint32_t bankers = bankersFrom(random, 24, 3);
        const int b = std::popcount(bankers);
        const core::WalkShape shape(width + b, everyEvent.data(), 24, bankers);
        std::vector<core::indouble::LastEvents> tables;
        core::indouble::makeTailTables(shape, drawn.asDouble, width, tables);
        ASSERT_EQ(tables.size(), static_cast<std::size_t>(b + 1));
        const int start = shape.candidateCount() - width;
        const std::size_t tail = tables.front().count() - 1;
        const std::stop_token stop;
        for (int sample = 0; sample < 200; ++sample) {
            // The last j bankers follow the prefix.
            const int j = static_cast<int>(random() % static_cast<std::uint64_t>(b + 1));
            std::uint32_t after = 0;
            for (int i = 0; i < j; ++i)
                after |= std::uint32_t{1} << (31 - std::countl_zero(bankers & ~after));
            const std::vector<int> events = stepsInOrder(tables.front().events[tail], width, after);
            const auto steps = [&](long double product) {
                for (const int event : events)
                    product = step(product, event);
                return product;
            };
            long double product = productFrom(random, step);
            const int count = static_cast<int>(events.size());
            if (sample % 2 == 0) {
                long double factor = 1.0L;
                for (const int event : events)
                    factor *= static_cast<long double>(drawn.odds[static_cast<std::size_t>(event)]) / 1e4L;
                const double near = static_cast<double>(product * factor);
                const long double half = static_cast<long double>(near)
                    + std::ldexp(0.5L, std::ilogb(near) - 52)
                        * (1.0L
                           + static_cast<long double>(static_cast<int>(random() % (64u * count + 1)) - 32 * count)
                               * 0x1p-15L);
                product = half / factor;
                apart += static_cast<double>(product * factor) != static_cast<double>(steps(product));
                ++probes;
            }
            const double perBet = static_cast<double>(1 + random() % 100000) / 7.0;
            core::indouble::ReturnSumInDoubleByTails<ExtendedStep> byTails{
                Sum{step, &drawn.asDouble, &drawn.last, &stop, core::indouble::ReturnTotalInBlocks(perBet, 0.0, false)},
                tables.data()};
            byTails.leavesAfterTailsHolding(Sum::stateOf(product), 0, start, after);
            ASSERT_EQ(byTails.running.total(), core::x87Multiply(static_cast<double>(steps(product)), perBet))
                << count << " steps (" << j << " bankers) from " << static_cast<double>(product);
        }
    }
    // The probes reach the cases the margin is for.
    EXPECT_GT(apart, probes / 20) << apart << " of " << probes;
}

// Whole walks with one to three bankers at random places that take their last four to six
// positions at once, against the x87 unit's sum; and the same systems through the total's walk,
// with the fused multiply-add and without.
TEST(ReturnSumInDouble, WalksTheLastPositionsAtOnceWithBankersAsTheX87UnitDoes)
{
    using Sum = core::indouble::ReturnSumInDouble<ExtendedStep>;
    const bool vectors = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    std::mt19937_64 random(29);
    int walked = 0;
    for (int system = 0; system < 240; ++system) {
        const int n = 8 + static_cast<int>(random() % 9);
        const core::EventTable events = eventsFrom(random, n);
        const std::uint32_t bankers = bankersFrom(random, n, 3);
        const int b = std::popcount(bankers);
        const WalkedOdds forms(events);
        const std::stop_token stop;
        const int k = b + 4 + static_cast<int>(random() % static_cast<std::uint64_t>(n - b - 3));
        const core::WalkShape shape = core::returningShape(events, k, n, bankers);
        const double perBet = static_cast<double>(1 + random() % 100000) / 7.0;
        X87Total reference(events, n, bankers, perBet);
        const double expected = reference.of(k);
        for (const bool fma : {true, false}) {
            core::useFmaWhereAvailable(fma);
            const std::optional<double> total = core::sumOfReturns(shape, forms.odds, perBet);
            ASSERT_TRUE(total.has_value());
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*total), std::bit_cast<std::uint64_t>(expected))
                << "system " << system << ", " << k << " of " << n << ", bankers " << bankers
                << (fma ? "" : ", without a fused multiply-add");
        }
        core::useFmaWhereAvailable(true);
        if (!vectors || !core::indouble::fitsInDouble(forms.asDouble, (std::uint32_t{1} << n) - 1u, k, perBet))
            continue;
        const bool nonNegative
            = core::indouble::returnsNonNegative(forms.asDouble, (std::uint32_t{1} << n) - 1u, perBet);
        for (const int width : {4, 5, 6}) {
            if (shape.chosenWidth() < width || shape.chosenWidth() > shape.candidateCount())
                continue;
            std::vector<core::indouble::LastEvents> tables;
            core::indouble::makeTailTables(shape, forms.asDouble, width, tables);
            core::indouble::ReturnSumInDoubleByTails<ExtendedStep> byTails{
                Sum{forms.step, &forms.asDouble, &forms.last, &stop,
                    core::indouble::ReturnTotalInBlocks(perBet, 0.0, nonNegative)},
                tables.data()};
            ASSERT_TRUE(core::walkCombinations(shape, Sum::stateOf(1.0L), byTails));
            ++walked;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(byTails.running.total()), std::bit_cast<std::uint64_t>(expected))
                << "system " << system << ", " << k << " of " << n << ", bankers " << bankers << " by " << width;
        }
    }
    EXPECT_GT(walked, 60) << walked;

    // Systems long enough for the total to take that walk itself, with bankers before, among and
    // after the others, one after another as a window recalculates them.
    core::EventTable events;
    core::setDefaults(events);
    for (int e = 0; e < 20; ++e)
        core::setOdds(events[static_cast<std::size_t>(e)], oddsFrom(random) == 1.0e8L ? 1.5L : oddsFrom(random));
    for (const std::uint32_t bankers : {0b1u, 0b100000001000u, 0b10000000000000000010u, 0b10000100000010000u}) {
        const int b = std::popcount(bankers);
        const int k = 8 + b;
        const double perBet = core::stakePerBet(static_cast<std::int32_t>(core::binomial(20 - b, 8)), 20.0);
        X87Total reference(events, 20, bankers, perBet);
        const double expected = reference.of(k);
        for (const char *about : {"the first walk", "the same odds again"}) {
            const std::optional<double> total = core::sumOfReturns(core::returningShape(events, k, 20, bankers),
                                                                   core::effectiveOddsOf(events), perBet);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(total.value()), std::bit_cast<std::uint64_t>(expected))
                << k << " of 20, bankers " << bankers << ", " << about;
        }
    }
}
