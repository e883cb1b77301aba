// Products of effective odds, bet returns and the total return of a system.
#pragma once

#include "core/walk/CombinationWalk.h"
#include "core/walk/Combinations.h"
#include "core/numbers/EditValue.h"
#include "core/events/EventTable.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <utility>
#include <variant>

namespace core {

// The product of the effective odds of combination r, in extended precision: each step multiplies
// by an event's effective odds × 10000, then divides by 10000.
long double CombinationProduct(const CombinationTable &table, const EventTable &events, std::int32_t r,
                               EditValue kValue);

// The same product of any list of events (event numbers, 1 to 24), in the order given.
long double productOfEvents(const EventTable &events, const std::uint8_t *members, int count);

// The stake each bet carries: stake / CombinationCount, rounded to double.
double stakePerBet(const CombinationTable &table, EditValue stakeValue);

// The same for a number of bets.
double stakePerBet(std::int32_t bets, EditValue stakeValue);

// A bet's return from its product and the stake per bet: the product rounded to double, times
// the stake per bet, rounded to double. Throws FloatingPointError when either leaves the double range.
double betReturnOf(long double product, double perBet);

// The return of bet r: its product (as a double) times the stake per bet. Throws ConversionError
// for no stake and FloatingPointError when the result leaves the double range.
double betReturn(const CombinationTable &table, const EventTable &events, std::int32_t r, EditValue kValue,
                 EditValue stakeValue);

// The sum of every bet's return, in row order, each step rounded to double. Zero with no combinations.
double TotalReturn(const CombinationTable &table, const EventTable &events, EditValue kValue, EditValue stakeValue);

// The same total for the system, made without its table, so that it can be made while the table
// is filled: to the bit what TotalReturn gives from the system's table, with the same failures.
double TotalReturn(const EventTable &events, const SystemSize &system, EditValue stakeValue);

// How wide a product of k of events 1 to n can be, to size the columns that show them: no
// product's magnitude is above `magnitude`, the product of the k largest magnitudes of their
// effective odds (largest first), and a product is negative only when `negative` is set.
struct ProductBound {
    long double magnitude = 1.0L;
    bool negative = false; // an event among them has negative effective odds
};
ProductBound productBound(const EventTable &events, int n, int k);

// The effective odds × 10000 of events 1 to 24 by event number (element 0 unused). For decimal
// odds won, lost or returned they are whole numbers, kept as integers: loading one into the extended
// register is exact and much cheaper than loading an 80-bit value.
using ScaledOdds = std::array<std::int64_t, MaxEvents + 1>;

// The same odds for a system where some are no whole number (a fraction, half won, a dead heat):
// each rounded once to extended. Holding the same whole numbers, a walk gives the same bits with
// either.
using ExtendedOdds = std::array<long double, MaxEvents + 1>;

// The effective odds of every event, scaled as above. Every one must be a whole number.
ScaledOdds effectiveOddsOf(const EventTable &events);

// The effective odds of events 1 to n, in the cheaper form when every one of them is whole
// (the others are 0).
using WalkOdds = std::variant<ScaledOdds, ExtendedOdds>;
WalkOdds walkOddsOf(const EventTable &events, int n);

// The odds of events 1 to n as if each was won, as above.
WalkOdds wonOddsOf(const EventTable &events, int n);

// Either form of the odds a walk multiplies in.
template <class Odds>
concept WalkOddsArray = std::same_as<Odds, ScaledOdds> || std::same_as<Odds, ExtendedOdds>;

// Every combination of k out of events 1 to n that holds every banker (bit e - 1 for event e) and
// no event whose effective odds are zero (lost, or won at odds of 0). Such an event makes the
// product zero, and adding a zero return never changes a sum that starts at +0 (it never becomes
// -0), so a total over these alone is the total over all the combinations that hold the bankers,
// to the bit, at a fraction of the work. A banker with effective odds of zero leaves none.
WalkShape returningShape(const EventTable &events, int k, int n, std::uint32_t bankers = 0);

// The sum of the returns of every combination the shape holds, in lexicographic order: each
// product made as CombinationProduct makes it, each return and each addition rounded to double,
// as TotalReturn adds them. Not finite when a return or the sum leaves the double range. Nothing
// when `stop` is requested before the walk ends.
template <WalkOddsArray Odds>
std::optional<double> sumOfReturns(const WalkShape &shape, const Odds &odds, double perBet, std::stop_token stop = {});

// The same sum added on to a running total, one return after another: the walks of consecutive
// runs of bets, each carrying on from the last, make the one sum of all of them in their order.
// From +0 it is sumOfReturns.
template <WalkOddsArray Odds>
std::optional<double> sumOfReturnsAfter(double before, const WalkShape &shape, const Odds &odds, double perBet,
                                        std::stop_token stop = {});

// Makes the return of every combination the shape holds, in its order, as betReturnOf makes it,
// so that the first one to leave the double range throws what betReturnOf throws for it.
template <WalkOddsArray Odds>
void checkReturns(const WalkShape &shape, const Odds &odds, double perBet);

// Three such sums in one walk: over every combination of the shape, over those without event
// `first` and over those without event `second`. Each is to the bit the sum over its own
// combinations, since one left out adds +0.0, which never changes a sum that starts at +0.
template <WalkOddsArray Odds>
std::optional<std::array<double, 3>> sumsOfReturnsWithout(const WalkShape &shape, const Odds &odds, double perBet,
                                                          int first, int second, std::stop_token stop = {});

// Two such sums over the same shape, each with its own odds, in one walk: each is to the bit what
// sumOfReturns gives, and the processor overlaps the additions that within one sum wait on each
// other.
template <WalkOddsArray Odds>
std::optional<std::pair<double, double>> sumsOfReturns(const WalkShape &shape, const Odds &first, const Odds &second,
                                                       double perBet, std::stop_token stop = {});

} // namespace core
