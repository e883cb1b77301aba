// The stake of a system and what it is typed as: the total of every bet, or each bet's own.
#pragma once

#include "core/numbers/EditValue.h"

#include <cstdint>

namespace core {

enum class StakeBasis { Total, PerBet };

// The amount typed and its basis. These two conversions are the only ones: nothing else derives
// one from the other, so every figure agrees on the stake per bet.
struct Stake {
    StakeBasis basis = StakeBasis::Total;
    EditValue amount;

    // The stake each bet carries, for a system with bets. Total: the amount / bets, as stakePerBet
    // divides it. Per bet: the amount itself. No amount throws ConversionError.
    double perBet(std::int32_t bets) const;

    // The stake of every bet together. Total: the amount itself. Per bet: the amount × bets.
    // No amount throws ConversionError; a total beyond the double range, FloatingPointError.
    double total(std::int32_t bets) const;
};

} // namespace core
