// The bet list as CSV: its header, its rows against figures worked by hand, and how it stops.
#include "core/output/BetListCsv.h"

#include "core/walk/Combinations.h"
#include "core/walk/Covers.h"
#include "core/numbers/NumberText.h"
#include "core/returns/Returns.h"
#include "tests/core/TestEvents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::eventsOf;

constexpr auto Won = core::OutcomeCode::Won;
constexpr auto Lost = core::OutcomeCode::Lost;
constexpr auto Returned = core::OutcomeCode::Returned;

std::string csvOf(const core::Ticket &system)
{
    std::ostringstream out;
    EXPECT_EQ(core::writeBetListCsv(system, out), core::ListEnd::Complete);
    return out.str();
}

std::vector<std::string> split(const std::string &text, const std::string &separator)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

TEST(BetListCsv, SmallSystemMatchesTheFiguresWorkedByHand)
{
    // Four events (1.90 won, 2.35 won, 1.45 lost, 1.75 returned), two per bet, stake 10. Each
    // figure was worked with exact fractions rounded to 64 bits at every extended step and to
    // 53 bits where a double is kept, then written with 17 significant digits.
    const core::Ticket system{4, 2, 10.0, eventsOf({{"1.90", Won}, {"2.35", Won}, {"1.45", Lost}, {"1.75", Returned}})};
    EXPECT_EQ(csvOf(system),
              "Bet,Event 1,Event 2,Product,Return\r\n"
              "1,1,2,4.4649999999999999,7.4416666666666664\r\n"
              "2,1,3,0,0\r\n"
              "3,1,4,1.8999999999999999,3.1666666666666665\r\n"
              "4,2,3,0,0\r\n"
              "5,2,4,2.3500000000000001,3.916666666666667\r\n"
              "6,3,4,0,0\r\n");
}

TEST(BetListCsv, SeveralSizesFillTheColumnsOfTheLargest)
{
    // A Lucky 15 at 0.50 a bet on 2.00, 3.50, 4.00 and 1.50: the singles, doubles, trebles and the
    // fourfold in turn, each product exact, each return half of it.
    core::Ticket system{4, 0, 0.5, eventsOf({{"2.00", Won}, {"3.50", Won}, {"4.00", Won}, {"1.50", Won}})};
    system.sizes = core::findCover("lucky15")->sizes;
    system.stakeBasis = core::StakeBasis::PerBet;
    EXPECT_EQ(csvOf(system),
              "Bet,Event 1,Event 2,Event 3,Event 4,Product,Return\r\n"
              "1,1,,,,2,1\r\n"
              "2,2,,,,3.5,1.75\r\n"
              "3,3,,,,4,2\r\n"
              "4,4,,,,1.5,0.75\r\n"
              "5,1,2,,,7,3.5\r\n"
              "6,1,3,,,8,4\r\n"
              "7,1,4,,,3,1.5\r\n"
              "8,2,3,,,14,7\r\n"
              "9,2,4,,,5.25,2.625\r\n"
              "10,3,4,,,6,3\r\n"
              "11,1,2,3,,28,14\r\n"
              "12,1,2,4,,10.5,5.25\r\n"
              "13,1,3,4,,12,6\r\n"
              "14,2,3,4,,21,10.5\r\n"
              "15,1,2,3,4,42,21\r\n");
    // The same stake as a total of 7.50 shares out to the same 0.50 a bet.
    core::Ticket byTotal = system;
    byTotal.stake = 7.5;
    byTotal.stakeBasis = core::StakeBasis::Total;
    EXPECT_EQ(csvOf(byTotal), csvOf(system));
}

TEST(BetListCsv, BankersKeepOnlyTheBetsThatHoldThem)
{
    // The small system with event 2 a banker: the three bets that hold it, numbered anew, with the
    // stake split three ways as the grid splits it. Event 20 lies beyond n and counts for nothing.
    core::Ticket system{4, 2, 10.0, eventsOf({{"1.90", Won}, {"2.35", Won}, {"1.45", Lost}, {"1.75", Returned}})};
    system.bankers.mark(2, true);
    system.bankers.mark(20, true);
    core::CombinationTable table;
    core::BuildCombinations(table, 2.0, 4.0, system.bankers);
    ASSERT_EQ(table.CombinationCount, 3);
    const auto returnOf
        = [&](std::int32_t r) { return core::listFigure(core::betReturn(table, system.events, r, 2.0, 10.0)); };
    // clang-format off
    EXPECT_EQ(csvOf(system), "Bet,Event 1,Event 2,Product,Return\r\n"
                             "1,1,2,4.4649999999999999," + returnOf(0) + "\r\n"
                             "2,2,3,0,0\r\n"
                             "3,2,4,2.3500000000000001," + returnOf(2) + "\r\n");
    // clang-format on
    EXPECT_EQ(returnOf(0), "14.883333333333333"); // 4.465 × 10/3, rounded as a double

    // More bankers than events per bet: no bet holds them all.
    system.bankers.mark(1, true);
    system.bankers.mark(4, true);
    EXPECT_EQ(csvOf(system), "Bet,Event 1,Event 2,Product,Return\r\n");
}

TEST(BetListCsv, ReturnsThatCannotBeComputedAreEmptyFields)
{
    core::EventTable events;
    core::setDefaults(events);
    EXPECT_EQ(csvOf({3, 1, std::nullopt, events}),
              "Bet,Event 1,Product,Return\r\n"
              "1,1,1.25,\r\n"
              "2,2,1.25,\r\n"
              "3,3,1.25,\r\n");

    // 22 events of odds 10^14: the product 10^308 is still a double, its return at a stake
    // of 10^9 on one bet is not. Then 24 such events: the product itself leaves the range.
    for (core::EventRecord &event : events)
        core::setOdds(event, 1e14L);
    const std::vector<std::string> near = split(csvOf({22, 22, 1e9, events}), "\r\n");
    ASSERT_EQ(near.size(), 3u);
    const std::vector<std::string> fields = split(near[1], ",");
    ASSERT_EQ(fields.size(), 25u);
    EXPECT_NE(fields[23], "");
    EXPECT_EQ(std::strtod(fields[23].c_str(), nullptr), static_cast<double>(1e308L));
    EXPECT_EQ(fields[24], "");
    EXPECT_EQ(split(csvOf({24, 24, 20.0, events}), "\r\n")[1],
              "1,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,,");
}

TEST(BetListCsv, NoBetsGiveTheHeaderAlone)
{
    core::EventTable events;
    core::setDefaults(events);
    EXPECT_EQ(csvOf({0, 0, 20.0, events}), "Bet,Product,Return\r\n");
    EXPECT_EQ(csvOf({0, 3, 20.0, events}), "Bet,Event 1,Event 2,Event 3,Product,Return\r\n");
}

TEST(BetListCsv, EveryFigureReadsBackAsTheGridsValue)
{
    core::EventTable events;
    for (std::size_t e = 0; e < events.size(); ++e) {
        core::setOdds(events[e], 1.01L + 0.73L * static_cast<long double>(e % 11));
        events[e].Outcome = e % 7 == 3 ? Lost : e % 5 == 1 ? Returned : Won;
    }
    const core::Ticket system{11, 4, 37.5, events};
    const std::vector<std::string> lines = split(csvOf(system), "\r\n");
    core::CombinationTable table;
    core::BuildCombinations(table, 4.0, 11.0);
    ASSERT_EQ(static_cast<std::int32_t>(lines.size()), table.CombinationCount + 2); // header, rows, empty tail
    EXPECT_EQ(lines.back(), "");
    for (std::int32_t r = 0; r < table.CombinationCount; ++r) {
        const std::vector<std::string> fields = split(lines[static_cast<std::size_t>(r) + 1], ",");
        ASSERT_EQ(fields.size(), 7u) << lines[static_cast<std::size_t>(r) + 1];
        EXPECT_EQ(fields[0], std::to_string(r + 1));
        for (int j = 1; j <= 4; ++j)
            EXPECT_EQ(fields[static_cast<std::size_t>(j)], std::to_string(table.entry(j, r)));
        EXPECT_EQ(std::strtod(fields[5].c_str(), nullptr),
                  static_cast<double>(core::CombinationProduct(table, events, r, 4.0)));
        EXPECT_EQ(std::strtod(fields[6].c_str(), nullptr), core::betReturn(table, events, r, 4.0, 37.5));
    }
}

TEST(BetListCsv, CancelStopsBetweenBlocksAndProgressCountsRows)
{
    core::EventTable events;
    core::setDefaults(events);
    const core::Ticket system{24, 6, 20.0, events}; // 134,596 bets
    std::vector<std::int64_t> reported;
    std::size_t lines = 0;
    const core::ListEnd end = core::writeBetListCsv(
        system,
        [&](std::string_view text) {
            for (char c : text)
                lines += c == '\n';
        },
        [&] { return reported.size() == 3; },
        [&](std::int64_t written, std::int64_t rows) {
            EXPECT_EQ(rows, 134596);
            reported.push_back(written);
        });
    EXPECT_EQ(end, core::ListEnd::Cancelled);
    EXPECT_EQ(reported, (std::vector<std::int64_t>{0, 16384, 32768}));
    EXPECT_EQ(lines, 1u + 32768u); // the header and two whole blocks of rows, nothing after

    reported.clear();
    EXPECT_EQ(core::writeBetListCsv(
                  system, [](std::string_view) {}, {},
                  [&](std::int64_t written, std::int64_t) { reported.push_back(written); }),
              core::ListEnd::Complete);
    EXPECT_EQ(reported.back(), 134596);
}

struct FigureCase {
    double value;
    const char *text;
};
std::ostream &operator<<(std::ostream &out, const FigureCase &c) { return out << c.text; }
class ListFigure : public ::testing::TestWithParam<FigureCase> { };
TEST_P(ListFigure, WritesSeventeenSignificantDigits) { EXPECT_EQ(core::listFigure(GetParam().value), GetParam().text); }
// clang-format off
INSTANTIATE_TEST_SUITE_P(Figures, ListFigure, ::testing::Values(
    FigureCase{1.953125, "1.953125"},                      // exact: trailing zeros dropped
    FigureCase{0.1, "0.10000000000000001"},                // the double nearest 0.1, whole
    FigureCase{14.524999999999999, "14.524999999999999"},
    FigureCase{1e48, "1e+48"},
    FigureCase{-2.5, "-2.5"},
    FigureCase{0.0, "0"},
    FigureCase{std::numeric_limits<double>::infinity(), ""},
    FigureCase{std::numeric_limits<double>::quiet_NaN(), ""}));
// clang-format on

} // namespace
