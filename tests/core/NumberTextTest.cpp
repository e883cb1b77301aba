// The fixed and general forms and number entry, with both separators.
#include "core/numbers/NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>

namespace {

// One expected text for a value at a given precision and digits. In the fixed cases, precision
// counts significant digits and digits counts decimals: 100.25 at precision 4 keeps 100.3 and then
// pads to 100.30. In scientific texts, the exponent is written with two digits when digits is 2
// ("1E04") and with four when it is 4 ("1E0006"); digits of 5 leaves "1E300" unpadded.
struct FormCase {
    long double value;
    int precision;
    int digits;
    // Only a "." appears in each expected text, so withComma can derive the comma version.
    std::string text; // with "." as separator
};
// Names a failing parameter by its expected text, which also tells the cases apart.
std::ostream &operator<<(std::ostream &out, const FormCase &c) { return out << c.text; }

// Swaps every "." for ",", so "1.235E04" becomes "1,235E04". This is enough because the expected
// texts hold no other point.
std::string withComma(std::string text)
{
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

class FixedForm : public ::testing::TestWithParam<FormCase> { };

// Rounding to the precision comes before the form is chosen. 999.995 rounds to 1000.00 and stays
// fixed, while 9999.994 rounds to 10000, five integer digits against a precision of 4, and turns
// scientific as "1E04". A value that rounds to zero, such as -0.004, is written without a sign.
TEST_P(FixedForm, WritesTheExpectedText)
{
    const auto &c = GetParam();
    // Each case is checked with both separators, and the text must match exactly apart from "."
    // becoming ",".
    EXPECT_EQ(core::fixedText(c.value, c.precision, c.digits, '.'), c.text);
    EXPECT_EQ(core::fixedText(c.value, c.precision, c.digits, ','), withComma(c.text));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Odds, FixedForm, ::testing::Values(
    FormCase{1.25L, 4, 2, "1.25"}, FormCase{100.25L, 4, 2, "100.30"}, FormCase{123.456L, 4, 2, "123.50"},
    FormCase{1234.5L, 4, 2, "1235.00"},
    FormCase{999.995L, 4, 2, "1000.00"},  // the carry adds an integer digit
    FormCase{9999.994L, 4, 2, "1E04"},    // past the precision: scientific
    FormCase{12345.678L, 4, 2, "1.235E04"}, FormCase{-12345.678L, 4, 2, "-1.235E04"},
    FormCase{0.995L, 4, 2, "1.00"}, FormCase{0.045L, 4, 2, "0.05"}, FormCase{0.005L, 4, 2, "0.01"},
    FormCase{0.004L, 4, 2, "0.00"}, FormCase{-0.004L, 4, 2, "0.00"}, // a rounded zero loses its sign
    FormCase{0.0L, 4, 2, "0.00"}, FormCase{-1.5L, 4, 2, "-1.50"}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Products, FixedForm, ::testing::Values(
    FormCase{1.953125L, 6, 4, "1.9531"}, FormCase{3.8146972656L, 6, 4, "3.8147"},
    FormCase{1234.5L, 6, 4, "1234.5000"}, FormCase{12345.678L, 6, 4, "12345.7000"},
    FormCase{1234567.0L, 6, 4, "1.23457E0006"}, FormCase{0.00005L, 6, 4, "0.0001"},
    FormCase{-0.00004L, 6, 4, "0.0000"}, FormCase{1.5e20L, 6, 4, "1.5E0020"}, FormCase{1e48L, 6, 4, "1E0048"},
    FormCase{4.465L, 6, 4, "4.4650"}));
// clang-format on

class GeneralForm : public ::testing::TestWithParam<FormCase> { };

// The general form keeps precision significant digits and drops trailing zeros, so 20 gives "20"
// and 1.953125 gives "1.95313". It turns scientific once the rounded exponent reaches the
// precision: 999999.5 rounds to 1000000 and gives "1E0006". It also turns scientific below an
// exponent of -4: 0.0001234 stays fixed, while 0.00001234 gives "1.234E-0005".
TEST_P(GeneralForm, WritesTheExpectedText)
{
    const auto &c = GetParam();
    EXPECT_EQ(core::generalText(c.value, c.precision, c.digits, '.'), c.text);
    EXPECT_EQ(core::generalText(c.value, c.precision, c.digits, ','), withComma(c.text));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Totals, GeneralForm, ::testing::Values(
    FormCase{20.0L, 6, 4, "20"}, FormCase{39.0625L, 6, 4, "39.0625"}, FormCase{12.3456789L, 6, 4, "12.3457"},
    FormCase{1.953125L, 6, 4, "1.95313"}, FormCase{1.0L / 3.0L, 6, 4, "0.333333"},
    FormCase{123456.5L, 6, 4, "123457"}, FormCase{999999.5L, 6, 4, "1E0006"},
    FormCase{1234567.8L, 6, 4, "1.23457E0006"}, FormCase{0.0001234L, 6, 4, "0.0001234"},
    FormCase{0.00001234L, 6, 4, "1.234E-0005"}, FormCase{-0.00001234L, 6, 4, "-1.234E-0005"},
    FormCase{0.0L, 6, 4, "0"}, FormCase{-2.5L, 6, 4, "-2.5"},
    FormCase{14.524999999999999L, 6, 4, "14.525"},
    FormCase{1e300L, 6, 5, "1E300"})); // more than four exponent digits asked: no padding
// clang-format on

TEST(FigureForms, EachFigureShowsInItsForm)
{
    // A product and a bet return in the fixed form, the total in the general form.
    EXPECT_EQ(core::productText(1.953125L, ','), "1,9531");
    // Both lines show the same value, 14.524999999999999, in two forms. A bet return is written in
    // the fixed form with four decimals, "14.5250", and a total in the general form with six
    // significant digits, "14.525".
    EXPECT_EQ(core::returnText(14.524999999999999, '.'), "14.5250");
    EXPECT_EQ(core::totalText(14.524999999999999, '.'), "14.525");
    // 1953125000 has ten integer digits, more than the precision of 6, so the total turns
    // scientific as 1.95313E0009, with a comma as the separator.
    EXPECT_EQ(core::totalText(1953125000.0, ','), "1,95313E0009");
    // Both infinities and NaN all give "Overflow" rather than a number.
    for (const double beyond : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(core::totalText(beyond, '.'), "Overflow");
}

// A column sized for the widest text of a magnitude holds every figure up to that magnitude, of
// either sign when it may be negative.
TEST(WidestFigure, NoFigureUpToTheMagnitudeIsWider)
{
    // The magnitudes cover short fixed texts, long fixed texts and scientific texts, up to 7e300.
    // Each is scaled down by the fractions, so the sizing is tested below the magnitude as well as
    // at it.
    for (const long double magnitude : {1.25L, 15.625L, 99999.5L, 9.99997e11L, 1.5e48L, 7.0e300L}) {
        for (const bool negative : {false, true}) {
            const std::string widest = core::widestFigureText(magnitude, negative, '.');
            // The widest text starts with a minus sign exactly when negative figures are allowed.
            EXPECT_EQ(widest.front() == '-', negative) << widest;
            for (const long double fraction : {1.0L, 0.999L, 0.5L, 0.123L}) {
                const long double figure = magnitude * fraction * (negative ? -1 : 1);
                // Only the lengths are compared; the product texts may differ from the widest text
                // in every character.
                EXPECT_LE(core::productText(figure, '.').size(), widest.size()) << widest << " for " << figure;
            }
        }
    }
}

// Whole numbers are written with no separator or padding; only a minus sign is added for
// negatives.
TEST(IntegerForm, WritesDigitsAndSign)
{
    EXPECT_EQ(core::integerText(0), "0");
    EXPECT_EQ(core::integerText(2704156), "2704156");
    EXPECT_EQ(core::integerText(-42), "-42");
}

// Each case gives the group string to insert between every three digits of the whole part. A sign
// stays in front ("-1.234.567,25"). Decimals are left alone whichever character separates them,
// and "Overflow" or an empty group leaves the text unchanged.
TEST(GroupedForm, SeparatesEveryThreeDigitsOfTheWholePart)
{
    // The group is a string rather than a char, so a group of several bytes, such as the narrow
    // no-break space, fits.
    const struct {
        std::string_view text;
        std::string_view group;
        std::string_view grouped;
    } cases[] = {
        {"335544300.00", ",", "335,544,300.00"},
        {"16777215", ",", "16,777,215"},
        {"7.50", ",", "7.50"},
        {"999", ",", "999"},
        {"1000", ",", "1,000"},
        {"-1234567,25", ".", "-1.234.567,25"},
        {"123456.0001", "\u202f", "123\u202f456.0001"}, // a narrow no-break space, as French has it
        {"1.67772E0016", ",", "1.67772E0016"},
        {"Overflow", ",", "Overflow"},
        {"1000000", "", "1000000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(core::groupedText(c.text, c.group), c.grouped) << c.text;
}

// Below 100, the odds text equals the fixed form with precision 4 and 2 decimals. From 100 up, it
// keeps both decimals where that form would round: 123.45 stays "123.45", whereas the fixed form
// would give "123.50". Even 920000000000000 stays fixed with ".00" rather than turning scientific.
TEST(OddsForm, KeepsEveryHundredthAndMatchesTheShortFormBelowAHundred)
{
    for (long double odds : {1.25L, 0.0L, -1.5L, 2.5L, 99.99L, 0.05L, -99.99L})
        EXPECT_EQ(core::oddsText(odds, '.'), core::fixedText(odds, 4, 2, '.'));
    EXPECT_EQ(core::oddsText(123.45L, '.'), "123.45");
    EXPECT_EQ(core::oddsText(1234.56L, ','), "1234,56");
    EXPECT_EQ(core::oddsText(-100.01L, '.'), "-100.01");
    EXPECT_EQ(core::oddsText(920000000000000.0L, '.'), "920000000000000.00");
}

// The value is the expected result when the default of 0 is passed, so every unreadable text
// expects 0.
struct EntryCase {
    std::string text;
    char separator;
    long double value; // with default 0
};
std::ostream &operator<<(std::ostream &out, const EntryCase &c)
{
    return out << '"' << c.text << "\" with " << c.separator;
}

class NumberEntry : public ::testing::TestWithParam<EntryCase> { };

// Either the whole text reads as a number, allowing spaces (but not tabs) around it, a sign and a
// missing exponent ("1E" gives 1), or the default comes back. Only the given separator counts:
// "1,5" with "." gives the default. A value beyond the extended range, such as 1E4999, also gives
// the default.
TEST_P(NumberEntry, ReadsTheWholeTextOrGivesTheDefault)
{
    const auto &c = GetParam();
    // Exact equality: the text must read to the same long double that the literal in the case
    // stands for.
    EXPECT_EQ(core::numberEntry(c.text, 0.0L, c.separator), c.value);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Grammar, NumberEntry, ::testing::Values(
    EntryCase{"2.5", '.', 2.5L}, EntryCase{"  2.75  ", '.', 2.75L}, EntryCase{".5", '.', 0.5L},
    EntryCase{"5.", '.', 5.0L}, EntryCase{"1e2", '.', 100.0L}, EntryCase{"1E", '.', 1.0L},
    EntryCase{"-1.5", '.', -1.5L}, EntryCase{"+3", '.', 3.0L}, EntryCase{".", '.', 0.0L},
    EntryCase{"1E-2", '.', 0.01L}, EntryCase{"1E500", '.', 1e500L},
    EntryCase{"1.255", '.', 1.255L}, // correctly rounded to extended
    EntryCase{"1,5", '.', 0.0L}, EntryCase{"abc", '.', 0.0L}, EntryCase{"", '.', 0.0L},
    EntryCase{"  ", '.', 0.0L}, EntryCase{"-", '.', 0.0L}, EntryCase{"1.5.2", '.', 0.0L},
    EntryCase{"\t1", '.', 0.0L}, EntryCase{"1 000", '.', 0.0L}, EntryCase{"1E5000", '.', 0.0L},
    EntryCase{"1E4999", '.', 0.0L}, // beyond the extended range
    EntryCase{"1,5", ',', 1.5L}, EntryCase{"2.5", ',', 0.0L}, EntryCase{"2,", ',', 2.0L}));
// clang-format on

TEST(NumberEntry, GivesTheCallersDefault)
{
    // The caller's default comes back unchanged for unreadable text and plays no part when the
    // text reads.
    EXPECT_EQ(core::numberEntry("x", -7.0L, '.'), -7.0L);
    EXPECT_EQ(core::numberEntry("7", -7.0L, '.'), 7.0L);
}

} // namespace
