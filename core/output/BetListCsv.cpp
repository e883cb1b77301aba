// Writing the bet list as CSV, a block of rows at a time.
#include "core/output/BetListCsv.h"

#include "core/events/EventTable.h"
#include "core/walk/BetSystem.h"
#include "core/walk/Combinations.h"
#include "core/walk/Covers.h"
#include "core/numbers/Failure.h"
#include "core/returns/Returns.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>

namespace core {

namespace {

// Rows between two cancel checks and progress reports, and the text gathered before the sink
// gets it: large enough that neither costs anything per row, small enough that a cancel
// answers at once and memory stays flat.
constexpr std::int32_t RowsPerBlock = 16384;
constexpr std::size_t BlockBytes = 256 * 1024;
// The longest row: a bet number, 24 events, two figures of at most 24 characters, separators.
constexpr std::size_t LongestRow = 11 + 24 * 3 + 2 * 25 + 2;

char *writeInteger(char *at, int value) { return std::to_chars(at, at + 11, value).ptr; }

char *writeFigure(char *at, double value)
{
    if (!std::isfinite(value))
        return at;
    return std::to_chars(at, at + 25, value, std::chars_format::general, 17).ptr;
}

} // namespace

// Decision: the header names the columns "Bet", "Event 1" to "Event k", "Product", "Return"; rows end
// with CR LF as RFC 4180 has it, and no field ever needs quotes.
std::string betListColumnName(int column, int k)
{
    if (column == 0)
        return "Bet";
    if (column <= k)
        return "Event " + std::to_string(column);
    return column == k + 1 ? "Product" : "Return";
}

std::string betListHeader(int k)
{
    std::string header = betListColumnName(0, k);
    for (int column = 1; column <= k + 2; ++column)
        header += "," + betListColumnName(column, k);
    return header + "\r\n";
}

std::string listFigure(double value)
{
    char text[32];
    return std::string(text, writeFigure(text, value));
}

ListEnd writeBetListCsv(const Ticket &system, const TextSink &sink, const CancelCheck &cancelled,
                        const RowProgress &progress)
{
    // Without sizes the system has the one size k, and its list is the list as it has always been.
    const std::uint32_t sizes = betSizes(system);
    // Decision: with several sizes the columns are those of the largest size; a smaller bet leaves
    // the events it does not have as empty fields.
    const int width = system.sizes != 0 ? std::bit_width(sizes) : system.k;
    sink(betListHeader(width));
    const BetSystem bets = betSystem(system);
    const std::int32_t rows = bets.betCount();
    // The stake per bet is the same for every row; without a stake, or when it cannot be made,
    // every return is an empty field.
    std::optional<double> perBet;
    if (system.stake && rows > 0) {
        try {
            perBet = stakeOf(system).perBet(rows);
        } catch (const FloatingPointError &) { }
    }

    std::string block;
    block.resize(BlockBytes + LongestRow);
    char *const start = block.data();
    char *at = start;
    const auto flush = [&] {
        if (at != start)
            sink(std::string_view(start, static_cast<std::size_t>(at - start)));
        at = start;
    };
    std::int32_t r = 0; // the rows written, over every size
    // Each event's effective odds, made once, and the products of the current row's first j events:
    // rows in order share their first events, so only the steps past the first change are made
    // again, each the step CombinationProduct makes, in the same order, to the same bits.
    std::array<long double, 25> odds{};
    for (int e = 0; e < system.n && e < 24; ++e)
        odds[static_cast<std::size_t>(e) + 1] = EffectiveOdds(system.events[static_cast<std::size_t>(e)]);
    constexpr long double Scale = static_cast<long double>(OddsScale);
    std::array<long double, 25> prefix{};
    prefix[0] = 1.0L;
    std::array<std::uint8_t, 24> previous{};
    CombinationTable table;
    for (int k = 1; k <= bets.n; ++k) {
        if (bets.betsOfSize(k) == 0)
            continue;
        // One size's table at a time, each made as the window makes its table for that size.
        const EditValue kValue = static_cast<double>(k);
        BuildCombinations(table, kValue, static_cast<double>(system.n), system.bankers);
        int known = 0; // the leading products of `prefix` that hold for the row at hand
        for (std::int32_t inSize = 0; inSize < table.CombinationCount; ++inSize, ++r) {
            if (r % RowsPerBlock == 0) {
                // Whole blocks reach the sink before a cancel, so a stop leaves whole rows only.
                flush();
                if (progress)
                    progress(r, rows);
                if (cancelled && cancelled())
                    return ListEnd::Cancelled;
            }
            at = writeInteger(at, r + 1);
            const std::uint8_t *members = table.row(inSize);
            for (int j = 0; j < k; ++j) {
                *at++ = ',';
                at = writeInteger(at, members[j]);
            }
            for (int j = k; j < width; ++j)
                *at++ = ',';
            *at++ = ',';
            for (int j = 0; j < known; ++j)
                if (previous[static_cast<std::size_t>(j)] != members[j]) {
                    known = j;
                    break;
                }
            for (int j = known; j < k; ++j) {
                previous[static_cast<std::size_t>(j)] = members[j];
                prefix[static_cast<std::size_t>(j) + 1]
                    = (prefix[static_cast<std::size_t>(j)] * odds[members[j]]) / Scale;
            }
            known = k;
            const long double product = prefix[static_cast<std::size_t>(k)];
            // Decision: a product beyond the double range is an empty field, as its return is.
            at = writeFigure(at, static_cast<double>(product));
            *at++ = ',';
            if (perBet) {
                try {
                    at = writeFigure(at, betReturnOf(product, *perBet));
                } catch (const FloatingPointError &) {
                    // Decision: a return beyond the double range is an empty field, like no stake.
                }
            }
            *at++ = '\r';
            *at++ = '\n';
            if (static_cast<std::size_t>(at - start) >= BlockBytes)
                flush();
        }
    }
    flush();
    if (progress)
        progress(rows, rows);
    return ListEnd::Complete;
}

ListEnd writeBetListCsv(const Ticket &system, std::ostream &out, const CancelCheck &cancelled,
                        const RowProgress &progress)
{
    return writeBetListCsv(
        system, [&out](std::string_view text) { out.write(text.data(), static_cast<std::streamsize>(text.size())); },
        cancelled, progress);
}

} // namespace core
