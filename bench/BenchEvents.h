// The events every core benchmark runs on.
#pragma once

#include "core/events/EventTable.h"

namespace bench {

// Varied odds with a few lost and returned events.
inline core::EventTable variedEvents()
{
    core::EventTable events;
    for (int e = 0; e < core::MaxEvents; ++e) {
        core::setOdds(events[static_cast<std::size_t>(e)], 1.05L + 0.37L * static_cast<long double>(e % 7));
        events[static_cast<std::size_t>(e)].Outcome = e % 9 == 4 ? core::OutcomeCode::Lost
            : e % 7 == 2                                         ? core::OutcomeCode::Returned
                                                                 : core::OutcomeCode::Won;
    }
    return events;
}

} // namespace bench
