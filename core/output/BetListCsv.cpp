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

__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t powerOfTen(int p)
{
    std::uint64_t power = 1;
    for (int i = 0; i < p; ++i)
        power *= 10;
    return power;
}

// 10^p for p from 0 to 38, made once: the digit maker asks for one with every figure.
constexpr std::array<Wide, 39> WidePowersOfTen = [] {
    std::array<Wide, 39> powers{};
    powers[0] = 1;
    for (std::size_t p = 1; p < powers.size(); ++p)
        powers[p] = powers[p - 1] * 10;
    return powers;
}();

Wide widePowerOfTen(int p) { return WidePowersOfTen[static_cast<std::size_t>(p)]; }

constexpr std::uint64_t Digits16 = powerOfTen(16);
constexpr std::uint64_t Digits17 = powerOfTen(17);

// The 17 significant digits of value × 10^p for the scaled value m × 2^e (m below 2^53), rounded
// half to even on the exact value: the same rounding to_chars makes. Every step is exact in 128
// bits over the range writeFigureQuickly takes.
std::uint64_t roundedDigits(std::uint64_t m, int e, int p)
{
    if (e >= 0) {
        const Wide whole = static_cast<Wide>(m) << e;
        if (p >= 0)
            return static_cast<std::uint64_t>(whole * widePowerOfTen(p));
        const Wide divisor = widePowerOfTen(-p);
        const auto digits = static_cast<std::uint64_t>(whole / divisor);
        const Wide rest = whole % divisor;
        const Wide twice = rest * 2;
        return digits + ((twice > divisor || (twice == divisor && (digits & 1u) != 0)) ? 1u : 0u);
    }
    // A value below 2^53 is below 10^16, so p is at least 1 and the product exact in 128 bits.
    const Wide scaled = static_cast<Wide>(m) * widePowerOfTen(p);
    const int shift = -e;
    const auto digits = static_cast<std::uint64_t>(scaled >> shift);
    const Wide rest = scaled & ((static_cast<Wide>(1) << shift) - 1);
    const Wide half = static_cast<Wide>(1) << (shift - 1);
    return digits + ((rest > half || (rest == half && (digits & 1u) != 0)) ? 1u : 0u);
}

// A figure from 1e-5 to below 1e35 written as to_chars writes it with 17 significant digits in the
// general form, to the byte, without its slower general path; nullptr for any other value.
char *writeFigureQuickly(char *at, double value)
{
    if (!(value >= 1e-5 && value < 1e35))
        return nullptr;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int e = biased - 1075;
    // The decimal exponent: floor(log10(2) × the binary one) is it or one below it.
    int exponent = ((biased - 1023) * 78913) >> 18;
    std::uint64_t digits = 0;
    for (;;) {
        // Digits that round up to 10^17 belong to the next power of ten: they are taken below.
        digits = roundedDigits(m, e, 16 - exponent);
        if (digits >= Digits17 && digits != Digits17) {
            ++exponent;
            continue;
        }
        if (digits < Digits16) {
            --exponent;
            continue;
        }
        break;
    }
    if (digits == Digits17) {
        digits = Digits16;
        ++exponent;
    }
    char text[17];
    std::to_chars(text, text + 17, digits);
    int significant = 17;
    while (significant > 1 && text[significant - 1] == '0')
        --significant;
    if (exponent >= -4 && exponent < 17) {
        if (exponent >= 0) {
            const int whole = exponent + 1;
            for (int i = 0; i < whole; ++i)
                *at++ = text[i];
            if (significant > whole) {
                *at++ = '.';
                for (int i = whole; i < significant; ++i)
                    *at++ = text[i];
            }
        } else {
            *at++ = '0';
            *at++ = '.';
            for (int i = -1; i > exponent; --i)
                *at++ = '0';
            for (int i = 0; i < significant; ++i)
                *at++ = text[i];
        }
        return at;
    }
    *at++ = text[0];
    if (significant > 1) {
        *at++ = '.';
        for (int i = 1; i < significant; ++i)
            *at++ = text[i];
    }
    *at++ = 'e';
    *at++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    *at++ = static_cast<char>('0' + magnitude / 10);
    *at++ = static_cast<char>('0' + magnitude % 10);
    return at;
}

char *writeFigure(char *at, double value)
{
    if (!std::isfinite(value))
        return at;
    if (char *const quick = writeFigureQuickly(at, value))
        return quick;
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
