// Fuzzes the enumeration and the returns: the table holds every combination that holds the
// bankers once, in order; the total agrees to the bit with the bet returns summed row by row, or
// fails the same way, and so does the walk in double by tails of four to six, bankers or none, on
// every system it may take; a system whose events are all returned gives back its stake.
//
// Input, in order: 24 events (see readEvent), then up to four systems of k, n, stake and bankers
// (see readEditValue, readStake, readBankers), enumerated one after the other into the same table,
// so a smaller system is checked over the leftovers of a larger one.
#include "core/walk/Combinations.h"
#include "core/numbers/EditValue.h"
#include "core/events/EventTable.h"
#include "core/numbers/Failure.h"
#include "fuzz/FuzzSupport.h"
#include "core/fasttotal/ReturnSumByTails.h"
#include "core/returns/Returns.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

namespace {

// Above this many combinations a system is skipped, to keep each run short (C(16, 8) = 12870).
constexpr std::int64_t MostCombinations = 13000;

// Odds as stored: whole hundredths, mostly everyday odds, sometimes zero, negative, near the top
// of the fixed-point range (which is how a product leaves the double range) or an exact fraction.
core::EventRecord readEvent(fuzz::ByteReader &input)
{
    core::EventRecord event;
    const std::uint8_t kind = input.byte();
    const auto amount = input.integral<std::uint32_t>();
    switch (kind % 8) {
    case 0:
        event.Odds = 0;
        break;
    case 1:
        event.Odds = -static_cast<std::int64_t>(amount % 100000) * 100;
        break;
    case 2:
        event.Odds = static_cast<std::int64_t>(amount % 92233720) * 100000000000; // odds up to about 9.2e14
        break;
    case 3:
        fuzz::readExactOdds(input, event);
        break;
    default:
        event.Odds = static_cast<std::int64_t>(amount % 100000) * 100; // 0.00 to 999.99
        break;
    }
    event.Outcome = fuzz::readOutcome(input);
    return event;
}

// An edit's value for k or n: empty, a whole number, a half (ties go to even) or a fraction.
core::EditValue readEditValue(fuzz::ByteReader &input)
{
    const std::uint8_t kind = input.byte();
    const int whole = input.inRange(-2, 26);
    switch (kind % 8) {
    case 0:
        return std::nullopt;
    case 1:
        return whole + 0.5;
    case 2:
        return whole + input.inRange(0, 99) / 100.0;
    default:
        return static_cast<double>(whole);
    }
}

// A stake: empty, cents as the edit allows them, zero, negative, huge, or not a number at all.
core::EditValue readStake(fuzz::ByteReader &input)
{
    const std::uint8_t kind = input.byte();
    const auto cents = input.integral<std::uint64_t>();
    switch (kind % 10) {
    case 0:
        return std::nullopt;
    case 1:
        return 0.0;
    case 2:
        return -static_cast<double>(cents % 100000000000) / 100.0;
    case 3:
        return std::ldexp(1.0 + static_cast<double>(cents % 1024) / 1024.0, 1000 + static_cast<int>(cents % 24));
    case 4:
        return std::numeric_limits<double>::quiet_NaN();
    case 5:
        return (cents & 1) != 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    default:
        return static_cast<double>(cents % 100000000000 + 1) / 100.0; // 0.01 to 1e9
    }
}

// Bankers: none half the time, else any marks over events 1 to 24 (hidden ones included).
core::Bankers readBankers(fuzz::ByteReader &input)
{
    core::Bankers bankers;
    const std::uint8_t kind = input.byte();
    const auto marks = input.integral<std::uint32_t>();
    if (kind % 2 == 0)
        return bankers;
    for (int event = 1; event <= core::MaxEvents; ++event)
        bankers.mark(event, (marks & (std::uint32_t{1} << (event - 1))) != 0);
    return bankers;
}

// Whole number, halves to even: how an edit's value is read as k or n.
std::optional<int> wholeValue(const core::EditValue &value)
{
    if (!value)
        return std::nullopt;
    const double below = std::floor(*value);
    const double rest = *value - below;
    double whole = below;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0))
        whole = below + 1.0;
    return static_cast<int>(whole);
}

// C(n, k) from Pascal's triangle, to check core::binomial against.
std::int64_t pascal(int n, int k)
{
    static const auto triangle = [] {
        std::array<std::array<std::int64_t, core::MaxEvents + 1>, core::MaxEvents + 1> rows{};
        for (int i = 0; i <= core::MaxEvents; ++i) {
            rows[static_cast<std::size_t>(i)][0] = 1;
            for (int j = 1; j <= i; ++j)
                rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]
                    = rows[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)]
                    + (j < i ? rows[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j)] : 0);
        }
        return rows;
    }();
    if (k < 0 || k > n || n < 0 || n > core::MaxEvents)
        return 0;
    return triangle[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
}

std::string describe(const core::EditValue &value) { return value ? fuzz::describe(*value) : std::string("no value"); }

// A total, or the failure it ended in: which failure and its text.
struct Outcome {
    std::optional<double> total;
    std::string failure;

    static Outcome of(const std::exception &error)
    {
        return {std::nullopt, std::string(typeid(error).name()) + ": " + error.what()};
    }

    bool operator==(const Outcome &other) const
    {
        if (total && other.total)
            return std::memcmp(&*total, &*other.total, sizeof(double)) == 0; // to the bit, sign of zero included
        return !total && !other.total && failure == other.failure;
    }

    std::string text() const { return total ? fuzz::describe(*total) : failure; }
};

// The total as the bet returns summed in row order, each sum rounded from extended to double.
Outcome summedReturns(const core::CombinationTable &table, const core::EventTable &events, core::EditValue k,
                      core::EditValue stake)
{
    try {
        double sum = 0.0;
        for (std::int32_t r = 0; r < table.CombinationCount; ++r)
            sum = static_cast<double>(static_cast<long double>(sum)
                                      + static_cast<long double>(core::betReturn(table, events, r, k, stake)));
        if (!std::isfinite(sum))
            return Outcome::of(core::FloatingPointError::overflow()); // the sum itself left the double range
        return {sum, {}};
    } catch (const core::Failure &error) {
        return Outcome::of(error);
    }
}

Outcome totalReturn(const core::CombinationTable &table, const core::EventTable &events, core::EditValue k,
                    core::EditValue stake)
{
    try {
        return {core::TotalReturn(table, events, k, stake), {}};
    } catch (const core::Failure &error) {
        return Outcome::of(error);
    }
}

// The product of combination r as its members and their effective odds give it, step by step.
long double productOfMembers(const core::CombinationTable &table, const core::EventTable &events, std::int32_t r)
{
    long double product = 1.0L;
    for (int j = 1; j <= table.width(); ++j)
        product = (product * core::EffectiveOdds(events[table.entry(j, r) - 1u])) / 10000.0L;
    return product;
}

// The walk's product step on the x87 unit, as the total's walk makes it.
struct ExtendedStep {
    const core::ScaledOdds *odds;
    long double operator()(long double product, int event) const
    {
        return (product * static_cast<long double>((*odds)[static_cast<std::size_t>(event)])) / 10000.0L;
    }
};

// The walk in double that takes its last four, five and six positions at once, bankers or none,
// on every system whose steps it may take (the total's walk takes it only on long ones), against
// the sum of the bet returns.
void checkWalksByTails(const core::EventTable &events, int k, int n, const core::Bankers &bankers, double perBet,
                       double summed, const std::string &about)
{
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma"))
        return;
    const core::WalkOdds walkOdds = core::walkOddsOf(events, n);
    const auto *const odds = std::get_if<core::ScaledOdds>(&walkOdds);
    if (odds == nullptr)
        return;
    using Sum = core::indouble::ReturnSumInDouble<ExtendedStep>;
    const core::WalkShape shape = core::returningShape(events, k, n, bankers.among(n));
    core::indouble::OddsAsDouble asDouble{};
    for (std::size_t e = 0; e < odds->size(); ++e)
        asDouble[e] = static_cast<double>((*odds)[e]);
    std::uint32_t walked = shape.fixedEvents();
    for (int i = 0; i < shape.candidateCount(); ++i)
        walked |= std::uint32_t{1} << (shape.candidate(i) - 1);
    if (!core::indouble::fitsInDouble(asDouble, walked, shape.width(), perBet))
        return;
    const core::indouble::LastFactors last = Sum::lastFactorsOf(asDouble);
    const bool nonNegative = core::indouble::returnsNonNegative(asDouble, walked, perBet);
    const std::stop_token stop;
    for (const int width : {4, 5, 6}) {
        if (shape.chosenWidth() < width || shape.chosenWidth() > shape.candidateCount())
            continue;
        std::vector<core::indouble::LastEvents> tables;
        core::indouble::makeTailTables(shape, asDouble, width, tables);
        core::indouble::ReturnSumInDoubleByTails<ExtendedStep> byTails{
            Sum{ExtendedStep{odds}, &asDouble, &last, &stop,
                core::indouble::ReturnTotalInBlocks(perBet, 0.0, nonNegative)},
            tables.data()};
        core::walkCombinations(shape, Sum::stateOf(1.0L), byTails);
        const double total = byTails.running.total();
        FUZZ_CHECK(std::memcmp(&total, &summed, sizeof(double)) == 0,
                   "the walk by tails of " + std::to_string(width) + " is the sum of the bet returns: " + about
                       + ", walked " + fuzz::describe(total) + ", summed " + fuzz::describe(summed));
    }
}

void checkSystem(core::CombinationTable &table, const core::EventTable &events, core::EditValue kValue,
                 core::EditValue nValue, core::EditValue stake, const core::Bankers &bankers)
{
    std::string about
        = "k " + describe(kValue) + ", n " + describe(nValue) + ", stake " + describe(stake) + ", bankers";
    for (const int event : bankers.eventsAmong(core::MaxEvents))
        about += " " + std::to_string(event);
    const std::optional<int> k = wholeValue(kValue);
    const std::optional<int> n = wholeValue(nValue);

    if (k && n && *n <= core::MaxEvents) {
        FUZZ_CHECK(core::binomial(*n, *k) == pascal(*n, *k), "binomial agrees with Pascal's triangle: " + about);
        if (pascal(*n, *k) > MostCombinations)
            return;
    }
    try {
        core::BuildCombinations(table, kValue, nValue, bankers);
        FUZZ_CHECK(!(k && n && *n > core::MaxEvents), "more than 24 events must be refused: " + about);
    } catch (const std::out_of_range &) {
        FUZZ_CHECK(k && n && *n > core::MaxEvents, "only more than 24 events are refused: " + about);
        FUZZ_CHECK(table.CombinationCount == 0, "a refused system leaves no combinations: " + about);
        return;
    }

    const std::int32_t count = table.CombinationCount;
    // No combination of fewer than one event: C(n, 0) = 1, but such a system has no bets. The b
    // bankers among events 1 to n take b places in every bet.
    const int b = n ? bankers.countAmong(*n) : 0;
    const std::int64_t expected = k && n && *k >= 1 ? pascal(*n - b, *k - b) : 0;
    FUZZ_CHECK(count == expected,
               about + ": " + std::to_string(count) + " combinations, not " + std::to_string(expected));
    if (count > 0)
        FUZZ_CHECK(table.width() == *k, about + ": rows of " + std::to_string(table.width()) + " events");

    for (std::int32_t r = 0; r < count; ++r) {
        const std::uint8_t *row = table.row(r);
        const std::string at = about + ", row " + std::to_string(r);
        FUZZ_CHECK(row[0] >= 1 && row[*k - 1] <= *n, "event numbers run from 1 to n: " + at);
        for (int j = 1; j < *k; ++j)
            FUZZ_CHECK(row[j - 1] < row[j], "every row is strictly ascending: " + at);
        for (const int banker : bankers.eventsAmong(*n))
            FUZZ_CHECK(std::find(row, row + *k, banker) != row + *k, "every row holds every banker: " + at);
        if (r > 0) {
            const std::uint8_t *previous = table.row(r - 1);
            FUZZ_CHECK(std::lexicographical_compare(previous, previous + *k, row, row + *k),
                       "rows follow in strictly increasing order: " + at);
        }
        const long double product = core::CombinationProduct(table, events, r, kValue);
        const long double stepwise = productOfMembers(table, events, r);
        FUZZ_CHECK(fuzz::sameValue(product, stepwise),
                   "the product multiplies, then divides, event by event: " + at + ", " + fuzz::describe(product)
                       + " against " + fuzz::describe(stepwise));
    }

    const Outcome total = totalReturn(table, events, kValue, stake);
    const Outcome summed = summedReturns(table, events, kValue, stake);
    FUZZ_CHECK(total == summed,
               "the total is the sum of the bet returns: " + about + ", total " + total.text() + ", summed "
                   + summed.text());

    if (summed.total && std::isfinite(*summed.total) && count > 0)
        checkWalksByTails(events, *k, *n, bankers, core::stakePerBet(table, stake), *summed.total, about);

    // With every event returned each product is exactly 1 and every bet returns its share of the stake.
    if (count == 0 || !stake || !std::isfinite(*stake) || std::fabs(*stake) > 1e300)
        return;
    core::EventTable returned = events;
    for (core::EventRecord &event : returned)
        event.Outcome = core::OutcomeCode::Returned;
    for (std::int32_t r = 0; r < count; ++r)
        FUZZ_CHECK(core::CombinationProduct(table, returned, r, kValue) == 1.0L,
                   "a combination of returned events has product 1: " + about + ", row " + std::to_string(r));
    const double all = core::TotalReturn(table, returned, kValue, stake);
    const double slack = static_cast<double>(count) * std::fabs(*stake) * DBL_EPSILON;
    FUZZ_CHECK(std::fabs(all - *stake) <= slack,
               "all returned gives back the stake: " + about + ", total " + fuzz::describe(all));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::ByteReader input(data, size);
    core::EventTable events;
    for (core::EventRecord &event : events)
        event = readEvent(input);

    core::CombinationTable table;
    for (int system = 0; system < 4 && !input.exhausted(); ++system) {
        const core::EditValue k = readEditValue(input);
        const core::EditValue n = readEditValue(input);
        const core::EditValue stake = readStake(input);
        checkSystem(table, events, k, n, stake, readBankers(input));
    }
    return 0;
}
