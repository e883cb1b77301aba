// A running total of bets' returns, each return and each addition as the x87 unit makes it, made a
// block of bets at a time. The total is a chain: each addition waits for the one before it, so a
// bet's checks on that chain would cost their whole latency, bet after bet. Here the chain is a
// plain double sum, and the check of its additions follows it in a loop without a chain, which the
// processor runs several bets at a time. A block whose check marks an addition that may round
// otherwise on the x87 unit (about one addition in a few thousand) is added again, each addition
// settled as x87ExactAdd settles it.
#pragma once

#include "ExtendedSteps.h"

#include <array>
#include <bit>
#include <cstdint>

namespace core::indouble {

class ReturnTotalInBlocks {
public:
    // The most bets a block holds, and so the most a fill is asked for at once; a fill may write
    // up to Slack returns past those it is asked for, which the next fill or the block's end drops,
    // so that its loop needs no tail of single bets.
    static constexpr int Block = 128;
    static constexpr int Slack = 3;

    // The total after `before`, of bets whose product times `perBet` is their return: both far
    // inside the normal range, as the walk in double takes them.
    ReturnTotalInBlocks(double perBet, double before) : perBet_(perBet), total_(before) { }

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
        bets_[static_cast<std::size_t>(size_++)] = returnOf(product);
        if (size_ == Block) [[unlikely]]
            flush();
    }

    // `count` bets, their returns written by fill(returns, n), n at a time.
    template <class Fill>
    void addReturns(int count, Fill &&fill)
    {
        if (size_ + count < Block) [[likely]] {
            fill(bets_.data() + size_, count);
            size_ += count;
            return;
        }
        while (count > 0) {
            const int room = Block - size_;
            const int n = count < room ? count : room;
            fill(bets_.data() + size_, n);
            size_ += n;
            count -= n;
            if (size_ == Block)
                flush();
        }
    }

    double total()
    {
        flush();
        return total_;
    }

private:
    void flush()
    {
        const int size = size_;
        size_ = 0;
        if (size == 0)
            return;
        // The chain, rounded once at each addition.
        sums_[0] = total_;
        double sum = total_;
#pragma GCC unroll 4
        for (int i = 0; i < size; ++i) {
            sum += bets_[static_cast<std::size_t>(i)];
            sums_[static_cast<std::size_t>(i + 1)] = sum;
        }
        // Each addition's exact error (Knuth's two-sum), and whether it may round twice otherwise.
        std::uint64_t otherwise = 0;
        for (int i = 0; i < size; ++i) {
            const auto at = static_cast<std::size_t>(i);
            const double a = sums_[at];
            const double b = bets_[at];
            const double t = sums_[at + 1];
            const double bRounded = t - a;
            const double error = (a - (t - bRounded)) + (b - bRounded);
            otherwise |= extended::mayRoundTwiceAway(std::bit_cast<std::uint64_t>(t), error);
        }
        if (otherwise == 0) [[likely]] {
            total_ = sum;
            return;
        }
        double settled = total_;
        for (int i = 0; i < size; ++i)
            settled = x87ExactAdd(settled, bets_[static_cast<std::size_t>(i)]);
        total_ = settled;
    }

    double perBet_;
    double total_;
    int size_ = 0;
    std::array<double, Block + Slack> bets_; // the returns of the block
    std::array<double, Block + 1> sums_;
};

} // namespace core::indouble
