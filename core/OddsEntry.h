// Odds typed and shown in each format: decimal, fractional and American.
#pragma once

#include "EventTable.h"

#include <optional>
#include <string>
#include <string_view>

namespace core {

// The largest whole part of a typed fraction or American price.
inline constexpr std::int64_t OddsPartLimit = 1'000'000;

// Stores the odds a text typed in the events grid gives in a format, as one step: on failure
// nothing of the event changes.
// - Decimal: as ever, setOdds(oddsEntry(text)): text that is no number is odds of 0, a number
//   beyond the fixed-point range throws FloatingPointError.
// - Fractional: "a/b" (whole a from 0, b from 1, each at most 1,000,000; spaces around either
//   part) is 1 + a/b, kept exactly; "evens" or "evs" in any case is 2; any other text is read
//   as in decimal.
// - American: a whole number with its sign, "+A" or "A" for 1 + A/100 and "-A" (or with the sign
//   "−") for 1 + 100/A, with A from 100 to 1,000,000, kept exactly; a whole number that is no
//   such price is odds of 0, as text that is no number is in decimal; any other text (a number
//   with decimals) is read as in decimal.
void enterOdds(EventRecord &event, std::string_view text, OddsFormat format, char separator);

// The odds as the "Odd" column shows them in a format.
// - Decimal: oddsText, as ever (hundredths, so a 5/6 shows 1.83 and is still 5/6).
// - Fractional: d − 1 as a fraction in lowest terms ("83/100" for 1.83, "0/1" for 1), "evens" for
//   2; odds below 1, or whose fraction has a part above 1,000,000, show as in decimal.
// - American: "+A" from 2 up ("+100" for 2), "-A" between 1 and 2, when A is a whole number of at
//   most 1,000,000; any other odds (1 or less, or with no whole price such as 1.83) show as in
//   decimal.
// Every text reads back, in its format, to the same odds, except that decimal text reads back as
// hundredths.
std::string oddsTextIn(const EventRecord &event, OddsFormat format, char separator);

// The name of a format in slips and on the command line: "decimal", "fractional", "american".
std::string_view oddsFormatName(OddsFormat format);

// The format a name names, none for any other text.
std::optional<OddsFormat> oddsFormatNamed(std::string_view name);

} // namespace core
