// Reading and showing odds in each format. A fraction or a price is read whole before anything is
// stored, so a text is either taken entirely or handed on to the decimal reading.
#include "OddsEntry.h"

#include "NumberText.h"
#include "TextMatch.h"
#include "WideRatio.h"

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

enum class WholeNumber { None, Price, NoPrice };

// Reads an American price as the fraction a/b of 1 + a/b. `None` when the text is no whole
// number, `NoPrice` when it is one that is no price.
WholeNumber americanPrice(std::string_view text, std::array<std::int64_t, 2> &fraction)
{
    Cursor cursor{text};
    cursor.skipSpaces();
    const bool negative = cursor.take("-") || cursor.take("\u2212");
    if (!negative)
        cursor.take("+");
    const std::size_t digitsStart = cursor.at;
    const std::optional<std::int64_t> price = cursor.whole();
    const bool hadDigits = cursor.at != digitsStart;
    cursor.skipSpaces();
    if (!hadDigits || !cursor.atEnd())
        return WholeNumber::None;
    if (!price || *price < 100)
        return WholeNumber::NoPrice;
    fraction = negative ? std::array<std::int64_t, 2>{100, *price} : std::array<std::int64_t, 2>{*price, 100};
    return WholeNumber::Price;
}

std::string wholeText(Wide value) { return integerText(static_cast<std::int64_t>(value)); }

} // namespace

void enterOdds(EventRecord &event, std::string_view text, OddsFormat format, char separator)
{
    if (format == OddsFormat::Fractional) {
        if (const auto fraction = fractionOf(text)) {
            setOddsRatio(event, (*fraction)[0], (*fraction)[1], OddsFormat::Fractional);
            return;
        }
    } else if (format == OddsFormat::American) {
        std::array<std::int64_t, 2> fraction{};
        switch (americanPrice(text, fraction)) {
        case WholeNumber::Price:
            setOddsRatio(event, fraction[0], fraction[1], OddsFormat::American);
            return;
        case WholeNumber::NoPrice:
            setOdds(event, 0.0L); // as a decimal cell takes text that is no number
            return;
        case WholeNumber::None:
            break;
        }
    }
    setOdds(event, oddsEntry(text, separator));
}

std::string oddsTextIn(const EventRecord &event, OddsFormat format, char separator)
{
    // d - 1 = a / b, with b above 0.
    const Wide scale = Wide{OddsScale} * event.OddsDenominator;
    Wide a = Wide{event.Odds} - scale;
    Wide b = scale;
    if (format != OddsFormat::Decimal && a >= 0) {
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
    case OddsFormat::Decimal:
        break;
    }
    return "decimal";
}

std::optional<OddsFormat> oddsFormatNamed(std::string_view name)
{
    for (const OddsFormat format : {OddsFormat::Decimal, OddsFormat::Fractional, OddsFormat::American})
        if (name == oddsFormatName(format))
            return format;
    return std::nullopt;
}

} // namespace core
