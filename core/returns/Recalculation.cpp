// The table fill and the total's walk side by side.
#include "core/returns/Recalculation.h"

#include "core/walk/CombinationWalk.h"
#include "core/returns/Returns.h"

#include <algorithm>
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

// The bets the total's walk visits: those that hold every banker and no lost event.
std::int64_t returningBets(const EventTable &events, const SystemSize &system)
{
    const WalkShape shape = returningShape(events, system.k, system.n, system.bankers);
    return binomial(shape.candidateCount(), shape.chosenWidth());
}

} // namespace

RecalculatedTotal recalculate(CombinationTable &table, const EventTable &events, EditValue kValue, EditValue nValue,
                              const Bankers &bankers, EditValue stakeValue, std::int32_t concurrentFrom)
{
    const SystemSize system = prepareCombinations(table, kValue, nValue, bankers);
    // Decision: the second thread is started only when both halves are large, as the shorter one
    // is all it can save: lost events can leave the total's walk a small part of the table.
    if (std::min<std::int64_t>(system.bets, returningBets(events, system)) < concurrentFrom) {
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
