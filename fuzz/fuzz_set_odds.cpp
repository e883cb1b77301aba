// Fuzzes setOdds: stored odds are whole hundredths within half a hundredth of the number, exact
// halves go to the even hundredth, and a number beyond the fixed-point range fails and stores nothing.
//
// Input, in order: the odds the event holds before (eight bytes), then the number to store (see
// fuzz::ByteReader::extended).
#include "core/events/EventTable.h"
#include "core/numbers/Failure.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// x × 100 and x × 10000 need at most 64 + 14 bits, so in quadruple precision (113 bits) they are exact.
using Exact = __float128;

Exact absolute(Exact value) { return value < 0 ? -value : value; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::ByteReader input(data, size);
    core::EventRecord event;
    event.Odds = input.integral<std::int64_t>();
    event.Outcome = core::OutcomeCode::Lost; // not the default, so a change would show
    const std::int64_t before = event.Odds;
    const long double x = input.extended();
    const std::string about = "setOdds(" + fuzz::describe(x) + ") over odds " + std::to_string(before);

    bool stored = false;
    try {
        core::setOdds(event, x);
        stored = true;
    } catch (const core::FloatingPointError &failure) {
        FUZZ_CHECK(std::string(failure.what()) == "Invalid floating point operation",
                   about + " failed with " + failure.what());
    }
    FUZZ_CHECK(event.Outcome == core::OutcomeCode::Lost, "setting odds leaves the outcome: " + about);

    // 2^63 / 10000 is about 9.2234e14: below 9.2e14 every number fits, from 9.23e14 on none does.
    const long double magnitude = std::fabs(x);
    if (!std::isfinite(x) || magnitude >= 9.23e14L)
        FUZZ_CHECK(!stored,
                   "a number beyond the fixed-point range must fail: " + about + " stored "
                       + std::to_string(event.Odds));
    if (std::isfinite(x) && magnitude <= 9.2e14L)
        FUZZ_CHECK(stored, "a number within the fixed-point range must be stored: " + about);

    if (!stored) {
        FUZZ_CHECK(event.Odds == before,
                   "a failure leaves the odds as they were: " + about + " changed them to "
                       + std::to_string(event.Odds));
        return 0;
    }
    const std::string result = about + " stored " + std::to_string(event.Odds);
    FUZZ_CHECK(event.Odds % 100 == 0, "odds are whole hundredths: " + result);

    // The hundredths are the nearest integer to x × 100 rounded to extended, which is itself
    // within 2^-64 of x × 100 relatively: |Odds - x × 10000| <= 50 + |x| × 10000 × 2^-64.
    const Exact hundredths = static_cast<Exact>(x) * 100;
    const Exact error = absolute(static_cast<Exact>(event.Odds) - static_cast<Exact>(x) * 10000);
    const Exact bound = 50 + absolute(hundredths) * 100 * static_cast<Exact>(std::ldexp(1.0L, -64));
    FUZZ_CHECK(error <= bound, "odds lie within half a hundredth of the number: " + result);

    // An exact half (below 2^62, so x × 100 itself is an extended value) goes to the even hundredth.
    const Exact whole = static_cast<Exact>(std::floor(static_cast<long double>(hundredths)));
    if (hundredths - whole == static_cast<Exact>(0.5)
        && absolute(hundredths) < static_cast<Exact>(std::ldexp(1.0L, 62)))
        FUZZ_CHECK((event.Odds / 100) % 2 == 0, "an exact half goes to the even hundredth: " + result);
    return 0;
}
