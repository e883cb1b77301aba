// Number text forms. Values are first cut to 18 significant digits, then rounded half away from
// zero to the digits a form shows; that two-step rounding decides every shown digit.
#include "core/numbers/NumberText.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace core {

namespace {

// |value| = 0.d1 d2 d3 ... × 10^exponent with d1 != 0; no digits means zero.
struct Digits {
    // The significant digits, the first never '0'; after dropTrailingZeros the last is not '0'
    // either, and an empty string stands for zero.
    std::string digits;
    // Places the point: digits "12345" with exponent 4 read as 1234.5, with exponent -1 as
    // 0.012345.
    int exponent = 0;
    bool negative = false;

    bool isZero() const { return digits.empty(); }

    // Once every digit is gone, the exponent and sign are reset too, so zero has one form and
    // never shows as "-0".
    void dropTrailingZeros()
    {
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        if (digits.empty()) {
            exponent = 0;
            negative = false;
        }
    }

    // Keeps `count` significant digits, rounding half away from zero.
    void roundTo(int count)
    {
        // A negative count means the value lies below half a unit of the last kept place, so it
        // becomes zero; count 0 keeps nothing but may still round up to one unit.
        if (count < 0) {
            digits.clear();
            dropTrailingZeros();
            return;
        }
        const auto kept = static_cast<std::size_t>(count);
        if (digits.size() <= kept)
            return;
        // Only the first dropped digit decides, so this is half away from zero on the 18 digits
        // digitsOf keeps, not on the exact value.
        const bool up = digits[kept] >= '5';
        digits.resize(kept);
        if (up) {
            std::size_t i = digits.size();
            // Carries through nines; when every kept digit was 9 the result is one digit longer:
            // "9996" kept to 3 gives "1" with the exponent raised by one, so 0.9996 becomes 1.
            while (i > 0 && digits[i - 1] == '9')
                digits[--i] = '0';
            if (i == 0) {
                digits.assign(1, '1');
                ++exponent;
            } else {
                ++digits[i - 1];
            }
        }
        dropTrailingZeros();
    }
};

// Takes 18 significant digits from to_chars and raises the exponent by one for the 0.d form:
// 1234.5 writes as 1.23450000000000000e+03, giving digits "12345" and exponent 4. Zero of either
// sign returns the empty, non-negative Digits.
Digits digitsOf(long double value)
{
    Digits result;
    if (value == 0.0L)
        return result;
    result.negative = std::signbit(value);
    // 18 significant digits, correctly rounded: d.ddddddddddddddddde±x
    char buffer[64];
    const auto written
        = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 17);
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.')
            result.digits.push_back(c);
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    if (exponentText.front() == '+')
        exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    result.exponent = exponent + 1;
    result.dropTrailingZeros();
    return result;
}

// A NaN of either sign reads "NAN"; infinities keep their sign.
std::string specialText(long double value)
{
    if (std::isnan(value))
        return "NAN";
    return std::signbit(value) ? "-INF" : "INF";
}

// Needs at least one digit. The exponent has no plus sign and is zero-padded to exponentDigits
// digits, with no padding above 4: digits "12345" at exponent 4 with 4 exponent digits give
// "1.2345E0003".
std::string scientificText(const Digits &d, int exponentDigits, char separator)
{
    std::string text = d.negative ? "-" : "";
    text += d.digits.front();
    if (d.digits.size() > 1) {
        text += separator;
        text.append(d.digits, 1);
    }
    text += 'E';
    const int exponent = d.exponent - 1;
    if (exponent < 0)
        text += '-';
    const std::string magnitude = std::to_string(std::abs(exponent));
    const std::size_t width = exponentDigits > 4 ? 0u : static_cast<std::size_t>(exponentDigits);
    if (magnitude.size() < width)
        text.append(width - magnitude.size(), '0');
    return text + magnitude;
}

// The first `count` digits, padded with zeros when fewer are stored.
std::string leadingDigits(const Digits &d, int count)
{
    // Digits "12" for 1200 with count 4 give "1200".
    std::string text = d.digits.substr(0, static_cast<std::size_t>(count));
    text.resize(static_cast<std::size_t>(count), '0');
    return text;
}

std::string remainingDigits(const Digits &d, int skipped)
{
    // Skipping zero or fewer digits gives them all, which the fixed form uses below 1 after
    // writing its leading zeros itself.
    const auto from = static_cast<std::size_t>(skipped > 0 ? skipped : 0);
    return from < d.digits.size() ? d.digits.substr(from) : std::string();
}

} // namespace

std::string integerText(std::int64_t value) { return std::to_string(value); }

// Groups only the first run of digits, the whole part: a mark goes before each digit after the
// first whose remaining count in the run is a multiple of three, so "-1234567.89" gives
// "-1,234,567.89".
std::string groupedText(std::string_view text, std::string_view group)
{
    if (text.find_first_of("Ee") != std::string_view::npos)
        return std::string(text);
    const std::size_t first = text.find_first_of("0123456789");
    if (first == std::string_view::npos)
        return std::string(text);
    std::size_t end = first;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    std::string grouped(text.substr(0, first));
    for (std::size_t at = first; at < end; ++at) {
        if (at > first && (end - at) % 3 == 0)
            grouped += group;
        grouped += text[at];
    }
    return grouped + std::string(text.substr(end));
}

std::string fixedText(long double value, int precision, int decimals, char separator)
{
    if (!std::isfinite(value))
        return specialText(value);
    Digits d = digitsOf(value);
    // Rounds to `decimals` places unless that needs more than `precision` digits: 123.456789 with
    // precision 6 and 4 decimals keeps "123457" and shows "123.4570".
    if (!d.isZero())
        d.roundTo(std::min(d.exponent + decimals, precision));
    // Checked after rounding, since a carry can add a digit: 999999.7 at precision 6 rounds to
    // 1000000 and shows "1E0006" when `decimals`, which here sets the exponent's width, is 4.
    if (d.exponent > precision)
        return scientificText(d, decimals, separator);

    std::string text = d.negative ? "-" : "";
    text += d.exponent <= 0 ? std::string("0") : leadingDigits(d, d.exponent);
    if (decimals > 0) {
        std::string fraction;
        if (d.exponent < 0)
            fraction.append(static_cast<std::size_t>(std::min(-d.exponent, decimals)), '0');
        if (!d.isZero())
            fraction += remainingDigits(d, d.exponent);
        fraction.resize(static_cast<std::size_t>(decimals), '0');
        text += separator;
        text += fraction;
    }
    return text;
}

std::string generalText(long double value, int precision, int exponentDigits, char separator)
{
    if (!std::isfinite(value))
        return specialText(value);
    Digits d = digitsOf(value);
    d.roundTo(precision);
    if (d.isZero())
        return "0";
    // Scientific from 10^precision up and below 1e-4: 0.00012345 has exponent -3 and stays
    // "0.00012345", while 0.000012 has exponent -4 and becomes "1.2E-0005" with 4 exponent digits.
    if (d.exponent > precision || d.exponent < -3)
        return scientificText(d, exponentDigits, separator);

    std::string text = d.negative ? "-" : "";
    if (d.exponent > 0) {
        text += leadingDigits(d, d.exponent);
        if (const std::string rest = remainingDigits(d, d.exponent); !rest.empty()) {
            text += separator;
            text += rest;
        }
    } else {
        text += '0';
        text += separator;
        // Below 1 the exponent counts the zeros before the first digit.
        text.append(static_cast<std::size_t>(-d.exponent), '0');
        text += d.digits;
    }
    return text;
}

std::string oddsText(long double odds, char separator)
{
    // Decision: odds of 100 or more would lose hundredths in the four-digit fixed form (123.45
    // would show 123.50, and an unchanged commit of the shown text would store it). Eighteen
    // digits hold every storable odds; below 100 the text is the four-digit form's exactly.
    return fixedText(odds, 18, 2, separator);
}

std::string eventNumberText(int event, bool banker) { return integerText(event) + (banker ? " B" : ""); }

std::string productText(long double product, char separator) { return fixedText(product, 6, 4, separator); }

std::string returnText(double betReturn, char separator) { return fixedText(betReturn, 6, 4, separator); }

std::string widestFigureText(long double magnitude, bool negative, char separator)
{
    std::string text = productText(magnitude, separator);
    // "1E0048" becomes "0.00000E0048", every mantissa digit of the six-digit form written out.
    if (const auto exponent = text.find('E'); exponent != std::string::npos)
        text = std::string("0") + separator + "00000" + text.substr(exponent);
    return negative ? "-" + text : text;
}

std::string totalText(double total, char separator)
{
    if (!std::isfinite(total))
        return std::string(OverflowText);
    return generalText(total, 6, 4, separator);
}

long double numberEntry(std::string_view text, long double fallback, char separator)
{
    std::size_t i = 0;
    const auto at = [&](char c) { return i < text.size() && text[i] == c; };
    const auto atDigit = [&] { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };

    while (at(' '))
        ++i;
    bool negative = false;
    // Unlike the edit's typing rules, a "-" sign is read here.
    if (at('+') || at('-'))
        negative = text[i++] == '-';

    std::string integerDigits;
    std::string fractionDigits;
    while (atDigit())
        integerDigits += text[i++];
    bool hasSeparator = false;
    if (at(separator)) {
        hasSeparator = true;
        ++i;
        while (atDigit())
            fractionDigits += text[i++];
    }
    // A separator alone reads as 0, but a sign, spaces or an exponent without digits or separator
    // give fallback.
    if (integerDigits.empty() && !hasSeparator)
        return fallback;

    int exponent = 0;
    if (at('E') || at('e')) {
        ++i;
        bool negativeExponent = false;
        if (at('+') || at('-'))
            negativeExponent = text[i++] == '-';
        // Digits are read only while the exponent so far is below 500; any left over spoil the text.
        while (atDigit() && exponent < 500)
            exponent = exponent * 10 + (text[i++] - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    while (at(' '))
        ++i;
    // Anything after the trailing spaces gives fallback, leftover exponent digits included:
    // "1e5000" stops at 500 with a "0" unread.
    if (i != text.size())
        return fallback;

    // from_chars rounds correctly to extended and ignores the process locale.
    std::string normal(negative ? 1u : 0u, '-');
    // The sign is written only as "-", the one from_chars reads, and the added "0" ends the
    // fraction with a digit without changing the value: "+12,5" with separator ',' becomes
    // "12.50e0".
    normal += integerDigits.empty() ? std::string(1, '0') : integerDigits;
    normal += '.';
    normal += fractionDigits;
    normal += '0';
    normal += 'e';
    normal += std::to_string(exponent);
    long double value = 0.0L;
    const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too small to hold reads as zero; too large is not a number.
        const std::string all = integerDigits + fractionDigits;
        const std::size_t firstNonZero = all.find_first_not_of('0');
        // Places the first significant digit: "123e4990" gives 3 + 4990, too large, so fallback;
        // "0.00012e-4990" gives 1 - 4 - 4990, so a zero carrying the typed sign.
        const long long magnitude
            = static_cast<long long>(integerDigits.size()) - static_cast<long long>(firstNonZero) + exponent;
        return magnitude <= 0 ? (negative ? -0.0L : 0.0L) : fallback;
    }
    // The whole normal text must be read, or the entry gives fallback.
    if (error != std::errc() || end != normal.data() + normal.size())
        return fallback;
    return value;
}

// Text that is no number gives 0 here, the same as a typed zero; oddsNumber keeps the two apart.
long double oddsEntry(std::string_view text, char separator) { return oddsNumber(text, separator).value_or(0.0L); }

std::optional<long double> oddsNumber(std::string_view text, char separator)
{
    // "." becomes the separator first, so with a "," separator both "1.5" and "1,5" read as 1.5.
    std::string typed(text);
    std::replace(typed.begin(), typed.end(), '.', separator);
    // No reading gives a NaN, so it marks text that is no number.
    const long double odds = numberEntry(typed, std::numeric_limits<long double>::quiet_NaN(), separator);
    if (std::isnan(odds))
        return std::nullopt;
    return odds;
}

} // namespace core
