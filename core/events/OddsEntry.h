// Odds typed and shown in each format: decimal, fractional, American and decimal kept exactly.
#pragma once

#include "core/events/EventTable.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The largest whole part of a typed fraction or American price.
inline constexpr std::int64_t OddsPartLimit = 1'000'000;

// Stores the odds a text typed in the events grid gives in a format, as one step: on failure
// nothing of the event changes. Returns whether the format reads the text as odds; text it
// cannot read is stored as odds of 0, as a decimal cell has always taken text that is no number.
// - Decimal: as ever, setOdds(oddsEntry(text)): text that is no number is odds of 0, a number
//   beyond the fixed-point range throws FloatingPointError.
// - Fractional: "a/b" (whole a from 0, b from 1, each at most 1,000,000; spaces around either
//   part) is 1 + a/b, kept exactly; "evens" or "evs" in any case is 2; any other text is read
//   as in decimal.
// - American: a number with its sign, "+A" or "A" for 1 + A/100 and "-A" (or with the sign "−")
//   for 1 + 100/A, with A a whole number from 100 to 1,000,000, kept exactly; decimals that are
//   all zeros may follow ("+150.0"). A whole number that is no such price cannot be read, nor
//   can a number with decimals that has a sign or a magnitude of 100 or more ("+150.5", "-1.5");
//   any other text (a number below 100 with decimals, "1.5") is read as in decimal.
// - Decimal, exact: a number with at most four decimals (trailing zeros aside) and no exponent
//   is d kept exactly, in ten-thousandths; one with more decimals cannot be read; any other text
//   is read as in decimal. Beyond the fixed-point range it throws FloatingPointError.
bool enterOdds(EventRecord &event, std::string_view text, OddsFormat format, char separator);

// The odds as the "Odd" column shows them in a format.
// - Decimal: oddsText, as ever (hundredths, so a 5/6 shows 1.83 and is still 5/6).
// - Fractional: d − 1 as a fraction in lowest terms ("83/100" for 1.83, "0/1" for 1), "evens" for
//   2; odds below 1, or whose fraction has a part above 1,000,000, show as in decimal.
// - American: "+A" from 2 up ("+100" for 2), "-A" between 1 and 2, when A is a whole number of at
//   most 1,000,000; any other odds (1 or less, or with no whole price such as 1.83) show as in
//   decimal.
// - Decimal, exact: d with as many decimals as it has, at least two ("1.825", "2.50"); odds that
//   hold no whole ten-thousandths (5/6) show as in decimal.
// Every text reads back, in its format, to the same odds, except that decimal text reads back as
// hundredths.
std::string oddsTextIn(const EventRecord &event, OddsFormat format, char separator);

// Every format, in the order the odds format menu lists them.
inline constexpr std::array<OddsFormat, 4> OddsFormats{OddsFormat::Decimal, OddsFormat::Fractional,
                                                       OddsFormat::American, OddsFormat::DecimalExact};

// The name of a format in slips and reports: "decimal", "fractional", "american", "decimalExact".
std::string_view oddsFormatName(OddsFormat format);

// The format a name names, none for any other text.
std::optional<OddsFormat> oddsFormatNamed(std::string_view name);

} // namespace core
