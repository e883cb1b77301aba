// The what-if sums by losses (the greatest and the least total with each number of lost events,
// as ReturnSumsByLosses in Returns.cpp makes them) with every bet's product and return made as the
// total's walk in double makes them: the x87 unit then settles only the rare product the double
// forms cannot tell. The sums are several chains side by side, each addition settled exactly.
#pragma once

#include "ReturnSumInDouble.h"
#include "Returns.h"

#include <algorithm>

namespace core::indouble {

// A bet's return where a sum holds the bet, +0 where it does not, chosen without a branch.
inline double onlyIf(bool kept, double bet)
{
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(bet)
                                 & (std::uint64_t{0} - static_cast<std::uint64_t>(kept)));
}

// One bet's return added to the sums of every row that holds it: the greatest sums of rows 0 to
// greatestTo, the least of rows 1 to leastTo (row 0's least is its greatest, set at the end).
// Half the bets go into greatest[1], a quarter into greatest[2], and so on (the same for least), so
// a loop over them all would end where the processor cannot foresee: greatest[1] and least[1] take
// every bet, +0.0 for a bet they do not hold, and only the rarer sums are left to a loop.
inline void addToRowsByLosses(SumsByLosses &sums, double bet, int greatestTo, int leastTo)
{
    std::array<double, MaxEvents + 1> &greatest = sums.greatest;
    std::array<double, MaxEvents + 1> &least = sums.least;
    greatest[0] = x87ExactAdd(greatest[0], bet);
    greatest[1] = x87ExactAdd(greatest[1], onlyIf(greatestTo >= 1, bet));
    least[1] = x87ExactAdd(least[1], onlyIf(leastTo >= 1, bet));
    for (int j = 2; j <= greatestTo; ++j)
        greatest[static_cast<std::size_t>(j)] = x87ExactAdd(greatest[static_cast<std::size_t>(j)], bet);
    for (int j = 2; j <= leastTo; ++j)
        least[static_cast<std::size_t>(j)] = x87ExactAdd(least[static_cast<std::size_t>(j)], bet);
}

template <class ExactStep>
struct SumsByLossesInDouble {
    struct State {
        Pair product; // exactly, as ReturnSumInDouble keeps it
        int first;    // the lowest place in the loss order among the prefix's events; `count` for none
        int last;     // the highest; -1 for none
    };
    static constexpr bool ExtendsCheaply = false;

    ReturnSumInDouble<ExactStep> steps;                    // the product steps and the return; its own total unused
    const std::array<std::uint8_t, MaxEvents + 1> *places; // each event's place in the loss order
    int count;
    SumsByLosses sums;

    State extend(const State &prefix, int position, int event) const
    {
        const int place = (*places)[static_cast<std::size_t>(event)];
        return {steps.extend(prefix.product, position, event), std::min(prefix.first, place),
                std::max(prefix.last, place)};
    }

    void leaf(const State &combination)
    {
        add(static_cast<double>(ReturnSumInDouble<ExactStep>::productOf(combination.product)), combination.first,
            combination.last);
    }

    void leafAfter(const State &prefix, int, int event)
    {
        const int place = (*places)[static_cast<std::size_t>(event)];
        add(steps.productAfter(prefix.product, event), std::min(prefix.first, place), std::max(prefix.last, place));
    }

    void leafAfterPair(const State &prefix, int, int first, int second)
    {
        const int firstPlace = (*places)[static_cast<std::size_t>(first)];
        const int secondPlace = (*places)[static_cast<std::size_t>(second)];
        add(steps.productAfterPair(prefix.product, first, second), std::min({prefix.first, firstPlace, secondPlace}),
            std::max({prefix.last, firstPlace, secondPlace}));
    }

    void add(double product, int first, int last)
    {
        addToRowsByLosses(sums, steps.running.returnOf(product), first, count - 1 - last);
    }

    bool proceed() const { return steps.proceed(); }
};

} // namespace core::indouble
