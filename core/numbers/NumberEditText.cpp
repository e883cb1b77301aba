// The number edit's text rules: its grammar, its reading of a text and its rounding, apart from
// the widget so that they can be tested and fuzzed alone.
#include "core/numbers/NumberEditText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace core {

namespace {

// Far beyond any double, and beyond the digits a line edit holds, so a capped exponent still
// tells overflow from underflow.
constexpr long long ExponentCap = 1'000'000;

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The parts of a text that reads as a number:
// [spaces] [+] [digits] [separator [digits]] [e|E [+|-] [digits]] [spaces].
// Every part may be missing, so each beginning of such a text is such a text too. Typing may not
// add the spaces at the end: a space after digits would only stop the next digit.
struct NumberParts {
    std::string integer;
    std::string fraction;
    bool hasSeparator = false;
    bool negativeExponent = false;
    std::string exponent;
};

std::optional<NumberParts> numberParts(std::u16string_view text, char16_t separator, bool spacesAtEnd)
{
    NumberParts parts;
    std::size_t at = 0;
    const std::size_t size = text.size();
    const auto takeDigits = [&](std::string &digits) {
        for (; at < size && isDigit(text[at]); ++at)
            digits += static_cast<char>(text[at]);
    };
    const auto skipSpaces = [&] {
        while (at < size && text[at] == u' ')
            ++at;
    };
    skipSpaces();
    if (at < size && text[at] == u'+')
        ++at;
    takeDigits(parts.integer);
    if (at < size && isDecimalSeparator(text[at], separator)) {
        parts.hasSeparator = true;
        ++at;
        takeDigits(parts.fraction);
    }
    if (at < size && (text[at] == u'e' || text[at] == u'E')) {
        ++at;
        if (at < size && (text[at] == u'+' || text[at] == u'-')) {
            parts.negativeExponent = text[at] == u'-';
            ++at;
        }
        takeDigits(parts.exponent);
    }
    if (spacesAtEnd)
        skipSpaces();
    if (at != size)
        return std::nullopt;
    return parts;
}

// Digits after the separator, or -1 without a separator. Counts loosely, so that a text shown
// from code that could not be typed (a sign, more decimals) still has a count.
int decimalCount(std::u16string_view text, char16_t separator)
{
    const auto start = std::find_if(text.cbegin(), text.cend(),
                                    [separator](char16_t c) { return isDecimalSeparator(c, separator); });
    if (start == text.cend())
        return -1;
    return static_cast<int>(std::find_if_not(start + 1, text.cend(), isDigit) - (start + 1));
}

double numberOf(const NumberParts &parts)
{
    long long exponent = 0;
    for (char digit : parts.exponent)
        exponent = std::min(exponent * 10 + (digit - '0'), ExponentCap);
    if (parts.negativeExponent)
        exponent = -exponent;

    std::string text = parts.integer.empty() ? std::string("0") : parts.integer;
    if (!parts.fraction.empty())
        text += '.' + parts.fraction;
    text += 'e' + std::to_string(exponent);

    double number = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc::result_out_of_range)
        return error == std::errc() ? number : 0.0;

    // Out of range: too large when the first significant digit stands above the units.
    const std::string digits = parts.integer + parts.fraction;
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return 0.0;
    const long long magnitude
        = exponent + static_cast<long long>(parts.integer.size()) - 1 - static_cast<long long>(first);
    return magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

} // namespace

bool isDecimalSeparator(char16_t c, char16_t separator) { return c == u'.' || c == u',' || c == separator; }

bool canSeparateDecimals(char16_t c)
{
    // Decision: a character that is part of a number's own writing (a digit, sign, exponent
    // letter, space) or no character at all cannot separate decimals.
    return c != u'\0' && !isDigit(c) && c != u' ' && c != u'+' && c != u'-' && c != u'e' && c != u'E';
}

std::u16string withSeparator(std::u16string_view text, char16_t separator)
{
    std::u16string normal(text);
    for (char16_t &c : normal) {
        if (isDecimalSeparator(c, separator))
            c = separator;
    }
    return normal;
}

bool isBlank(std::u16string_view text)
{
    return std::all_of(text.cbegin(), text.cend(), [](char16_t c) { return c == u' '; });
}

bool mayBeTyped(std::u16string_view text, std::u16string_view shown, int decimals, char16_t separator)
{
    if (!numberParts(text, separator, false))
        return false;
    // No more decimals than allowed, and no separator at all without decimals; a text shown from
    // code with more may keep them, but an edit never adds one beyond.
    const int allowed = decimals > 0 ? decimals : -1;
    return decimalCount(text, separator) <= std::max(allowed, decimalCount(shown, separator));
}

std::optional<double> typedNumber(std::u16string_view text, char16_t separator)
{
    if (const std::optional<NumberParts> parts = numberParts(text, separator, true))
        return numberOf(*parts);
    return std::nullopt;
}

// The half is judged on the number's 15 significant digits, the digits the edit shows, so 2.675
// rounds to 2.68 as written, though the double nearest to it lies a little below.
double roundedHalfEven(double number, int places)
{
    if (number == 0.0)
        return 0.0;
    if (!std::isfinite(number))
        return number;

    std::array<char, 40> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(number),
                                       std::chars_format::scientific, EditSignificantDigits - 1);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));
    const std::size_t letter = text.find('e');
    std::string digits(1, text[0]);
    digits += text.substr(2, letter - 2);
    std::size_t exponentAt = letter + 1;
    if (text[exponentAt] == '+')
        ++exponentAt;
    int exponent = 0;
    std::from_chars(text.data() + exponentAt, text.data() + text.size(), exponent);

    const long long keep = exponent + static_cast<long long>(places) + 1;
    if (keep >= EditSignificantDigits)
        return number;
    if (keep < 0)
        return 0.0;

    const auto kept = static_cast<std::size_t>(keep);
    std::uint64_t units = 0;
    for (std::size_t i = 0; i < kept; ++i)
        units = units * 10 + static_cast<std::uint64_t>(digits[i] - '0');
    const int next = digits[kept] - '0';
    const bool restAboveZero = digits.find_first_not_of('0', kept + 1) != std::string::npos;
    if (next > 5 || (next == 5 && (restAboveZero || units % 2 == 1)))
        ++units;
    if (units == 0)
        return 0.0;

    const std::string roundedText = std::to_string(units) + 'e' + std::to_string(exponent - keep + 1);
    double rounded = 0.0;
    std::from_chars(roundedText.data(), roundedText.data() + roundedText.size(), rounded);
    return number < 0.0 ? -rounded : rounded;
}

// Decision: an exponent may reach past the decimal places ("15e-2" where there are none); it is
// typed as written and its value is rounded like any other (here to 0, then the minimum), the
// edit showing that value once the user leaves it.
double roundedAndLimited(double number, int places, double minimum, double maximum)
{
    number = roundedHalfEven(number, places);
    if (minimum < maximum)
        number = std::clamp(number, minimum, maximum);
    return number;
}

} // namespace core
