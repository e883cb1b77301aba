// The number edit's text rules: what typing may enter, how a text reads, rounding and limits.
#include "core/numbers/NumberEditText.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

std::string narrow(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

struct ReadCase {
    std::u16string_view text;
    char16_t separator;
    std::optional<double> number;
};
std::ostream &operator<<(std::ostream &out, const ReadCase &c) { return out << '"' << narrow(c.text) << '"'; }
class TypedNumber : public ::testing::TestWithParam<ReadCase> { };

TEST_P(TypedNumber, ReadsTheNumberWritten)
{
    const auto &c = GetParam();
    EXPECT_EQ(core::typedNumber(c.text, c.separator), c.number);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Plain, TypedNumber, ::testing::Values(
    ReadCase{u"1.5", u'.', 1.5},
    ReadCase{u"  +2,5  ", u',', 2.5},       // spaces around, a plus sign
    ReadCase{u"1,5", u'.', 1.5},            // "," reads as the separator too
    ReadCase{u"1.5", u',', 1.5},            // and so does "."
    ReadCase{u"1;25", u';', 1.25},          // the edit's own separator
    ReadCase{u"15e-2", u'.', 0.15},
    ReadCase{u"2.5E+1", u'.', 25.0}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(MissingDigitsReadAsZero, TypedNumber, ::testing::Values(
    ReadCase{u".", u'.', 0.0},
    ReadCase{u"+", u'.', 0.0},
    ReadCase{u"5e", u'.', 5.0},
    ReadCase{u"5e-", u'.', 5.0},
    ReadCase{u"e5", u'.', 0.0},
    ReadCase{u"   ", u'.', 0.0},             // blank: the edit itself takes it as no value
    ReadCase{u"", u'.', 0.0}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(BeyondTheDoubleRange, TypedNumber, ::testing::Values(
    ReadCase{u"100e306", u'.', 1e308},
    ReadCase{u"1000e306", u'.', Infinity},   // the first digit above the units: too large
    ReadCase{u"0.001e309", u'.', 1e306},     // the leading zeros bring it back in range
    ReadCase{u"1e-400", u'.', 0.0},
    ReadCase{u"0.0001e-320", u'.', 0.0},
    ReadCase{u"0000e999", u'.', 0.0},        // no significant digit at all
    ReadCase{u"1e99999999999999", u'.', Infinity},
    ReadCase{u"1e-99999999999999", u'.', 0.0}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(NotATypedNumber, TypedNumber, ::testing::Values(
    ReadCase{u"-5", u'.', std::nullopt},     // no minus sign: the edit takes no negative number
    ReadCase{u"1 2", u'.', std::nullopt},
    ReadCase{u"1.2.3", u'.', std::nullopt},
    ReadCase{u"1e+-2", u'.', std::nullopt},
    ReadCase{u"inf", u'.', std::nullopt},
    ReadCase{u"1\u00a05", u'.', std::nullopt}, // a no-break space is no space
    ReadCase{u"1;5", u'.', std::nullopt}));    // ";" separates only when it is the separator
// clang-format on

struct TypingCase {
    std::u16string_view text;
    std::u16string_view shown;
    int decimals;
    bool typeable;
};
std::ostream &operator<<(std::ostream &out, const TypingCase &c)
{
    return out << '"' << narrow(c.text) << "\" over \"" << narrow(c.shown) << "\", " << c.decimals << " decimals";
}
class MayBeTyped : public ::testing::TestWithParam<TypingCase> { };

TEST_P(MayBeTyped, AcceptsEveryBeginningOfANumberWithinTheDecimals)
{
    const auto &c = GetParam();
    EXPECT_EQ(core::mayBeTyped(c.text, c.shown, c.decimals, u'.'), c.typeable);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Grammar, MayBeTyped, ::testing::Values(
    TypingCase{u"", u"", 2, true},
    TypingCase{u"  1", u"", 2, true},         // spaces may lead
    TypingCase{u"1 ", u"", 2, false},         // but not follow: they would only stop the next digit
    TypingCase{u"+", u"", 2, true},
    TypingCase{u"-", u"", 2, false},
    TypingCase{u"1e", u"", 2, true},
    TypingCase{u"1e-", u"", 2, true},
    TypingCase{u"1e-2", u"", 2, true},
    TypingCase{u"1e2.5", u"", 2, false},
    TypingCase{u"x", u"", 2, false}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Decimals, MayBeTyped, ::testing::Values(
    TypingCase{u"1.23", u"", 2, true},
    TypingCase{u"1.234", u"", 2, false},
    TypingCase{u"1", u"", 0, true},
    TypingCase{u"1.", u"", 0, false},         // no separator without decimals
    TypingCase{u"1.234", u"1.2345", 2, true}, // a text shown from code keeps its decimals
    TypingCase{u"1.23456", u"1.2345", 2, false},
    TypingCase{u"1.5", u"-1.5", 0, true}));   // counted in a shown text that could not be typed
// clang-format on

TEST(NumberEditSeparator, DotAndCommaBecomeTheSeparator)
{
    EXPECT_EQ(core::withSeparator(u"1.5,2;", u';'), u"1;5;2;");
    EXPECT_EQ(core::withSeparator(u"1,5", u'.'), u"1.5");
    EXPECT_TRUE(core::isDecimalSeparator(u',', u'.'));
    EXPECT_TRUE(core::isDecimalSeparator(u'\u066b', u'\u066b'));
    EXPECT_FALSE(core::isDecimalSeparator(u';', u'.'));
}

TEST(NumberEditSeparator, ACharacterOfANumbersOwnWritingCannotSeparate)
{
    for (char16_t c : {u'\0', u'0', u'9', u' ', u'+', u'-', u'e', u'E'})
        EXPECT_FALSE(core::canSeparateDecimals(c)) << static_cast<int>(c);
    for (char16_t c : {u'.', u',', u';', u'\'', u'\u066b'})
        EXPECT_TRUE(core::canSeparateDecimals(c)) << static_cast<int>(c);
}

TEST(NumberEditText, OnlySpacesAreBlank)
{
    EXPECT_TRUE(core::isBlank(u""));
    EXPECT_TRUE(core::isBlank(u"   "));
    EXPECT_FALSE(core::isBlank(u" 0 "));
    EXPECT_FALSE(core::isBlank(u"\t"));
}

struct RoundCase {
    double number;
    int places;
    double rounded;
};
std::ostream &operator<<(std::ostream &out, const RoundCase &c)
{
    return out << c.number << " to " << c.places << " places";
}
class RoundedHalfEven : public ::testing::TestWithParam<RoundCase> { };

TEST_P(RoundedHalfEven, RoundsAsTheShownDigitsRead)
{
    const auto &c = GetParam();
    EXPECT_EQ(core::roundedHalfEven(c.number, c.places), c.rounded);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Halves, RoundedHalfEven, ::testing::Values(
    RoundCase{2.675, 2, 2.68},   // the double lies below 2.675; its 15 digits read a half
    RoundCase{2.665, 2, 2.66},   // a half to the even hundredth
    RoundCase{0.125, 2, 0.12},
    RoundCase{0.135, 2, 0.14},
    RoundCase{0.5, 0, 0.0},
    RoundCase{1.5, 0, 2.0},
    RoundCase{2.5, 0, 2.0},
    RoundCase{0.005, 2, 0.0},
    RoundCase{0.0051, 2, 0.01},
    RoundCase{123456789.125, 2, 123456789.12},
    RoundCase{-2.675, 2, -2.68}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Edges, RoundedHalfEven, ::testing::Values(
    RoundCase{0.15, 0, 0.0},     // an exponent below the decimals kept
    RoundCase{0.004, 2, 0.0},    // the first kept digit is already past the number
    RoundCase{0.0004, 2, 0.0},
    RoundCase{9.995, 2, 10.0},   // the carry adds an integer digit
    RoundCase{1e20, 2, 1e20},    // all 15 digits stand before the decimals: unchanged
    RoundCase{1.25, -1, 0.0},    // no negative places reach the edit; such a call cuts to tens
    RoundCase{Infinity, 2, Infinity}));
// clang-format on

TEST(RoundedAndLimited, RoundsFirstThenLimits)
{
    EXPECT_EQ(core::roundedAndLimited(0.15, 0, 1.0, 23.0), 1.0); // rounds to 0, then the minimum
    EXPECT_EQ(core::roundedAndLimited(23.4, 0, 1.0, 23.0), 23.0);
    EXPECT_EQ(core::roundedAndLimited(30.0, 0, 1.0, 23.0), 23.0);
    EXPECT_EQ(core::roundedAndLimited(2.675, 2, 0.01, 1e9), 2.68);
    EXPECT_EQ(core::roundedAndLimited(7.125, 2, 5.0, 5.0), 7.12); // minimum not below maximum: no limit
    EXPECT_EQ(core::roundedAndLimited(Infinity, 2, 0.01, 1e9), 1e9);
}

} // namespace
