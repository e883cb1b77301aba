// Fuzzes the slip reader: any bytes are either refused with a reason or give a slip whose every
// field is within its range, and whose own JSON reads back as the same slip to the bit.
//
// Input: the bytes of a slip file.
#include "slips/EditLimits.h"
#include "fuzz/FuzzSupport.h"
#include "core/events/OddsEntry.h"
#include "slips/Slip.h"

#include <cmath>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    core::Ticket slip;
    try {
        // parseSlip either throws SlipFormatError or returns a slip; a refusal ends the run once
        // its reason is known to be non-empty.
        slip = slips::parseSlip(bytes);
    } catch (const slips::SlipFormatError &refused) {
        FUZZ_CHECK(std::string(refused.what()).size() > 0, "a refusal without a reason");
        return 0;
    }
    // A slip holds from 3 to core::MaxEvents events, and k lies from 1 up to that count.
    FUZZ_CHECK(slip.n >= 3 && slip.n <= core::MaxEvents, "n = " + std::to_string(slip.n));
    FUZZ_CHECK(slip.k >= 1 && slip.k <= slip.n, "k = " + std::to_string(slip.k) + ", n = " + std::to_string(slip.n));
    // A stake, when present, must be finite, within StakeMinimum..StakeMaximum, expressible in
    // cents, and come back from those cents as the very same double.
    if (slip.stake)
        FUZZ_CHECK(std::isfinite(*slip.stake) && *slip.stake >= slips::StakeMinimum
                       && *slip.stake <= slips::StakeMaximum && slips::stakeCents(*slip.stake)
                       && slips::stakeOfCents(*slips::stakeCents(*slip.stake)) == *slip.stake,
                   "stake " + fuzz::describe(static_cast<long double>(*slip.stake)));
    for (const core::EventRecord &event : slip.events) {
        const std::string odds = std::to_string(event.Odds) + " / " + std::to_string(event.OddsDenominator);
        if (event.Form == core::OddsFormat::Decimal) {
            // Decimal odds are whole hundredths over a denominator of 1, and Odds / 100 stays
            // within ±SlipOddsLimit.
            FUZZ_CHECK(event.OddsDenominator == 1 && event.Odds % 100 == 0, "odds not whole hundredths: " + odds);
            FUZZ_CHECK(event.Odds / 100 <= slips::SlipOddsLimit && event.Odds / 100 >= -slips::SlipOddsLimit,
                       "odds " + odds);
        } else if (event.Form == core::OddsFormat::DecimalExact) {
            // Exact decimal odds keep denominator 1 but need not be whole hundredths, only within
            // ±core::OddsLimit.
            FUZZ_CHECK(event.OddsDenominator == 1 && event.Odds <= core::OddsLimit && event.Odds >= -core::OddsLimit,
                       "exact decimal odds " + odds);
        } else {
            // 1 + a/b with a and b at most 1,000,000: at least 1, the denominator at most b.
            FUZZ_CHECK(event.OddsDenominator >= 1 && event.OddsDenominator <= 1'000'000
                           && event.Odds >= core::OddsScale * event.OddsDenominator
                           && event.Odds <= (1'000'000 + 1) * core::OddsScale * event.OddsDenominator,
                       "exact odds " + odds);
            // The range check runs before this one, so a slip with an unknown form and
            // out-of-range odds is reported for its odds.
            FUZZ_CHECK(event.Form == core::OddsFormat::Fractional || event.Form == core::OddsFormat::American,
                       "form " + std::to_string(static_cast<int>(event.Form)));
        }
        // Looking the outcome up and reading its code back yields the same code only for an
        // outcome the table holds.
        FUZZ_CHECK(core::resultEntry(event.Outcome).code == event.Outcome,
                   "outcome " + std::to_string(static_cast<int>(event.Outcome)));
    }
    // The format must survive the trip to its name and back.
    FUZZ_CHECK(core::oddsFormatNamed(core::oddsFormatName(slip.oddsFormat)) == slip.oddsFormat, "the odds format");
    core::Ticket again;
    try {
        // Parsing the slip's own JSON must succeed; a refusal here fails the run rather than
        // ending it quietly.
        again = slips::parseSlip(slips::slipJson(slip));
    } catch (const slips::SlipFormatError &refused) {
        FUZZ_CHECK(false, std::string("its own JSON was refused: ") + refused.what());
    }
    FUZZ_CHECK(core::sameTicket(again, slip), "the slip changed on its way through its own JSON");
    return 0;
}
