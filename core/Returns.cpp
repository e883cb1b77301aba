// The returns arithmetic. Every step is written out with the precision it is rounded to, because
// the figures shown must agree to the last bit with the same sums done by hand in those precisions.
#include "Returns.h"

#include "Failure.h"

#include <cmath>
#include <limits>

namespace core {

static_assert(std::numeric_limits<long double>::digits == 64,
              "Sorvanta needs long double to be the x87 80-bit extended type (64-bit mantissa)");

namespace {

constexpr long double Scale = static_cast<long double>(OddsScale);

// Rounds an extended result to double; leaving the double range is an overflow.
double toDoubleChecked(long double value)
{
    const double rounded = static_cast<double>(value);
    if (std::isinf(rounded) && !std::isinf(value))
        throw FloatingPointError::overflow();
    if (std::isinf(rounded) || std::isnan(rounded))
        throw FloatingPointError::invalidOperation();
    return rounded;
}

// One bet's return from its product, each operation in extended and rounded to double.
double returnOf(long double product, double perBet)
{
    const double productAsDouble = toDoubleChecked(product);
    return toDoubleChecked(static_cast<long double>(productAsDouble) * static_cast<long double>(perBet));
}

int checkedWidth([[maybe_unused]] const CombinationTable &table, EditValue kValue)
{
    const int k = toInteger(kValue);
    assert(table.CombinationCount == 0 || k == table.width());
    return k;
}

} // namespace

long double CombinationProduct(const CombinationTable &table, const EventTable &events, std::int32_t r, EditValue kValue)
{
    const int k = checkedWidth(table, kValue);
    const std::uint8_t *members = table.row(r);
    long double product = 1.0L;
    for (int j = 0; j < k; ++j)
        product = (product * EffectiveOdds(events[members[j] - 1u])) / Scale;
    return product;
}

double stakePerBet(const CombinationTable &table, EditValue stakeValue)
{
    const double stake = toDouble(stakeValue);
    return toDoubleChecked(static_cast<long double>(stake) / static_cast<long double>(static_cast<double>(table.CombinationCount)));
}

double betReturn(const CombinationTable &table, const EventTable &events, std::int32_t r, EditValue kValue,
                 EditValue stakeValue)
{
    const double perBet = stakePerBet(table, stakeValue);
    return returnOf(CombinationProduct(table, events, r, kValue), perBet);
}

namespace {

// Sums the returns of every combination that extends a prefix of `depth` events whose partial
// product is `prefixProduct`, in lexicographic order. It walks the very recursion that filled the
// table, so it visits the stored combinations in row order, and each product is the same sequence
// of operations CombinationProduct performs: the figures are identical, but a shared prefix is
// multiplied once instead of once per combination.
struct ReturnWalk {
    // By event number, × 10000. They are whole numbers, kept as integers: loading one into the
    // extended register is exact and much cheaper than loading an 80-bit value.
    std::array<std::int64_t, MaxEvents + 1> effective{};
    long double perBet = 0.0L;
    int k = 0;
    int n = 0;
    TailPairs pairs;
    double total = 0.0;

    void addReturn(long double product)
    {
        const double productAsDouble = static_cast<double>(product);
        const double betReturn = static_cast<double>(static_cast<long double>(productAsDouble) * perBet);
        total = static_cast<double>(static_cast<long double>(total) + static_cast<long double>(betReturn));
    }

    long double times(long double product, int event) const
    {
        return (product * static_cast<long double>(effective[static_cast<std::size_t>(event)])) / Scale;
    }

    void walk(int start, int depth, long double prefixProduct)
    {
        const int last = n - (k - depth - 1);
        if (depth + 1 == k) {
            for (int e = start; e <= last; ++e)
                addReturn(times(prefixProduct, e));
        } else if (depth + 2 == k) {
            // The last two positions without a further call, over the flat list of pairs, as
            // the enumeration does; the products through the second-last position come first.
            std::array<long double, MaxEvents + 1> secondLast;
            for (int e = start; e <= last; ++e)
                secondLast[static_cast<std::size_t>(e)] = times(prefixProduct, e);
            for (const TailPairs::Pair *pair = pairs.begin(start); pair != pairs.end(); ++pair)
                addReturn(times(secondLast[pair->first], pair->second));
        } else {
            for (int e = start; e <= last; ++e)
                walk(e + 1, depth + 1, times(prefixProduct, e));
        }
    }
};

} // namespace

double TotalReturn(const CombinationTable &table, const EventTable &events, EditValue kValue, EditValue stakeValue)
{
    const std::int32_t count = table.CombinationCount;
    if (count == 0)
        return 0.0; // no bet reads k or the stake, so neither can fail
    ReturnWalk sum;
    sum.k = checkedWidth(table, kValue);
    sum.perBet = stakePerBet(table, stakeValue);
    // The last combination in lexicographic order ends with the highest event, n.
    sum.n = table.entry(sum.k, count - 1);
    sum.pairs = TailPairs(sum.n);
    assert(binomial(sum.n, sum.k) == count);
    for (std::size_t e = 0; e < events.size(); ++e)
        sum.effective[e + 1] = static_cast<std::int64_t>(EffectiveOdds(events[e]));

    sum.walk(1, 0, 1.0L);
    // A result beyond the double range stays infinite (or NaN) through every later addition, so
    // one check at the end finds it; the row-by-row walk then names the failure exactly.
    if (!std::isfinite(sum.total)) {
        for (std::int32_t r = 0; r < count; ++r)
            betReturn(table, events, r, kValue, stakeValue);
        throw FloatingPointError::overflow();
    }
    return sum.total;
}

} // namespace core
