// Odds typed and shown in each format, and the result codes.
#include "core/events/EventTable.h"
#include "core/numbers/Failure.h"
#include "core/events/OddsEntry.h"
#include "core/events/Results.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace {

using core::OddsFormat;
using core::OutcomeCode;

// Short names for the four formats; Exact is the format named DecimalExact.
constexpr auto Decimal = OddsFormat::Decimal;
constexpr auto Fractional = OddsFormat::Fractional;
constexpr auto American = OddsFormat::American;
constexpr auto Exact = OddsFormat::DecimalExact;

// A text typed in a format: the odds it stores, as each format shows them, and the form kept.
struct TypedCase {
    // The format in which the text is typed.
    OddsFormat format;
    const char *typed;
    // The expected texts of the stored odds in each of the four formats, all with "." as the
    // separator.
    const char *decimal;
    const char *fractional;
    const char *american;
    const char *exact;
    // The format the record keeps in Form after entry. This need not be the typed format: "1.83"
    // typed as fractional is kept as a decimal.
    OddsFormat form;
};
std::ostream &operator<<(std::ostream &out, const TypedCase &c)
{
    return out << core::oddsFormatName(c.format) << " \"" << c.typed << '"';
}

class TypedOdds : public ::testing::TestWithParam<TypedCase> { };

// Entry must store odds that every format shows as expected. Then the text the typed format shows
// is entered into a second record, and its odds must equal the first record's. For example,
// "100/30" shows as "10/3", which must read back to the same odds.
TEST_P(TypedOdds, StoreTheOddsEachFormatShows)
{
    const TypedCase &c = GetParam();
    core::EventRecord event;
    // Every text here is read as odds, but for the one that stores 0.
    EXPECT_EQ(core::enterOdds(event, c.typed, c.format, '.'), std::string_view(c.decimal) != "0.00");
    EXPECT_EQ(core::oddsTextIn(event, Decimal, '.'), c.decimal);
    EXPECT_EQ(core::oddsTextIn(event, Fractional, '.'), c.fractional);
    EXPECT_EQ(core::oddsTextIn(event, American, '.'), c.american);
    EXPECT_EQ(core::oddsTextIn(event, Exact, '.'), c.exact);
    EXPECT_EQ(event.Form, c.form);
    // After entry, the result of the record is Won in every case.
    EXPECT_EQ(event.Outcome, OutcomeCode::Won);

    // What a format shows reads back, in that format, to the same odds.
    const std::string shown = core::oddsTextIn(event, c.format, '.');
    core::EventRecord again;
    core::enterOdds(again, shown, c.format, '.');
    // The comparison is on oddsValue, not on the shown texts, so a text that rounds, such as 4.33
    // for 10/3, would fail this check unless the fraction form reads back.
    EXPECT_TRUE(core::oddsValue(again) == core::oddsValue(event)) << shown;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    LadderPrices, TypedOdds,
    ::testing::Values(TypedCase{Fractional, "8/13", "1.62", "8/13", "1.62", "1.62", Fractional},
                      TypedCase{Fractional, "10/11", "1.91", "10/11", "-110", "1.91", Fractional},
                      TypedCase{Fractional, "100/30", "4.33", "10/3", "4.33", "4.33", Fractional},
                      TypedCase{Fractional, "5/6", "1.83", "5/6", "-120", "1.83", Fractional},
                      TypedCase{Fractional, " 5 / 2 ", "3.50", "5/2", "+250", "3.50", Fractional},
                      TypedCase{Fractional, "EvS", "2.00", "evens", "+100", "2.00", Fractional},
                      TypedCase{Fractional, "evens", "2.00", "evens", "+100", "2.00", Fractional},
                      TypedCase{Fractional, "0/7", "1.00", "0/1", "1.00", "1.00", Fractional},
                      TypedCase{Fractional, "1000000/1", "1000001.00", "1000000/1", "1000001.00", "1000001.00", Fractional},
                      TypedCase{Fractional, "1.83", "1.83", "83/100", "1.83", "1.83", Decimal},
                      TypedCase{American, "-110", "1.91", "10/11", "-110", "1.91", American},
                      TypedCase{American, "+150", "2.50", "3/2", "+150", "2.50", American},
                      TypedCase{American, "150", "2.50", "3/2", "+150", "2.50", American},
                      TypedCase{American, "-100", "2.00", "evens", "+100", "2.00", American},
                      TypedCase{American, "\u2212" "120", "1.83", "5/6", "-120", "1.83", American},
                      TypedCase{American, "-1000000", "1.00", "1/10000", "-1000000", "1.0001", American},
                      TypedCase{American, "1.91", "1.91", "91/100", "1.91", "1.91", Decimal},
                      TypedCase{Decimal, "2.5", "2.50", "3/2", "+150", "2.50", Decimal},
                      // Negative odds are a decimal below zero, never an American price.
                      TypedCase{Decimal, "-200", "-200.00", "-200.00", "-200.00", "-200.00", Decimal},
                      TypedCase{Decimal, "0.5", "0.50", "0.50", "0.50", "0.50", Decimal},
                      TypedCase{Decimal, "5/2", "0.00", "0.00", "0.00", "0.00", Decimal}));
// clang-format on

// American prices written with decimals that are all zeros are the prices; exact decimals keep
// their thousandths and ten-thousandths, which hundredths would round.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    PricesAndExactDecimals, TypedOdds,
    ::testing::Values(TypedCase{American, "+150.0", "2.50", "3/2", "+150", "2.50", American},
                      TypedCase{American, "150.00", "2.50", "3/2", "+150", "2.50", American},
                      TypedCase{American, "-110.0", "1.91", "10/11", "-110", "1.91", American},
                      TypedCase{American, " \u2212" "120. ", "1.83", "5/6", "-120", "1.83", American},
                      TypedCase{American, "2.75", "2.75", "7/4", "+175", "2.75", Decimal},
                      TypedCase{American, "99.5", "99.50", "197/2", "+9850", "99.50", Decimal},
                      TypedCase{American, "99.0", "99.00", "98/1", "+9800", "99.00", Decimal},
                      TypedCase{American, "2.75e0", "2.75", "7/4", "+175", "2.75", Decimal},
                      TypedCase{Exact, "1.825", "1.83", "33/40", "1.83", "1.825", Exact},
                      TypedCase{Exact, "1.975", "1.98", "39/40", "1.98", "1.975", Exact},
                      TypedCase{Exact, "2.075", "2.08", "43/40", "2.08", "2.075", Exact},
                      TypedCase{Exact, " 1.82500 ", "1.83", "33/40", "1.83", "1.825", Exact},
                      TypedCase{Exact, "1.0001", "1.00", "1/10000", "-1000000", "1.0001", Exact},
                      TypedCase{Exact, "2.5", "2.50", "3/2", "+150", "2.50", Exact},
                      TypedCase{Exact, "+3", "3.00", "2/1", "+200", "3.00", Exact},
                      TypedCase{Exact, ".5", "0.50", "0.50", "0.50", "0.50", Exact},
                      TypedCase{Exact, "-0.125", "-0.13", "-0.13", "-0.13", "-0.125", Exact},
                      TypedCase{Exact, "922337203685477.58", "922337203685477.58", "922337203685477.58",
                                "922337203685477.58", "922337203685477.58", Exact},
                      TypedCase{Exact, "2.5e0", "2.50", "3/2", "+150", "2.50", Decimal},
                      TypedCase{Fractional, "33/40", "1.83", "33/40", "1.83", "1.825", Fractional},
                      TypedCase{Fractional, "5/6", "1.83", "5/6", "-120", "1.83", Fractional}));
// clang-format on

// Text a format cannot read stores odds of 0, as a decimal cell does with text that is no number.
class UnreadableOdds : public ::testing::TestWithParam<std::pair<OddsFormat, const char *>> { };

// "5/6" is entered first, so the record holds odds, a form and a result that the failed entry must
// overwrite. An unreadable text makes enterOdds return false and leaves the record equal to one
// built from 0, Won, 1 and Decimal: odds of zero in decimal form.
TEST_P(UnreadableOdds, StoreOddsOfZero)
{
    core::EventRecord event;
    core::enterOdds(event, "5/6", Fractional, '.');
    EXPECT_FALSE(core::enterOdds(event, GetParam().second, GetParam().first, '.'));
    EXPECT_EQ(event, (core::EventRecord{0, OutcomeCode::Won, 1, Decimal}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Malformed, UnreadableOdds,
                         ::testing::Values(std::pair{Fractional, "5/0"}, std::pair{Fractional, "1/1000001"},
                                           std::pair{Fractional, "1000001/1"}, std::pair{Fractional, "-5/2"},
                                           std::pair{Fractional, "5/2/1"}, std::pair{Fractional, "5/"},
                                           std::pair{Fractional, "even"}, std::pair{Fractional, ""},
                                           std::pair{American, "99"}, std::pair{American, "-99"},
                                           std::pair{American, "+1000001"}, std::pair{American, "+-150"},
                                           std::pair{American, "-110.5x"}, std::pair{American, "evens"},
                                           std::pair{American, "+150.5"}, std::pair{American, "150.01"},
                                           std::pair{American, "-1.5"}, std::pair{American, "+2.75"},
                                           std::pair{American, "+.5"}, std::pair{American, "1000001.0"},
                                           std::pair{American, "-1e2"}, std::pair{American, "+1e2"},
                                           std::pair{American, "1.5e2"}, std::pair{American, " +1.5E2"},
                                           std::pair{Fractional, "5/2."}, std::pair{Decimal, "abc"},
                                           std::pair{Decimal, ""}, std::pair{Exact, "1.82501"},
                                           std::pair{Exact, "1.825x"}, std::pair{Exact, "\u2212" "1.5"},
                                           std::pair{Exact, "evens"}));
// clang-format on

TEST(TypedOdds, BeyondTheRangeFailAndLeaveTheOddsAsTheyWere)
{
    // Each format is tried with texts beyond the range. The record first holds -110 in American
    // form, and after the throw it must equal its copy from before the entry. So a
    // FloatingPointError leaves every field as it was.
    for (const OddsFormat format : core::OddsFormats)
        for (const char *typed : {"1e30", "+1e30", "92233720368547758.1", "-99999999999999999999.5"}) {
            core::EventRecord event;
            core::enterOdds(event, "-110", American, '.');
            const core::EventRecord before = event;
            EXPECT_THROW(core::enterOdds(event, typed, format, '.'), core::FloatingPointError)
                << core::oddsFormatName(format) << " " << typed;
            EXPECT_EQ(event, before);
        }
    // Just beyond the range in ten-thousandths.
    for (const char *typed : {"922337203685477.5801", "-922337203685477.59"}) {
        core::EventRecord event;
        EXPECT_THROW(core::enterOdds(event, typed, Exact, '.'), core::FloatingPointError) << typed;
    }
}

// 5/6 is 1 + 5/6 = 1.8333…, so it is higher than 1.83 typed as a decimal, and lowerOdds orders
// them that way round. The effective odds in ten-thousandths are 11/6 × 10000 = 110000/6, which is
// not rounded to a hundredth.
TEST(TypedOdds, KeepTheFractionExactlyWhereHundredthsWouldRound)
{
    core::EventRecord fraction;
    core::enterOdds(fraction, "5/6", Fractional, '.');
    core::EventRecord hundredths;
    core::enterOdds(hundredths, "1.83", Fractional, '.');
    EXPECT_TRUE(core::lowerOdds(hundredths, fraction));
    EXPECT_FALSE(core::lowerOdds(fraction, hundredths));
    EXPECT_EQ(core::EffectiveOdds(fraction), 110000.0L / 6.0L);

    // 1.825 half won counts (1.825 + 1)/2 = 1.4125 exactly; read as decimal it was 1.82.
    core::EventRecord thousandths;
    core::enterOdds(thousandths, "1.825", Exact, '.');
    thousandths.Outcome = OutcomeCode::HalfWon;
    // The effective odds are kept in ten-thousandths: 1.4125 becomes 14125, and the whole-number
    // version gives the same 14125. Read as a plain decimal, 1.825 stores 1.82, so half won gives
    // (1.82 + 1)/2 = 1.41, or 14100.
    EXPECT_EQ(core::EffectiveOdds(thousandths), 14125.0L);
    EXPECT_EQ(core::wholeEffectiveOdds(thousandths), 14125);
    core::enterOdds(thousandths, "1.825", Decimal, '.');
    EXPECT_EQ(core::EffectiveOdds(thousandths), 14100.0L);
}

// With "," as the separator, both a comma and a point are read as the decimal separator. The exact
// odds show back as "1,825", and the American price "+150,0" or "+150.0" shows as "+150".
TEST(TypedOdds, TakeTheWindowsSeparatorAsWellAsAPoint)
{
    for (const auto &[exact, price] : {std::pair{"1,825", "+150,0"}, std::pair{"1.825", "+150.0"}}) {
        core::EventRecord event;
        EXPECT_TRUE(core::enterOdds(event, exact, Exact, ','));
        EXPECT_EQ(core::oddsTextIn(event, Exact, ','), "1,825");
        EXPECT_TRUE(core::enterOdds(event, price, American, ','));
        EXPECT_EQ(core::oddsTextIn(event, American, ','), "+150");
    }
}

// Each format's name reads back to that format. The names "American" and "moneyline" name none.
TEST(OddsFormats, AreNamedForSlipsAndTheCommandLine)
{
    for (const OddsFormat format : core::OddsFormats)
        EXPECT_EQ(core::oddsFormatNamed(core::oddsFormatName(format)), format);
    EXPECT_EQ(core::oddsFormatName(Exact), "decimalExact");
    EXPECT_EQ(core::oddsFormatNamed("American"), std::nullopt);
    EXPECT_EQ(core::oddsFormatNamed("moneyline"), std::nullopt);
}

// A typed result text and the outcome ParseOutcome must give for it.
struct ParsedCase {
    const char *typed;
    OutcomeCode outcome;
};
std::ostream &operator<<(std::ostream &out, const ParsedCase &c) { return out << '"' << c.typed << '"'; }

class TypedResult : public ::testing::TestWithParam<ParsedCase> { };

// An exact code is matched with its letters in either case: "h+", "H+", "DH3" and "dH4". Failing
// that, a first character of "+", "-" or "1" decides, so "+dh2" is Won and "1h+" is Returned.
// Anything else is Lost, including "dh5", "h", "" and "h+ " with its trailing space.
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

// namesResult is true for the same texts ParseOutcome reads by code or first character. It is
// false for the texts that reach Lost only by default, so a caller can tell a typed "-" from text
// that names no result.
TEST(TypedResult, NamesAResultOnlyByACodeOrTheFirstCharacterOfOne)
{
    for (const char *named : {"+", "-", "1", "H+", "h-", "dh2", "DH3", "dH4", "+won", "-x", "1st", "+dh2"})
        EXPECT_TRUE(core::namesResult(named)) << '"' << named << '"';
    // Each of these reads as lost only by default.
    for (const char *unnamed : {"", "won", "lost", "p", "x", "h", "dh5", "h+ ", " +", "W"})
        EXPECT_FALSE(core::namesResult(unnamed)) << '"' << unnamed << '"';
}

// The table must hold eight entries, each with its own text, slip name and spoken name, and each
// text and slip name must read back to its own code. The first three texts must be "+", "-" and
// "1" in that order. A slip name with a trailing space names no outcome.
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
