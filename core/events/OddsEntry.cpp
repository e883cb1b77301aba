// Reading and showing odds in each format. A fraction or a price is read whole before anything is
// stored, so a text is either taken entirely or handed on to the decimal reading.
#include "core/events/OddsEntry.h"

#include "core/numbers/NumberText.h"
#include "core/numbers/TextMatch.h"
#include "core/numbers/WideRatio.h"

#include "core/numbers/Failure.h"

#include <algorithm>
#include <array>
#include <optional>

namespace core {

namespace {

using Wide = WideInt;

// A cursor over typed text that reads spaces and whole numbers.
struct Cursor {
    std::string_view text;
    std::size_t at = 0;

    void skipSpaces()
    {
        while (at < text.size() && text[at] == ' ')
            ++at;
    }
    bool take(std::string_view expected)
    {
        if (!text.substr(at).starts_with(expected))
            return false;
        at += expected.size();
        return true;
    }
    // Digits for a whole number up to OddsPartLimit; none when there are none or it is larger.
    std::optional<std::int64_t> whole()
    {
        const std::size_t start = at;
        std::int64_t value = 0;
        bool tooLarge = false;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            value = tooLarge ? value : value * 10 + (text[at] - '0');
            tooLarge = tooLarge || value > OddsPartLimit;
            ++at;
        }
        if (at == start || tooLarge)
            return std::nullopt;
        return value;
    }
    bool atEnd() const { return at == text.size(); }
};

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The fraction a/b of "a/b" or "evens", none for any other text.
std::optional<std::array<std::int64_t, 2>> fractionOf(std::string_view text)
{
    if (equalIgnoringCase(trimmed(text), "evens") || equalIgnoringCase(trimmed(text), "evs"))
        return std::array<std::int64_t, 2>{1, 1};
    Cursor cursor{text};
    cursor.skipSpaces();
    const std::optional<std::int64_t> a = cursor.whole();
    cursor.skipSpaces();
    if (!a || !cursor.take("/"))
        return std::nullopt;
    cursor.skipSpaces();
    const std::optional<std::int64_t> b = cursor.whole();
    cursor.skipSpaces();
    if (!b || *b < 1 || !cursor.atEnd())
        return std::nullopt;
    return std::array<std::int64_t, 2>{*a, *b};
}

// A number with an optional sign and decimals but no exponent, as prices and exact decimals are
// written: "+150.0", "-110", "1.825".
struct PlainNumber {
    bool negative = false;
    bool withSign = false;
    bool withPoint = false;
    std::string_view wholeDigits;
    std::string_view decimals;
};

// The plain number the text is, none for any other text. The decimals follow "." or the
// separator; `minusSign` also takes "−" for the minus.
std::optional<PlainNumber> plainNumber(std::string_view text, char separator, bool minusSign)
{
    Cursor cursor{text};
    PlainNumber number;
    const auto digits = [&cursor] {
        const std::size_t start = cursor.at;
        while (cursor.at < cursor.text.size() && cursor.text[cursor.at] >= '0' && cursor.text[cursor.at] <= '9')
            ++cursor.at;
        return cursor.text.substr(start, cursor.at - start);
    };
    cursor.skipSpaces();
    number.negative = cursor.take("-") || (minusSign && cursor.take("\u2212"));
    number.withSign = number.negative || cursor.take("+");
    number.wholeDigits = digits();
    number.withPoint = cursor.take(".") || cursor.take(std::string_view(&separator, 1));
    if (number.withPoint)
        number.decimals = digits();
    cursor.skipSpaces();
    if ((number.wholeDigits.empty() && number.decimals.empty()) || !cursor.atEnd())
        return std::nullopt;
    return number;
}

// Whether the text, spaces aside, begins with a sign.
bool signedText(std::string_view text)
{
    Cursor cursor{text};
    cursor.skipSpaces();
    return cursor.take("-") || cursor.take("\u2212") || cursor.take("+");
}

// The whole number the digits spell, none beyond `limit`.
std::optional<std::int64_t> wholeOf(std::string_view digits, std::int64_t limit)
{
    std::int64_t value = 0;
    for (const char digit : digits) {
        if (value > (limit - (digit - '0')) / 10)
            return std::nullopt;
        value = value * 10 + (digit - '0');
    }
    return value;
}

enum class PriceReading { None, Price, NoPrice };

// Reads an American price as the fraction a/b of 1 + a/b. A whole number is a price or, outside
// 100 to 1,000,000, no price (`NoPrice`); so is a number with decimals that has a sign or a
// magnitude of 100 or more, a price only when its decimals are all zeros. `None` for any other
// text, which is read as in decimal.
PriceReading americanPrice(std::string_view text, char separator, std::array<std::int64_t, 2> &fraction)
{
    const std::optional<PlainNumber> number = plainNumber(text, separator, true);
    if (!number || (number->wholeDigits.empty() && !number->withSign))
        return PriceReading::None;
    const std::optional<std::int64_t> price = wholeOf(number->wholeDigits, OddsPartLimit);
    if (number->withPoint && !number->withSign && price && *price < 100)
        return PriceReading::None;
    if (!price || *price < 100 || number->decimals.find_first_not_of('0') != std::string_view::npos)
        return PriceReading::NoPrice;
    fraction = number->negative ? std::array<std::int64_t, 2>{100, *price} : std::array<std::int64_t, 2>{*price, 100};
    return PriceReading::Price;
}

// The odds × 10000 of a number with at most four decimals, none for one with more (trailing
// zeros aside); a magnitude beyond OddsLimit throws FloatingPointError, as the decimal reading
// of such a number does.
std::optional<std::int64_t> tenThousandths(const PlainNumber &number)
{
    std::string_view decimals = number.decimals;
    while (!decimals.empty() && decimals.back() == '0')
        decimals.remove_suffix(1);
    std::string scaled(number.wholeDigits);
    scaled += decimals.substr(0, 4);
    scaled.append(4 - std::min<std::size_t>(decimals.size(), 4), '0');
    const std::optional<std::int64_t> magnitude = wholeOf(scaled, OddsLimit);
    if (!magnitude)
        throw FloatingPointError::invalidOperation();
    if (decimals.size() > 4)
        return std::nullopt;
    return number.negative ? -*magnitude : *magnitude;
}

// Stores the decimal reading of the text; whether it was a number.
bool enterDecimal(EventRecord &event, std::string_view text, char separator)
{
    const std::optional<long double> odds = oddsNumber(text, separator);
    setOdds(event, odds.value_or(0.0L));
    return odds.has_value();
}

// The odds as the exact decimal format shows them: every decimal they hold, at least two.
std::string exactDecimalText(std::int64_t scaled, char separator)
{
    const std::uint64_t magnitude
        = scaled < 0 ? 0u - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    std::string decimals = std::to_string(magnitude % 10000 + 10000).substr(1);
    while (decimals.size() > 2 && decimals.back() == '0')
        decimals.pop_back();
    return (scaled < 0 ? "-" : "") + std::to_string(magnitude / 10000) + separator + decimals;
}

std::string wholeText(Wide value) { return integerText(static_cast<std::int64_t>(value)); }

} // namespace

bool enterOdds(EventRecord &event, std::string_view text, OddsFormat format, char separator)
{
    if (format == OddsFormat::Fractional) {
        if (const auto fraction = fractionOf(text)) {
            setOddsRatio(event, (*fraction)[0], (*fraction)[1], OddsFormat::Fractional);
            return true;
        }
    } else if (format == OddsFormat::American) {
        std::array<std::int64_t, 2> fraction{};
        switch (americanPrice(text, separator, fraction)) {
        case PriceReading::Price:
            setOddsRatio(event, fraction[0], fraction[1], OddsFormat::American);
            return true;
        case PriceReading::NoPrice: {
            // A number with decimals beyond the range still fails, as its decimal reading did.
            if (EventRecord decimal = event; text.find_first_of(std::string{'.', separator}) != std::string_view::npos)
                enterDecimal(decimal, text, separator);
            setOdds(event, 0.0L); // as a decimal cell takes text that is no number
            return false;
        }
        case PriceReading::None:
            // A number with an exponent reads as a decimal only where one without would: unsigned
            // and below 100 ("1.5e0"); "-1e2" or "1.5e2" is no price, never decimal odds of -100.
            if (const std::optional<long double> odds = oddsNumber(text, separator);
                odds && (signedText(text) || *odds >= 100 || *odds <= -100)) {
                EventRecord decimal = event; // beyond the range fails, as its decimal reading does
                enterDecimal(decimal, text, separator);
                setOdds(event, 0.0L);
                return false;
            }
            break;
        }
    } else if (format == OddsFormat::DecimalExact) {
        if (const std::optional<PlainNumber> number = plainNumber(text, separator, false)) {
            const std::optional<std::int64_t> scaled = tenThousandths(*number);
            if (!scaled) {
                setOdds(event, 0.0L);
                return false;
            }
            setExactDecimalOdds(event, *scaled);
            return true;
        }
    }
    return enterDecimal(event, text, separator);
}

std::string oddsTextIn(const EventRecord &event, OddsFormat format, char separator)
{
    // d - 1 = a / b, with b above 0.
    const Wide scale = Wide{OddsScale} * event.OddsDenominator;
    Wide a = Wide{event.Odds} - scale;
    Wide b = scale;
    if (format == OddsFormat::DecimalExact && event.OddsDenominator == 1)
        return exactDecimalText(event.Odds, separator);
    if ((format == OddsFormat::Fractional || format == OddsFormat::American) && a >= 0) {
        const Wide common = a == 0 ? b : greatestCommonDivisor(a, b);
        a /= common;
        b /= common;
        if (format == OddsFormat::Fractional && a <= OddsPartLimit && b <= OddsPartLimit)
            return a == 1 && b == 1 ? std::string("evens") : wholeText(a) + "/" + wholeText(b);
        // Decision: an American price is shown only when it is whole: +A for odds from 2, -A below.
        if (format == OddsFormat::American && a >= b && (100 * a) % b == 0 && 100 * a / b <= OddsPartLimit)
            return "+" + wholeText(100 * a / b);
        if (format == OddsFormat::American && a > 0 && a < b && (100 * b) % a == 0 && 100 * b / a <= OddsPartLimit)
            return "-" + wholeText(100 * b / a);
    }
    return oddsText(oddsValue(event), separator);
}

std::string_view oddsFormatName(OddsFormat format)
{
    switch (format) {
    case OddsFormat::Fractional:
        return "fractional";
    case OddsFormat::American:
        return "american";
    case OddsFormat::DecimalExact:
        return "decimalExact";
    case OddsFormat::Decimal:
        break;
    }
    return "decimal";
}

std::optional<OddsFormat> oddsFormatNamed(std::string_view name)
{
    for (const OddsFormat format : OddsFormats)
        if (name == oddsFormatName(format))
            return format;
    return std::nullopt;
}

} // namespace core
