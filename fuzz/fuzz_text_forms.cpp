// Fuzzes the fixed and general forms: every text has the form's shape, reads back through number
// entry, and lies within the form's rounding of the value.
//
// Input, in order: an extended value (see fuzz::ByteReader::extended), the precision and the
// digits (two bytes each, taken modulo 19), and a byte whose lowest bit picks "," over ".".
#include "fuzz/FuzzSupport.h"
#include "core/numbers/NumberText.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr long double Fallback = -7777.0L;
constexpr long double OtherFallback = 31337.25L;

// Room for the cut to 18 significant digits every form starts with (at most 5e-18 of the value)
// and for reading the text back to 64 bits (about 5.4e-20).
constexpr long double RelativeSlack = 1e-17L;

// A text of either form, split into its parts; nothing else may appear in it.
struct Shape {
    bool negative = false;
    std::string integerDigits;
    std::optional<std::string> fractionDigits; // after the separator
    std::optional<std::string> exponentDigits; // after "E" and its optional "-"
    bool negativeExponent = false;

    int shownExponent() const
    {
        const int magnitude = std::stoi(*exponentDigits);
        return negativeExponent ? -magnitude : magnitude;
    }

    // The same number as strtold reads it in the "C" locale.
    std::string normalText() const
    {
        std::string text = negative ? "-" : "";
        text += integerDigits;
        if (fractionDigits)
            text += "." + *fractionDigits;
        if (exponentDigits)
            text += std::string("e") + (negativeExponent ? "-" : "") + *exponentDigits;
        return text;
    }
};

std::string digitRun(std::string_view &rest)
{
    std::size_t length = 0;
    while (length < rest.size() && rest[length] >= '0' && rest[length] <= '9')
        ++length;
    std::string digits(rest.substr(0, length));
    rest.remove_prefix(length);
    return digits;
}

// "-"? digits (separator digits)? ("E" "-"? digits)?, with the given separator and no other.
std::optional<Shape> shapeOf(std::string_view text, char separator)
{
    Shape shape;
    if (!text.empty() && text.front() == '-') {
        shape.negative = true;
        text.remove_prefix(1);
    }
    shape.integerDigits = digitRun(text);
    if (shape.integerDigits.empty())
        return std::nullopt;
    if (!text.empty() && text.front() == separator) {
        text.remove_prefix(1);
        shape.fractionDigits = digitRun(text);
        if (shape.fractionDigits->empty())
            return std::nullopt;
    }
    if (!text.empty() && text.front() == 'E') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            shape.negativeExponent = true;
            text.remove_prefix(1);
        }
        shape.exponentDigits = digitRun(text);
        if (shape.exponentDigits->empty())
            return std::nullopt;
    }
    if (!text.empty())
        return std::nullopt;
    return shape;
}

// E with |value| = 0.d1 d2 ... x 10^E, taken after the cut to 18 digits; that cut can only raise it,
// which only widens the bounds below.
int decimalExponent(long double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", value);
    return std::atoi(std::strchr(buffer, 'e') + 1) + 1;
}

long double powerOfTen(int exponent) { return std::pow(10.0L, static_cast<long double>(exponent)); }

bool hasTrailingZero(const std::optional<std::string> &digits)
{
    return digits && !digits->empty() && digits->back() == '0';
}

// The exponent field holds at least `width` digits (none asked for above 4), padded only as far as that.
bool exponentFieldFits(const Shape &shape, int width)
{
    const std::size_t least = width > 4 ? 0u : static_cast<std::size_t>(width);
    const std::string &digits = *shape.exponentDigits;
    return digits.size() >= least && (digits.size() <= std::max<std::size_t>(least, 1u) || digits.front() != '0');
}

// The scientific form: one leading digit 1 to 9, further digits only when they are not all zeros.
bool scientificMantissa(const Shape &shape)
{
    return shape.integerDigits.size() == 1 && shape.integerDigits != "0" && !hasTrailingZero(shape.fractionDigits);
}

std::size_t significantDigits(const Shape &shape)
{
    std::string digits = shape.integerDigits + shape.fractionDigits.value_or("");
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    return digits.size();
}

struct FormCheck {
    const char *form;
    long double value;
    int precision;
    int digits;
    char separator;
    std::string text;

    std::string about() const
    {
        return std::string(form) + "(" + fuzz::describe(value) + ", " + std::to_string(precision) + ", "
            + std::to_string(digits) + ", '" + separator + "') = " + fuzz::quoted(text);
    }

    // Shape, sign and read-back common to both forms; gives the shape and the value read back
    // when the value checks apply.
    std::optional<std::pair<Shape, long double>> readBack() const
    {
        const std::optional<Shape> shape = shapeOf(text, separator);
        FUZZ_CHECK(shape.has_value(), "a text holds only a sign, digits, one separator and an exponent: " + about());

        const long double read = core::numberEntry(text, Fallback, separator);
        const long double readAgain = core::numberEntry(text, OtherFallback, separator);
        if (fuzz::sameValue(read, Fallback) && fuzz::sameValue(readAgain, OtherFallback)) {
            // Only a value rounded up past the largest extended value may fail to read back.
            const std::string normal = shape->normalText();
            errno = 0;
            const long double strtoldValue = std::strtold(normal.c_str(), nullptr);
            FUZZ_CHECK(errno == ERANGE && std::isinf(strtoldValue), "the text must read back: " + about());
            return std::nullopt;
        }
        const std::string withRead = about() + ", read back " + fuzz::describe(read);
        // Judged by the digits: a text below the normal range reads back as zero yet is not zero.
        if (significantDigits(*shape) == 0)
            FUZZ_CHECK(!shape->negative, "zero never gets a minus sign: " + withRead);
        else
            FUZZ_CHECK(shape->negative == std::signbit(value), "the text keeps the value's sign: " + withRead);
        return std::pair{*shape, read};
    }

    void withinBound(long double read, long double bound) const
    {
        const long double error = std::fabs(read - value);
        FUZZ_CHECK(error <= bound,
                   about() + ", read back " + fuzz::describe(read) + ", off by " + fuzz::describe(error)
                       + ", more than " + fuzz::describe(bound));
    }
};

std::string nonFiniteText(long double value)
{
    if (std::isnan(value))
        return "NAN";
    return std::signbit(value) ? "-INF" : "INF";
}

void checkFixed(const FormCheck &check)
{
    const auto result = check.readBack();
    if (!result)
        return;
    const auto &[shape, read] = *result;
    const long double magnitude = std::fabs(check.value);
    const int exponent = decimalExponent(check.value);
    const long double tiny = std::numeric_limits<long double>::min(); // below it a text reads as zero

    if (shape.exponentDigits) {
        FUZZ_CHECK(scientificMantissa(shape) && exponentFieldFits(shape, check.digits),
                   "the scientific form's shape: " + check.about());
        FUZZ_CHECK(shape.shownExponent() >= check.precision,
                   "the fixed form turns scientific only past its precision: " + check.about());
        // Cut to `precision` significant digits.
        check.withinBound(read, (0.5L * powerOfTen(1 - check.precision) + RelativeSlack) * magnitude + tiny);
        return;
    }
    const std::size_t decimals = shape.fractionDigits ? shape.fractionDigits->size() : 0u;
    FUZZ_CHECK(decimals == static_cast<std::size_t>(check.digits) && (check.digits > 0 || !shape.fractionDigits),
               "the fixed form shows exactly its decimals: " + check.about());
    FUZZ_CHECK(shape.integerDigits == "0"
                   || (shape.integerDigits.front() != '0'
                       && shape.integerDigits.size() <= static_cast<std::size_t>(check.precision)),
               "the integer part has no leading zero and at most `precision` digits: " + check.about());
    // Cut to `digits` decimals or to `precision` significant digits, whichever keeps fewer.
    const long double bound = 0.5L * powerOfTen(-check.digits) + 5.0L * powerOfTen(exponent - check.precision - 1)
        + RelativeSlack * magnitude + tiny;
    check.withinBound(read, bound);
}

void checkGeneral(const FormCheck &check)
{
    const auto result = check.readBack();
    if (!result)
        return;
    const auto &[shape, read] = *result;
    const long double magnitude = std::fabs(check.value);
    const int exponent = decimalExponent(check.value);
    const long double tiny = std::numeric_limits<long double>::min();
    const std::size_t mostDigits = static_cast<std::size_t>(std::max(check.precision, 1));

    FUZZ_CHECK((check.text == "0") == (significantDigits(shape) == 0), "zero is written \"0\": " + check.about());
    FUZZ_CHECK(!hasTrailingZero(shape.fractionDigits), "the general form has no trailing zeros: " + check.about());
    FUZZ_CHECK(significantDigits(shape) <= mostDigits, "at most `precision` significant digits: " + check.about());

    if (shape.exponentDigits) {
        FUZZ_CHECK(scientificMantissa(shape) && exponentFieldFits(shape, check.digits),
                   "the scientific form's shape: " + check.about());
        const int shown = shape.shownExponent();
        FUZZ_CHECK(shown >= check.precision || shown <= -5,
                   "the general form turns scientific only outside 1e-4 .. 10^precision: " + check.about());
        check.withinBound(read, (0.5L * powerOfTen(1 - check.precision) + RelativeSlack) * magnitude + tiny);
        return;
    }
    FUZZ_CHECK(shape.integerDigits == "0"
                   || (shape.integerDigits.front() != '0' && shape.integerDigits.size() <= mostDigits),
               "the integer part has no leading zero and at most `precision` digits: " + check.about());
    if (shape.integerDigits == "0" && significantDigits(shape) != 0) {
        const std::string &fraction = *shape.fractionDigits;
        FUZZ_CHECK(fraction.find_first_not_of('0') <= 3, "below 1e-4 the general form is scientific: " + check.about());
    }
    check.withinBound(read, 5.0L * powerOfTen(exponent - check.precision - 1) + RelativeSlack * magnitude + tiny);
}

std::string withSeparator(std::string text, char from, char to)
{
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    std::setlocale(LC_ALL, "C");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::ByteReader input(data, size);
    const long double value = input.extended();
    const int precision = input.inRange(0, 18);
    const int digits = input.inRange(0, 18);
    const char separator = (input.byte() & 1) != 0 ? ',' : '.';
    const char other = separator == '.' ? ',' : '.';

    const FormCheck fixed{"fixedText", value,     precision,
                          digits,      separator, core::fixedText(value, precision, digits, separator)};
    const FormCheck general{"generalText", value,     precision,
                            digits,        separator, core::generalText(value, precision, digits, separator)};

    // The separator is the only character the choice of separator changes.
    for (const FormCheck *check : {&fixed, &general}) {
        FUZZ_CHECK(check->text.find(other) == std::string::npos,
                   "no text holds the other separator: " + check->about());
        const std::string otherText = check == &fixed ? core::fixedText(value, precision, digits, other)
                                                      : core::generalText(value, precision, digits, other);
        FUZZ_CHECK(otherText == withSeparator(check->text, separator, other),
                   "with the other separator the text is " + fuzz::quoted(otherText) + ": " + check->about());
    }

    if (!std::isfinite(value)) {
        FUZZ_CHECK(fixed.text == nonFiniteText(value), fixed.about());
        FUZZ_CHECK(general.text == nonFiniteText(value), general.about());
        return 0;
    }
    checkFixed(fixed);
    checkGeneral(general);
    return 0;
}
