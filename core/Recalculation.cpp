// The table fill and the total's walk side by side.
#include "Recalculation.h"

#include "Returns.h"

#include <thread>

namespace core {

namespace {

RecalculatedTotal totalOf(const EventTable &events, const SystemSize &system, EditValue stakeValue)
{
    try {
        return RecalculatedTotal(TotalReturn(events, system, stakeValue));
    } catch (...) {
        return RecalculatedTotal(std::current_exception());
    }
}

} // namespace

RecalculatedTotal recalculate(CombinationTable &table, const EventTable &events, EditValue kValue, EditValue nValue,
                              const Bankers &bankers, EditValue stakeValue, std::int32_t concurrentFrom)
{
    const SystemSize system = prepareCombinations(table, kValue, nValue, bankers);
    if (system.bets < concurrentFrom) {
        fillCombinations(table, system);
        return totalOf(events, system, stakeValue);
    }
    // The total reads only the events and the system, never the table, so the two threads share
    // nothing they write; the join publishes the total to this thread.
    RecalculatedTotal total;
    std::jthread walker([&] { total = totalOf(events, system, stakeValue); });
    fillCombinations(table, system);
    walker.join();
    return total;
}

} // namespace core
