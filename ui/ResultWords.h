// What a screen reader says for a result in the events grid, beyond its code.
#pragma once

#include "core/events/Results.h"

#include <QString>

namespace ui {

// The words of a newer result ("Half won", "Dead heat of 3"); none for won, lost and stake
// returned, whose codes "+", "-" and "1" are read out as they always were.
inline QString resultWords(core::OutcomeCode outcome)
{
    if (outcome == core::OutcomeCode::Won || outcome == core::OutcomeCode::Lost
        || outcome == core::OutcomeCode::Returned)
        return {};
    const std::string_view words = core::resultEntry(outcome).spokenName;
    return QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
}

} // namespace ui
