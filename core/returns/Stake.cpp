// The two conversions of a stake, each with its rounding.
#include "core/returns/Stake.h"

#include "core/numbers/Failure.h"
#include "core/returns/Returns.h"

#include <cmath>

namespace core {

double Stake::perBet(std::int32_t bets) const
{
    // Total: the amount / bets in extended, rounded once to double, exactly as a system of one
    // size has always divided it, so such a system keeps its figures to the bit.
    if (basis == StakeBasis::Total)
        return stakePerBet(bets, amount);
    return toDouble(amount);
}

double Stake::total(std::int32_t bets) const
{
    if (basis == StakeBasis::Total)
        return toDouble(amount);
    // Decision: per bet, one multiplication in double, so the total is the exact product
    // amount × bets rounded once, to the nearest double (in extended it would be rounded twice).
    const double total = toDouble(amount) * static_cast<double>(bets);
    if (std::isinf(total))
        throw FloatingPointError::overflow();
    return total;
}

} // namespace core
