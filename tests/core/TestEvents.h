// The events of a test's table, written once for every core test that lists events.
#pragma once

#include "core/events/EventTable.h"
#include "core/numbers/NumberText.h"
#include "core/events/OddsEntry.h"

#include <functional>
#include <vector>

namespace testing_support {

// One event of a test's table: its odds, typed or as a number, and its result.
struct TestEvent {
    // Typed with "." as the decimal point and read as the events grid has always read decimal odds.
    TestEvent(const char *typed, core::OutcomeCode result)
        : odds(typed), outcome(result),
          setOdds([typed](core::EventRecord &event) { core::setOdds(event, core::numberEntry(typed, 0.0L, '.')); })
    { }
    // Odds given as a number, stored as the table stores any odds.
    TestEvent(long double value, core::OutcomeCode result)
        : outcome(result), setOdds([value](core::EventRecord &event) { core::setOdds(event, value); })
    { }
    // Typed with "." as the decimal point in an odds format, as a cell typed in that format is read.
    TestEvent(const char *typed, core::OddsFormat format, core::OutcomeCode result)
        : odds(typed), outcome(result),
          setOdds([typed, format](core::EventRecord &event) { core::enterOdds(event, typed, format, '.'); })
    { }

    const char *odds = nullptr; // as typed; none for odds given as a number
    core::OutcomeCode outcome;
    std::function<void(core::EventRecord &)> setOdds;
};

// The default events with the listed ones in place of the first, from event 1.
inline core::EventTable eventsOf(const std::vector<TestEvent> &list)
{
    core::EventTable events;
    core::setDefaults(events);
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i].setOdds(events[i]);
        events[i].Outcome = list[i].outcome;
    }
    return events;
}

} // namespace testing_support
