// The text forms of numbers and the reading of typed numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Decimal digits of an integer, with a leading "-" when negative.
std::string integerText(std::int64_t value);

// Fixed form: at most `precision` significant digits and exactly `decimals` decimals, or the
// scientific form when the integer part needs more than `precision` digits.
std::string fixedText(long double value, int precision, int decimals, char separator);

// The text of a number with `group` between every three digits of its whole part, as a locale
// writes money ("335544300.00" becomes "335,544,300.00"); a text in the scientific form, or
// without digits, is left as it is.
std::string groupedText(std::string_view text, std::string_view group);

// General form: `precision` significant digits without trailing zeros, scientific outside
// 1e-4 .. 10^precision.
std::string generalText(long double value, int precision, int exponentDigits, char separator);

// Odds with every hundredth they hold: the fixed form with two decimals, never cut to four
// significant digits, so the text read back stores the same odds.
std::string oddsText(long double odds, char separator);

// An event's number as the events grid shows it: its digits, then " B" when it is a banker, so
// the mark does not rest on the row's colour alone.
std::string eventNumberText(int event, bool banker);

// What a figure beyond the double range shows in place of its digits.
inline constexpr std::string_view OverflowText = "Overflow";

// A combination's product as its cell shows it: the fixed form, 6 significant digits, 4 decimals.
std::string productText(long double product, char separator);

// A bet's return as its cell shows it: the fixed form, 6 significant digits, 4 decimals.
std::string returnText(double betReturn, char separator);

// The product or return text that no figure of a smaller magnitude is wider than, for sizing a
// column: in the scientific form every mantissa digit is spelled out, since a round bound such as
// 1E0048 has fewer than another figure; with a sign when a figure may be negative.
std::string widestFigureText(long double magnitude, bool negative, char separator);

// The total return as the window shows it: the general form, 6 significant digits, a 4-digit
// exponent; OverflowText when the total is beyond the double range (infinite or not a number).
std::string totalText(double total, char separator);

// Reads a typed number: optional spaces, optional sign, digits with at most one separator, an
// optional exponent, optional spaces. Any other text, or a number beyond the extended range,
// gives `fallback`.
long double numberEntry(std::string_view text, long double fallback, char separator);

// Reads odds typed in the events grid: number entry in which "." separates the decimals too, as a
// keypad types it, since odds have no group separator for it to be; text that is no number is 0.
long double oddsEntry(std::string_view text, char separator);

// The same reading, none for text that is no number.
std::optional<long double> oddsNumber(std::string_view text, char separator);

} // namespace core
