// The text rules of the number edit: what typing may enter, how its text reads as a number, and
// how a typed number is rounded and limited. Texts are UTF-16, as the window holds them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core {

// The digits a number edit shows, and the digits its rounding judges a half on.
inline constexpr int EditSignificantDigits = 15;

// "." and "," read as the decimal separator wherever they are typed, besides the separator itself.
bool isDecimalSeparator(char16_t c, char16_t separator);

// Whether a character may separate decimals: not a digit, sign, exponent letter, space or NUL.
bool canSeparateDecimals(char16_t c);

// The text with every "." and "," replaced by the separator.
std::u16string withSeparator(std::u16string_view text, char16_t separator);

// Nothing or spaces only: the edit holds no value.
bool isBlank(std::u16string_view text);

// Whether typing may give `text`: the beginning of a typed number
// ([spaces] [+] [digits] [separator [digits]] [e|E [+|-] [digits]]) with no more decimals than
// `decimals` allows (and no separator when it is 0), or than `shown`, the edit's text so far, has.
bool mayBeTyped(std::u16string_view text, std::u16string_view shown, int decimals, char16_t separator);

// The number a typed text reads as (spaces may follow it), or none when the text is not a typed
// number. Missing digits read as 0 ("." and "+" are 0, "5e" is 5, and so is a blank text); a
// number beyond the double range reads as infinity, one below it as 0.
std::optional<double> typedNumber(std::u16string_view text, char16_t separator);

// Rounds to `places` decimals, halves to even, the half judged on the number's 15 significant digits.
double roundedHalfEven(double number, int places);

// Rounded to `places` decimals, then limited to [minimum, maximum] when minimum < maximum.
double roundedAndLimited(double number, int places, double minimum, double maximum);

} // namespace core
