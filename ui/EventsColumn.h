// The columns of the events grid, for the grid and for the window's handlers alike.
#pragma once

namespace ui {

enum EventsColumn : int {
    NumberColumn = 0,        // the event number, read-only
    OddsColumn = 1,          // the odds, typed
    OutcomeColumn = 2,       // "+", "-" or "1", typed or chosen from the pick list
    EffectiveOddsColumn = 3, // the odds after the outcome, read-only
};

constexpr int EventsColumnCount = 4;

} // namespace ui
