// Odds typed and shown in each format, and the result codes.
#include "EventTable.h"
#include "Failure.h"
#include "OddsEntry.h"
#include "Results.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace {

using core::OddsFormat;
using core::OutcomeCode;

constexpr auto Decimal = OddsFormat::Decimal;
constexpr auto Fractional = OddsFormat::Fractional;
constexpr auto American = OddsFormat::American;

// A text typed in a format: the odds it stores, as each format shows them, and the form kept.
struct TypedCase {
    OddsFormat format;
    const char *typed;
    const char *decimal;
    const char *fractional;
    const char *american;
    OddsFormat form;
};
std::ostream &operator<<(std::ostream &out, const TypedCase &c)
{
    return out << core::oddsFormatName(c.format) << " \"" << c.typed << '"';
}

class TypedOdds : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedOdds, StoreTheOddsEachFormatShows)
{
    const TypedCase &c = GetParam();
    core::EventRecord event;
    core::enterOdds(event, c.typed, c.format, '.');
    EXPECT_EQ(core::oddsTextIn(event, Decimal, '.'), c.decimal);
    EXPECT_EQ(core::oddsTextIn(event, Fractional, '.'), c.fractional);
    EXPECT_EQ(core::oddsTextIn(event, American, '.'), c.american);
    EXPECT_EQ(event.Form, c.form);
    EXPECT_EQ(event.Outcome, OutcomeCode::Won);

    // What a format shows reads back, in that format, to the same odds.
    const std::string shown = core::oddsTextIn(event, c.format, '.');
    core::EventRecord again;
    core::enterOdds(again, shown, c.format, '.');
    EXPECT_TRUE(core::oddsValue(again) == core::oddsValue(event)) << shown;
}

INSTANTIATE_TEST_SUITE_P(
    LadderPrices, TypedOdds,
    ::testing::Values(TypedCase{Fractional, "8/13", "1.62", "8/13", "1.62", Fractional},
                      TypedCase{Fractional, "10/11", "1.91", "10/11", "-110", Fractional},
                      TypedCase{Fractional, "100/30", "4.33", "10/3", "4.33", Fractional},
                      TypedCase{Fractional, "5/6", "1.83", "5/6", "-120", Fractional},
                      TypedCase{Fractional, " 5 / 2 ", "3.50", "5/2", "+250", Fractional},
                      TypedCase{Fractional, "EvS", "2.00", "evens", "+100", Fractional},
                      TypedCase{Fractional, "evens", "2.00", "evens", "+100", Fractional},
                      TypedCase{Fractional, "0/7", "1.00", "0/1", "1.00", Fractional},
                      TypedCase{Fractional, "1000000/1", "1000001.00", "1000000/1", "1000001.00", Fractional},
                      TypedCase{Fractional, "1.83", "1.83", "83/100", "1.83", Decimal},
                      TypedCase{American, "-110", "1.91", "10/11", "-110", American},
                      TypedCase{American, "+150", "2.50", "3/2", "+150", American},
                      TypedCase{American, "150", "2.50", "3/2", "+150", American},
                      TypedCase{American, "-100", "2.00", "evens", "+100", American},
                      TypedCase{American, "\u2212" "120", "1.83", "5/6", "-120", American},
                      TypedCase{American, "-1000000", "1.00", "1/10000", "-1000000", American},
                      TypedCase{American, "1.91", "1.91", "91/100", "1.91", Decimal},
                      TypedCase{Decimal, "2.5", "2.50", "3/2", "+150", Decimal},
                      // Negative odds are a decimal below zero, never an American price.
                      TypedCase{Decimal, "-200", "-200.00", "-200.00", "-200.00", Decimal},
                      TypedCase{Decimal, "0.5", "0.50", "0.50", "0.50", Decimal},
                      TypedCase{Decimal, "5/2", "0.00", "0.00", "0.00", Decimal}));

// Text a format cannot read stores odds of 0, as a decimal cell does with text that is no number.
class UnreadableOdds : public ::testing::TestWithParam<std::pair<OddsFormat, const char *>> {};

TEST_P(UnreadableOdds, StoreOddsOfZero)
{
    core::EventRecord event;
    core::enterOdds(event, "5/6", Fractional, '.');
    core::enterOdds(event, GetParam().second, GetParam().first, '.');
    EXPECT_EQ(event, (core::EventRecord{0, OutcomeCode::Won, 1, Decimal}));
}

INSTANTIATE_TEST_SUITE_P(Malformed, UnreadableOdds,
                         ::testing::Values(std::pair{Fractional, "5/0"}, std::pair{Fractional, "1/1000001"},
                                           std::pair{Fractional, "1000001/1"}, std::pair{Fractional, "-5/2"},
                                           std::pair{Fractional, "5/2/1"}, std::pair{Fractional, "5/"},
                                           std::pair{Fractional, "even"}, std::pair{Fractional, ""},
                                           std::pair{American, "99"}, std::pair{American, "-99"},
                                           std::pair{American, "+1000001"}, std::pair{American, "+-150"},
                                           std::pair{American, "-110.5x"}, std::pair{American, "evens"}));

TEST(TypedOdds, BeyondTheRangeFailAndLeaveTheOddsAsTheyWere)
{
    for (const OddsFormat format : {Decimal, Fractional, American}) {
        core::EventRecord event;
        core::enterOdds(event, "-110", American, '.');
        const core::EventRecord before = event;
        EXPECT_THROW(core::enterOdds(event, "1e30", format, '.'), core::FloatingPointError);
        EXPECT_EQ(event, before);
    }
}

TEST(TypedOdds, KeepTheFractionExactlyWhereHundredthsWouldRound)
{
    core::EventRecord fraction;
    core::enterOdds(fraction, "5/6", Fractional, '.');
    core::EventRecord hundredths;
    core::enterOdds(hundredths, "1.83", Fractional, '.');
    EXPECT_TRUE(core::lowerOdds(hundredths, fraction));
    EXPECT_FALSE(core::lowerOdds(fraction, hundredths));
    EXPECT_EQ(core::EffectiveOdds(fraction), 110000.0L / 6.0L);
}

TEST(OddsFormats, AreNamedForSlipsAndTheCommandLine)
{
    for (const OddsFormat format : {Decimal, Fractional, American})
        EXPECT_EQ(core::oddsFormatNamed(core::oddsFormatName(format)), format);
    EXPECT_EQ(core::oddsFormatNamed("American"), std::nullopt);
    EXPECT_EQ(core::oddsFormatNamed("moneyline"), std::nullopt);
}

struct ParsedCase {
    const char *typed;
    OutcomeCode outcome;
};
std::ostream &operator<<(std::ostream &out, const ParsedCase &c) { return out << '"' << c.typed << '"'; }

class TypedResult : public ::testing::TestWithParam<ParsedCase> {};

TEST_P(TypedResult, IsTheNewCodeExactlyOrElseByItsFirstCharacter)
{
    EXPECT_EQ(core::ParseOutcome(GetParam().typed), GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, TypedResult,
    ::testing::Values(ParsedCase{"+", OutcomeCode::Won}, ParsedCase{"-", OutcomeCode::Lost},
                      ParsedCase{"1", OutcomeCode::Returned}, ParsedCase{"h+", OutcomeCode::HalfWon},
                      ParsedCase{"H+", OutcomeCode::HalfWon}, ParsedCase{"h-", OutcomeCode::HalfLost},
                      ParsedCase{"dh2", OutcomeCode::DeadHeat2}, ParsedCase{"DH3", OutcomeCode::DeadHeat3},
                      ParsedCase{"dH4", OutcomeCode::DeadHeat4}, ParsedCase{"dh5", OutcomeCode::Lost},
                      ParsedCase{"h+ ", OutcomeCode::Lost}, ParsedCase{"h", OutcomeCode::Lost},
                      ParsedCase{"+dh2", OutcomeCode::Won}, ParsedCase{"1h+", OutcomeCode::Returned},
                      ParsedCase{"", OutcomeCode::Lost}));

TEST(ResultTable, NamesEveryResultOnceAndReadsItsTextBack)
{
    std::set<std::string_view> texts;
    std::set<std::string_view> slipNames;
    std::set<std::string_view> spoken;
    for (const core::ResultEntry &entry : core::resultTable()) {
        EXPECT_EQ(core::ParseOutcome(entry.text), entry.code);
        EXPECT_EQ(core::outcomeOfSlipName(entry.slipName), entry.code);
        EXPECT_EQ(core::outcomeText(entry.code), entry.text);
        texts.insert(entry.text);
        slipNames.insert(entry.slipName);
        spoken.insert(entry.spokenName);
    }
    EXPECT_EQ(texts.size(), 8u);
    EXPECT_EQ(slipNames.size(), 8u);
    EXPECT_EQ(spoken.size(), 8u);
    EXPECT_EQ(core::resultTable()[0].text, "+");
    EXPECT_EQ(core::resultTable()[1].text, "-");
    EXPECT_EQ(core::resultTable()[2].text, "1");
    EXPECT_EQ(core::outcomeOfSlipName("won "), std::nullopt);
}

} // namespace
