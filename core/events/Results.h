// An event's results: the one table that names them for the grid, the slip, the command line and
// screen readers, and says what each makes of the odds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace core {

// The values of the first three are kept as they have always been.
enum class OutcomeCode : std::int16_t {
    Lost = -1,
    Returned = 0,
    Won = 1,
    HalfWon = 2,
    HalfLost = 3,
    DeadHeat2 = 4,
    DeadHeat3 = 5,
    DeadHeat4 = 6,
};

// One result. Its effective odds are (oddsWeight × d + oneWeight) / divisor for the odds d.
struct ResultEntry {
    OutcomeCode code;
    std::string_view text;       // in the grid, its pick list and the command line's --results
    std::string_view slipName;   // in a slip
    std::string_view spokenName; // what a screen reader says for it
    int oddsWeight;
    int oneWeight;
    int divisor;
};

// Every result, in the order the events grid's pick list offers them: the three of old first.
std::span<const ResultEntry> resultTable();

// The entry of a result.
const ResultEntry &resultEntry(OutcomeCode outcome);

// The result a typed text names. Exactly the texts of the newer results ("h+", "h-", "dh2", "dh3",
// "dh4", in any case) name them; any other text is decided by its first character, as ever: "+"
// won, "1" returned, anything else lost.
OutcomeCode ParseOutcome(std::string_view text);

// Whether a text names a result on its own: a result's code in any case, or a text whose first
// character is one of the first three codes' ("+", "-", "1"). Any other text is lost only by
// default, which a command line must not take for a result typed ("won", "p", "x", "").
bool namesResult(std::string_view text);

// The text of a result in the grid: "+", "1", "-", "h+", "h-", "dh2", "dh3" or "dh4".
std::string_view outcomeText(OutcomeCode outcome);

// The result a slip names, none for a name no result has.
std::optional<OutcomeCode> outcomeOfSlipName(std::string_view name);

} // namespace core
