// The table of results and the readings of their names.
#include "core/events/Results.h"

#include "core/numbers/TextMatch.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace core {

namespace {

constexpr std::array<ResultEntry, 8> Results{{
    {OutcomeCode::Won, "+", "won", "Won", 1, 0, 1},
    {OutcomeCode::Lost, "-", "lost", "Lost", 0, 0, 1},
    {OutcomeCode::Returned, "1", "returned", "Stake returned", 0, 1, 1},
    {OutcomeCode::HalfWon, "h+", "half-won", "Half won", 1, 1, 2},
    {OutcomeCode::HalfLost, "h-", "half-lost", "Half lost", 0, 1, 2},
    {OutcomeCode::DeadHeat2, "dh2", "dead-heat-2", "Dead heat of 2", 1, 0, 2},
    {OutcomeCode::DeadHeat3, "dh3", "dead-heat-3", "Dead heat of 3", 1, 0, 3},
    {OutcomeCode::DeadHeat4, "dh4", "dead-heat-4", "Dead heat of 4", 1, 0, 4},
}};

// The first three results are read by their first character; the others only by their whole text.
constexpr std::size_t FirstCharacterResults = 3;

} // namespace

std::span<const ResultEntry> resultTable() { return Results; }

const ResultEntry &resultEntry(OutcomeCode outcome)
{
    const auto entry
        = std::find_if(Results.begin(), Results.end(), [&](const ResultEntry &e) { return e.code == outcome; });
    assert(entry != Results.end());
    // A code outside the table (only a cast can make one) reads as lost, as an unknown text does.
    return entry != Results.end() ? *entry : Results[1];
}

OutcomeCode ParseOutcome(std::string_view text)
{
    // Decision: the newer codes win only for exactly their texts, so "h", "dh" or "h+x" read by
    // their first character as before.
    for (std::size_t i = FirstCharacterResults; i < Results.size(); ++i)
        if (equalIgnoringCase(text, Results[i].text))
            return Results[i].code;
    if (text.starts_with('+'))
        return OutcomeCode::Won;
    if (text.starts_with('1'))
        return OutcomeCode::Returned;
    return OutcomeCode::Lost;
}

bool namesResult(std::string_view text)
{
    for (std::size_t i = FirstCharacterResults; i < Results.size(); ++i)
        if (equalIgnoringCase(text, Results[i].text))
            return true;
    return text.starts_with('+') || text.starts_with('-') || text.starts_with('1');
}

std::string_view outcomeText(OutcomeCode outcome) { return resultEntry(outcome).text; }

std::optional<OutcomeCode> outcomeOfSlipName(std::string_view name)
{
    for (const ResultEntry &entry : Results)
        if (entry.slipName == name)
            return entry.code;
    return std::nullopt;
}

} // namespace core
