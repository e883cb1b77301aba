// Fuzzes odds typed in each format and the result codes: a text is either stored whole or fails
// and stores nothing; decimal reading is today's to the bit, and any text the fraction, price or
// exact decimal grammar does not take is read as in decimal (or, when the format cannot read it,
// is odds of 0 and says so); every stored odds shows in each format as text that reads back to
// the same odds; the effective odds of every result are finite, and whole exactly when the
// integer walk may take them.
//
// Input: the first byte picks the format (0 to 3) and the result (the rest), the remaining bytes
// are the text.
#include "core/events/EventTable.h"
#include "core/numbers/Failure.h"
#include "fuzz/FuzzSupport.h"
#include "core/numbers/NumberText.h"
#include "core/events/OddsEntry.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::string describe(const core::EventRecord &event)
{
    return std::to_string(event.Odds) + " / (10000 × " + std::to_string(event.OddsDenominator) + "), form "
        + std::string(core::oddsFormatName(event.Form));
}

// The odds a decimal cell stores for the text, or none when it fails.
bool decimalReading(std::string_view text, core::EventRecord &event)
{
    try {
        core::setOdds(event, core::oddsEntry(text, '.'));
        return true;
    } catch (const core::FloatingPointError &) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto format = core::OddsFormats[data[0] % core::OddsFormats.size()];
    const core::OutcomeCode outcome
        = core::resultTable()[(data[0] / core::OddsFormats.size()) % core::resultTable().size()].code;
    const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);
    const std::string about = std::string(core::oddsFormatName(format)) + " \"" + std::string(text) + "\"";

    core::EventRecord before;
    before.Outcome = outcome;
    core::setOddsRatio(before, 5, 6, core::OddsFormat::Fractional); // not the default, so a change would show
    core::EventRecord event = before;
    bool stored = true;
    bool read = false;
    try {
        read = core::enterOdds(event, text, format, '.');
    } catch (const core::FloatingPointError &) {
        stored = false;
    }
    FUZZ_CHECK(event.Outcome == outcome, "entering odds leaves the result: " + about);
    const std::optional<long double> number = core::oddsNumber(text, '.');
    if (!stored) {
        FUZZ_CHECK(event == before, "a failed entry stores nothing: " + about + ", " + describe(event));
        core::EventRecord decimal = before;
        // Exact decimals fail a little sooner: ten-thousandths beyond the range may be hundredths within it.
        FUZZ_CHECK(!decimalReading(text, decimal)
                       || (format == core::OddsFormat::DecimalExact && number
                           && std::fabs(*number) >= static_cast<long double>(core::OddsLimit / core::OddsScale)),
                   "only a text the decimal reading fails on fails: " + about);
        return 0;
    }
    FUZZ_CHECK(read || event == (core::EventRecord{0, outcome, 1, core::OddsFormat::Decimal}),
               "text the format cannot read is odds of 0: " + about + ", " + describe(event));

    if (event.Form == core::OddsFormat::Decimal) {
        core::EventRecord decimal = before;
        const bool decimalRead = decimalReading(text, decimal);
        FUZZ_CHECK((decimalRead && decimal == event) || !read,
                   "text no format takes is read as in decimal: " + about + ", " + describe(event));
        FUZZ_CHECK(format != core::OddsFormat::Decimal
                       || (decimalRead && decimal == event && read == number.has_value()),
                   "decimal reading is today's: " + about);
    } else if (event.Form == core::OddsFormat::DecimalExact) {
        FUZZ_CHECK(format == core::OddsFormat::DecimalExact && read, "exact decimals are typed as such: " + about);
        FUZZ_CHECK(event.OddsDenominator == 1 && event.Odds >= -core::OddsLimit && event.Odds <= core::OddsLimit,
                   "exact decimals are whole ten-thousandths within range: " + about + ", " + describe(event));
        FUZZ_CHECK(number
                       && std::fabs(*number * 10000.0L - static_cast<long double>(event.Odds))
                           <= 0.5L + std::fabs(*number) * 0x1p-40L,
                   "exact decimals are the number typed: " + about + ", " + describe(event));
    } else {
        FUZZ_CHECK(event.Form == format && read, "exact odds keep the form they were typed in: " + about);
        FUZZ_CHECK(event.OddsDenominator >= 1 && event.OddsDenominator <= core::OddsPartLimit
                       && event.Odds >= core::OddsScale * event.OddsDenominator,
                   "exact odds are 1 or more, the denominator within range: " + about + ", " + describe(event));
    }

    // Each format's text reads back to the same odds, except the decimal text of exact odds, which
    // reads back as hundredths, and the decimal text American shows for odds with no price below 0
    // or from 100, which reads as a price there.
    for (const core::OddsFormat shownIn : core::OddsFormats) {
        const std::string shown = core::oddsTextIn(event, shownIn, '.');
        core::EventRecord again;
        core::enterOdds(again, shown, shownIn, '.');
        const long double value = core::oddsValue(event);
        const bool decimalText = shown == core::oddsText(value, '.');
        FUZZ_CHECK(core::oddsValue(again) == value || (decimalText && event.Form != core::OddsFormat::Decimal)
                       || (decimalText && shownIn == core::OddsFormat::American && (value < 0 || value >= 100)),
                   "\"" + shown + "\" in " + std::string(core::oddsFormatName(shownIn)) + " reads back: " + about + ", "
                       + describe(event));
    }

    const long double effective = core::EffectiveOdds(event);
    FUZZ_CHECK(std::isfinite(effective), "finite effective odds: " + about);
    if (const std::optional<std::int64_t> whole = core::wholeEffectiveOdds(event))
        FUZZ_CHECK(static_cast<long double>(*whole) == effective, "whole effective odds are exact: " + about);
    else
        FUZZ_CHECK(effective != std::nearbyintl(effective) || std::fabs(effective) >= 0x1p62L,
                   "effective odds that are whole take the integer walk: " + about + ", " + fuzz::describe(effective));

    // Any text names a result, and the newer codes only as their whole text.
    const core::OutcomeCode named = core::ParseOutcome(text);
    FUZZ_CHECK(core::resultEntry(named).code == named, "a text names a result in the table: " + about);
    return 0;
}
