// A running total of bets' returns, each return and each addition as the x87 unit makes it, made a
// block of bets at a time. The total is a chain: each addition waits for the one before it, so a
// bet's checks on that chain would cost their whole latency, bet after bet. Here the chain is a
// plain double sum that runs a block behind the returns being made, a few additions for every few
// returns, so that the processor makes the next returns while the chain waits on its additions.
// Whether an addition may round otherwise on the x87 unit is told from the return alone, as it is
// made (see AdditionCheck); a block that the check marks, or whose sums leave the binade the
// check assumed, is checked addition by addition, and added again where that marks one, each
// addition settled as x87ExactAdd settles it.
#pragma once

#include "core/fasttotal/ExtendedSteps.h"

#include <array>
#include <bit>
#include <cstdint>

namespace core::indouble {

// Whether adding a return to sums of one binade may round otherwise on the x87 unit, from the
// return alone. Where the sum before an addition and the double sum after it lie in one binade of
// unit U, the sum before is a multiple of U, so the addition's exact error is the return's
// distance to the nearest multiple of U; the x87 unit rounds otherwise only where that distance
// reaches within half an extended unit of U/2. The check marks every return that comes that close
// (whatever the sum's last bit) and every one that is not finite. The distance is taken to the
// grid that the return plus 1.5 · 2^52 U rounds to: U, or for a return above a quarter of the sum a
// multiple of U, whose distance is never the smaller. The binade is that of `base`; which sums a
// block really had is known only once its chain has run, and a block whose sums left that binade
// is checked again in full. So are blocks of returns that may be negative, whose sums may leave
// the binade and come back: for them the check marks every return.
class AdditionCheck {
public:
    AdditionCheck(double base, bool nonNegative)
    {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(base);
        const double power = std::bit_cast<double>(bits & extended::ExponentBits);
        binade_ = bits & (extended::SignBit | extended::ExponentBits);
        shift_ = power * 1.5;                                  // 1.5 · 2^52 units
        threshold_ = nonNegative ? power * 0x1.ffcp-54 : -1.0; // 2^E · (2^-53 - 2^-64)
    }

    // A 1 when `bet` may round otherwise. A base of zero or below the normal range marks every
    // bet: its unit is taken as 0.
    std::uint64_t marks(double bet) const
    {
        const double distance = bet - ((bet + shift_) - shift_);
        return static_cast<std::uint64_t>(!(__builtin_fabs(distance) < threshold_));
    }

    // What marks() compares, for a loop that makes the check several bets at a time: the
    // distance is bet - ((bet + shift()) - shift()), marked unless below threshold().
    double shift() const { return shift_; }
    double threshold() const { return threshold_; }

    // Whether a sum is of the binade the check assumed, sign and exponent.
    bool holdsFor(double sum) const
    {
        return (std::bit_cast<std::uint64_t>(sum) & (extended::SignBit | extended::ExponentBits)) == binade_;
    }

private:
    std::uint64_t binade_;
    double shift_;
    double threshold_;
};

// Additions of the block behind that a fill of returns may make as it goes, in order, beside its
// own work: `count` returns from `bets`, added to `sum`; `made` says how many it added.
struct ChainAhead {
    const double *bets;
    int count;
    double sum;
    int made = 0;
};

class ReturnTotalInBlocks {
public:
    // The most bets a block holds, and so the most a fill is asked for at once; a fill may write
    // up to Slack returns past those it is asked for, which the next fill or the block's end drops,
    // so that its loop needs no tail of single bets.
    static constexpr int Block = 128;
    static constexpr int Slack = 3;

    // The total after `before`, of bets whose product times `perBet` is their return: both far
    // inside the normal range, as the walk in double takes them. `nonNegative`: every return is
    // known to be +0 or more, as with a stake and odds that are not negative.
    ReturnTotalInBlocks(double perBet, double before, bool nonNegative)
        : perBet_(perBet), nonNegative_(nonNegative), settled_(before), chain_(before), check_(before, nonNegative),
          chainCheck_(before, nonNegative)
    { }

    double perBet() const { return perBet_; }

    // A bet's return, product × stake per bet rounded to extended and then to double, as
    // x87Multiply makes it: from the exact error of the double product.
    double returnOf(double product) const
    {
        const double bet = product * perBet_;
        const double error = __builtin_fma(product, perBet_, -bet);
        if (extended::nearHalfUnit(bet, error) && extended::roundsTwiceAway(bet, error)) [[unlikely]]
            return extended::towardError(bet, error);
        return bet;
    }

    // A bet, by its product rounded to double.
    void add(double product)
    {
        const double bet = returnOf(product);
        filling()[size_] = bet;
        marked_ |= check_.marks(bet);
        ++size_;
        chainOn(1);
        if (size_ == Block) [[unlikely]]
            turn();
    }

    // `count` bets, their returns written by fill(returns, n, check, ahead), n at a time, which
    // gives the check's marks on them and may add as many of the block behind to the chain.
    template <class Fill>
    void addReturns(int count, Fill &&fill)
    {
        while (count > 0) {
            const int room = Block - size_;
            const int n = count < room ? count : room;
            const int behind = chainSize_ - chained_;
            ChainAhead ahead{chaining() + chained_, n < behind ? n : behind, chain_};
            marked_ |= fill(filling() + size_, n, check_, ahead);
            chain_ = ahead.sum;
            chained_ += ahead.made;
            chainOn(ahead.count - ahead.made);
            size_ += n;
            count -= n;
            if (size_ == Block) [[unlikely]]
                turn();
        }
    }

    double total()
    {
        // The block being filled goes behind as a full one does, and is settled in its turn; both
        // blocks are then empty, and the next one checked against the total's binade.
        turn();
        chainOn(Block);
        settled_ = settled(chaining(), chained_, chainCheck_, chainMarked_);
        chain_ = settled_;
        chainSize_ = 0;
        chained_ = 0;
        check_ = AdditionCheck(settled_, nonNegative_);
        return settled_;
    }

private:
    double *filling() { return blocks_[static_cast<std::size_t>(filling_)].data(); }
    double *chaining() { return blocks_[static_cast<std::size_t>(1 - filling_)].data(); }

    // Up to n more additions of the block behind to the chain.
    void chainOn(int n)
    {
        const int end = chained_ + n < chainSize_ ? chained_ + n : chainSize_;
        const double *const bets = chaining();
        double sum = chain_;
        for (int i = chained_; i < end; ++i)
            sum += bets[i];
        chain_ = sum;
        chained_ = end;
    }

    // The block behind is settled, and the one being filled goes behind: full, or as it is at the
    // total.
    void turn()
    {
        chainOn(Block);
        settled_ = settled(chaining(), chained_, chainCheck_, chainMarked_);
        filling_ = 1 - filling_;
        chainSize_ = size_;
        chained_ = 0;
        chainMarked_ = marked_;
        chainCheck_ = check_;
        chain_ = settled_;
        // The new block's sums follow the one behind, whose own start is the settled total: the
        // binade assumed for it, as sums of returns that are not negative only grow.
        size_ = 0;
        marked_ = 0;
        check_ = AdditionCheck(settled_, nonNegative_);
    }

    // The exact total after `size` bets from the settled total, whose plain double sum the chain
    // holds: that sum itself where no addition was marked and every sum stayed in the binade the
    // check assumed (the settled total and the chain's end in it, and every sum between them, as
    // no return was negative, or else every one was marked); otherwise each addition checked, and
    // the block added again where one may round otherwise.
    double settled(const double *bets, int size, const AdditionCheck &check, std::uint64_t marked)
    {
        if (size == 0)
            return settled_;
        if (marked == 0 && check.holdsFor(settled_) && check.holdsFor(chain_)) [[likely]]
            return chain_;
        // The chain, rounded once at each addition.
        sums_[0] = settled_;
        double sum = settled_;
        for (int i = 0; i < size; ++i) {
            sum += bets[i];
            sums_[static_cast<std::size_t>(i + 1)] = sum;
        }
        // Each addition's exact error (Knuth's two-sum), and whether it may round twice otherwise.
        std::uint64_t otherwise = 0;
        for (int i = 0; i < size; ++i) {
            const auto at = static_cast<std::size_t>(i);
            const double a = sums_[at];
            const double b = bets[at];
            const double t = sums_[at + 1];
            const double bRounded = t - a;
            const double error = (a - (t - bRounded)) + (b - bRounded);
            otherwise |= extended::mayRoundTwiceAway(std::bit_cast<std::uint64_t>(t), error);
        }
        if (otherwise == 0)
            return sum;
        double exact = settled_;
        for (int i = 0; i < size; ++i)
            exact = x87ExactAdd(exact, bets[i]);
        return exact;
    }

    double perBet_;
    bool nonNegative_;
    double settled_;      // the exact total before the block behind
    double chain_;        // the plain double sum of the block behind so far, after settled_
    AdditionCheck check_; // for the block being filled
    AdditionCheck chainCheck_;
    int filling_ = 0;   // which block is being filled; the other is behind
    int size_ = 0;      // the returns in the block being filled
    int chainSize_ = 0; // the returns in the block behind
    int chained_ = 0;   // those of them in the chain
    std::uint64_t marked_ = 0;
    std::uint64_t chainMarked_ = 0;
    std::array<std::array<double, Block + Slack>, 2> blocks_; // the returns of both blocks
    std::array<double, Block + 1> sums_;
};

} // namespace core::indouble
