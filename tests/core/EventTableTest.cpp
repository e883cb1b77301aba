// Odds rounding to hundredths, outcomes and their failure.
#include "core/events/EventTable.h"
#include "tests/core/FailsWith.h"
#include "core/numbers/Failure.h"
#include "core/numbers/NumberText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using testing_support::failsWith;

// Each case pairs the text a user types with the odds expected in ten-thousandths; for example
// 1.125 lies halfway between 1.12 and 1.13, ties go to the even hundredth 1.12, and that is stored
// as 11200.
struct OddsCase {
    std::string typed;   // as the user types it, read by number entry
    std::int64_t stored; // × 10000
};
// Printing the typed text lets the test runner name a failing parameter by what was entered.
std::ostream &operator<<(std::ostream &out, const OddsCase &c) { return out << c.typed; }

class SetOdds : public ::testing::TestWithParam<OddsCase> { };

TEST_P(SetOdds, StoresWholeHundredthsWithTiesToEven)
{
    const auto &c = GetParam();
    core::EventRecord event;
    // The text goes through number entry, as typed input would, so the rounding is checked on the
    // long double that entry yields rather than on a literal.
    core::setOdds(event, core::numberEntry(c.typed, 0.0L, '.'));
    EXPECT_EQ(event.Odds, c.stored);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ties, SetOdds, ::testing::Values(
    OddsCase{"1.125", 11200}, OddsCase{"1.375", 13800}, OddsCase{"1.625", 16200}, OddsCase{"1.875", 18800},
    OddsCase{"0.125", 1200},
    OddsCase{"1.255", 12600}, // x × 100 is exactly 125.5 only in extended precision
    OddsCase{"1.005", 10000},
    OddsCase{"1.065", 10700}, // near a half: the extended product decides
    OddsCase{"0.295", 2900}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(AnyNumber, SetOdds, ::testing::Values(
    OddsCase{"-2", -20000}, OddsCase{"0", 0}, OddsCase{"123.45", 1234500}, OddsCase{"920000000000000", 9200000000000000000}));
// clang-format on

TEST(SetOdds, TooLargeFailsAndKeepsTheOldOdds)
{
    // 9.3e14 × 10000 is 9.3e18, beyond the int64 limit of about 9.22e18, while 920000000000000
    // above gives 9.2e18 and fits; 1e4000L exists only in long double's wider range.
    for (long double x : {9.3e14L, -9.3e14L, 1e30L, 1e4000L}) {
        core::EventRecord event;
        // Odds of 2.5 are set first, stored as 25000, so the check after the failing call shows
        // that it left them untouched.
        core::setOdds(event, 2.5L);
        EXPECT_TRUE(
            failsWith<core::FloatingPointError>([&] { core::setOdds(event, x); }, "Invalid floating point operation"))
            << static_cast<double>(x);
        EXPECT_EQ(event.Odds, 25000);
    }
}

// Only the first character counts: '+' wins and '1' returns, so "10" and "1.5" return; anything
// else loses, including a leading space, "0" and empty text.
TEST(Outcomes, FirstCharacterDecides)
{
    using core::OutcomeCode;
    // clang-format off
    const std::pair<const char *, OutcomeCode> cases[] = {
        {"+", OutcomeCode::Won},  {"+x", OutcomeCode::Won},     {"1", OutcomeCode::Returned},
        {"1.5", OutcomeCode::Returned}, {"10", OutcomeCode::Returned}, {"-", OutcomeCode::Lost},
        {"0", OutcomeCode::Lost}, {" +", OutcomeCode::Lost},    {"", OutcomeCode::Lost},
    };
    // clang-format on
    for (const auto &[text, code] : cases)
        EXPECT_EQ(core::ParseOutcome(text), code) << '"' << text << '"';
}

TEST(Outcomes, EffectiveOddsAndTexts)
{
    core::EventRecord event;
    core::setOdds(event, 3.4L);
    event.Outcome = core::OutcomeCode::Won;
    // Won gives the stored odds, returned gives odds of exactly 1 (10000), and lost gives 0.
    EXPECT_EQ(core::EffectiveOdds(event), 34000.0L);
    EXPECT_EQ(core::outcomeText(event.Outcome), "+");
    event.Outcome = core::OutcomeCode::Returned;
    EXPECT_EQ(core::EffectiveOdds(event), 10000.0L);
    EXPECT_EQ(core::outcomeText(event.Outcome), "1");
    event.Outcome = core::OutcomeCode::Lost;
    EXPECT_EQ(core::EffectiveOdds(event), 0.0L);
    EXPECT_EQ(core::outcomeText(event.Outcome), "-");
}

TEST(Defaults, EveryEventIsWonAtOneTwentyFive)
{
    core::EventTable events;
    // One event is changed before the defaults are set, to show that setDefaults overwrites
    // earlier odds and outcomes; 12500 is 1.25 × 10000.
    core::setOdds(events[23], 7.0L);
    events[23].Outcome = core::OutcomeCode::Lost;
    core::setDefaults(events);
    for (const auto &event : events) {
        EXPECT_EQ(event.Odds, 12500);
        EXPECT_EQ(event.Outcome, core::OutcomeCode::Won);
    }
}

} // namespace
