// One recalculation of a system: its table of combinations and its total return, the two made at
// once on two threads when the system is large enough to repay the second thread.
#pragma once

#include "core/walk/Combinations.h"
#include "core/numbers/EditValue.h"
#include "core/events/EventTable.h"

#include <cstdint>
#include <exception>

namespace core {

// The total return a recalculation made, or the failure making it met, kept until it is asked
// for, so that a caller meets the failure where it would have called TotalReturn.
class RecalculatedTotal {
public:
    RecalculatedTotal() = default;
    explicit RecalculatedTotal(double total) : total_(total) { }
    explicit RecalculatedTotal(std::exception_ptr failure) : failure_(std::move(failure)) { }

    // The total, or TotalReturn's failure thrown again.
    double value() const
    {
        if (failure_)
            std::rethrow_exception(failure_);
        return total_;
    }

private:
    double total_ = 0.0;
    std::exception_ptr failure_;
};

// Below this many bets, in the table or in the total's walk, a recalculation stays on the calling
// thread: measured on two busy cores, starting and joining a second thread costs as much as it
// saves up to about 350,000 bets (24 events, 7 per bet), while at 2.7 million it takes the
// total's walk off the keystroke's path.
inline constexpr std::int32_t ConcurrentBets = 500000;

// BuildCombinations(table, kValue, nValue, bankers), and the total TotalReturn would then make
// from the table with kValue and stakeValue, to the bit and with the same failures. When both the
// table and the total's walk (the bets without a lost event) hold `concurrentFrom` bets or more,
// the total is made on a second thread while this one fills the table; both are done when this
// returns. Throws what BuildCombinations throws, leaving the table as it
// leaves it; the total's failures wait in the result.
RecalculatedTotal recalculate(CombinationTable &table, const EventTable &events, EditValue kValue, EditValue nValue,
                              const Bankers &bankers, EditValue stakeValue,
                              std::int32_t concurrentFrom = ConcurrentBets);

} // namespace core
