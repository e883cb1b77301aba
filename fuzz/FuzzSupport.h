// What the fuzz targets share: reading values from the fuzz bytes, and a check that stops the run
// with a description of the broken property.
#pragma once

#include "core/events/EventTable.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace fuzz {

static_assert(std::numeric_limits<long double>::digits == 64 && sizeof(long double) >= 10,
              "the fuzz targets build extended values from x87 80-bit patterns");

// Stops the run: libFuzzer reports the abort and keeps the input that caused it.
[[noreturn]] inline void fail(const char *file, int line, const char *condition, const std::string &details)
{
    std::fprintf(stderr, "\n%s:%d: property broken: %s\n%s\n", file, line, condition, details.c_str());
    std::fflush(stderr);
    std::abort();
}

#define FUZZ_CHECK(condition, details)                                                                                 \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::fuzz::fail(__FILE__, __LINE__, #condition, (details));                                                   \
    } while (false)

// Enough decimal digits to tell any two extended values apart, and the exact bits in hexadecimal.
inline std::string describe(long double value)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.21Lg (%La)", value, value);
    return buffer;
}

inline std::string describe(double value)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.17g (%a)", value, value);
    return buffer;
}

// The text in double quotes, with every byte outside printable ASCII escaped.
inline std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            out += escape;
        }
    }
    return out + "\"";
}

// Equal as numbers and in sign, so 0 and -0 differ. Never used with NaN.
inline bool sameValue(long double a, long double b) { return a == b && std::signbit(a) == std::signbit(b); }

// Reads the fuzz bytes front to back; past the end every byte reads as zero, so a short input is
// still a complete one. Seeds can be written by hand in the same order.
class ByteReader {
public:
    ByteReader(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) { }

    bool exhausted() const { return at_ >= size_; }

    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : std::uint8_t{0}; }

    // Little-endian, as many bytes as the type has.
    template <class Integer>
    Integer integral()
    {
        using Unsigned = std::make_unsigned_t<Integer>;
        Unsigned value = 0;
        for (std::size_t i = 0; i < sizeof(Integer); ++i)
            value = static_cast<Unsigned>(value | static_cast<Unsigned>(static_cast<Unsigned>(byte()) << (8 * i)));
        return static_cast<Integer>(value);
    }

    // A number from `low` to `high` inclusive, from two bytes.
    int inRange(int low, int high)
    {
        const auto span = static_cast<unsigned>(high - low) + 1u;
        return low + static_cast<int>(integral<std::uint16_t>() % span);
    }

    // An extended value: any finite bit pattern, a decimal such as 1.125 or 999.995 (ties and
    // carries are where rounding goes wrong), a value of moderate size, or a notable one (the
    // zeros, the limits, NaN, the infinities, halves).
    long double extended()
    {
        switch (byte() % 4) {
        case 0:
            return fromBits(integral<std::uint64_t>(), integral<std::uint16_t>());
        case 1: {
            const auto mantissa = integral<std::int64_t>();
            const int exponent = inRange(-40, 40);
            char text[48];
            std::snprintf(text, sizeof text, "%llde%d", static_cast<long long>(mantissa), exponent);
            return std::strtold(text, nullptr);
        }
        case 2: {
            const auto mantissa = integral<std::uint64_t>();
            const int exponent = inRange(-80, 80);
            const bool negative = (byte() & 1) != 0;
            return fromBits(mantissa, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (0x3fff + exponent)));
        }
        default:
            return notable(byte());
        }
    }

private:
    // An 80-bit pattern with the explicit integer bit set as a value of its exponent needs it, so
    // every pattern is a value the arithmetic can produce (no unnormals or pseudo-denormals).
    static long double fromBits(std::uint64_t mantissa, std::uint16_t signAndExponent)
    {
        constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
        if ((signAndExponent & 0x7fff) == 0)
            mantissa &= ~IntegerBit;
        else
            mantissa |= IntegerBit;
        unsigned char bytes[sizeof(long double)] = {};
        std::memcpy(bytes, &mantissa, 8);
        std::memcpy(bytes + 8, &signAndExponent, 2);
        long double value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }

    static long double notable(std::uint8_t which)
    {
        using Limits = std::numeric_limits<long double>;
        const long double values[] = {
            0.0L,
            -0.0L,
            Limits::quiet_NaN(),
            -Limits::quiet_NaN(),
            Limits::infinity(),
            -Limits::infinity(),
            Limits::max(),
            -Limits::max(),
            Limits::min(),
            -Limits::min(),
            Limits::denorm_min(),
            -Limits::denorm_min(),
            Limits::epsilon(),
            0.5L,
            1.0L,
            -1.0L,
            9.5L,
            99.5L,
            999.5L,
            9999.5L,
        };
        return values[which % (sizeof values / sizeof values[0])];
    }

    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// One of the results, drawn from one byte: the three of old for 0 to 2, as they always were.
inline core::OutcomeCode readOutcome(ByteReader &input)
{
    const std::size_t outcome = input.byte() % core::resultTable().size();
    if (outcome < 3)
        return outcome == 0 ? core::OutcomeCode::Won
            : outcome == 1  ? core::OutcomeCode::Returned
                            : core::OutcomeCode::Lost;
    return core::resultTable()[outcome].code;
}

// Odds kept exactly as the fraction 1 + a/b typed, a from 0 and b from 1, each at most 1,000,000.
inline void readExactOdds(ByteReader &input, core::EventRecord &event)
{
    const auto a = static_cast<std::int64_t>(input.integral<std::uint32_t>() % 1'000'001);
    const auto b = static_cast<std::int64_t>(input.integral<std::uint32_t>() % 1'000'000 + 1);
    core::setOddsRatio(event, a, b, core::OddsFormat::Fractional);
}

} // namespace fuzz
