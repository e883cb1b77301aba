// Products of effective odds, bet returns and the total return of a system.
#pragma once

#include "Combinations.h"
#include "EditValue.h"
#include "EventTable.h"

#include <cstdint>

namespace core {

// The product of the effective odds of combination r, in extended precision: each step multiplies
// by an event's effective odds × 10000, then divides by 10000.
long double CombinationProduct(const CombinationTable &table, const EventTable &events, std::int32_t r, EditValue kValue);

// The stake each bet carries: stake / CombinationCount, rounded to double.
double stakePerBet(const CombinationTable &table, EditValue stakeValue);

// The return of bet r: its product (as a double) times the stake per bet. Throws ConversionError
// for no stake and FloatingPointError when the result leaves the double range.
double betReturn(const CombinationTable &table, const EventTable &events, std::int32_t r, EditValue kValue,
                 EditValue stakeValue);

// The sum of every bet's return, in row order, each step rounded to double. Zero with no combinations.
double TotalReturn(const CombinationTable &table, const EventTable &events, EditValue kValue, EditValue stakeValue);

} // namespace core
