// The total's walk in double with its last four to six positions walked at once from a table of
// their factors: every bet of a sweep in one loop written with the processor's vectors.
#pragma once

#include "core/fasttotal/ReturnSumInDouble.h"
#include "core/fasttotal/ReturnTotalInBlocks.h"
#include "core/fasttotal/TailFactors.h"

#include <array>
#include <bit>
#include <cstdint>
#include <immintrin.h>

namespace core::indouble {

// The total's walks that took their last positions at once on this thread so far; and the tables
// of tails this thread keeps from its last walks, dropped, so that the next walk makes its own.
// For tests and benchmarks that look at a first walk.
std::uint64_t walksByTailsOnThisThread();
void dropKeptTails();

// The same sum, its last four to six positions walked at once from the LastEvents of the walk's
// shape: every bet of a sweep in one loop without a branch, which makes the products and the
// returns of several bets at a time.
template <class ExactStep>
struct ReturnSumInDoubleByTails : ReturnSumInDouble<ExactStep> {
    // The tables of the tails: lastEvents[j] with every factor times the last j fixed events',
    // for j up to the count of fixed events of the walk (none: the one table).
    const LastEvents *lastEvents;

    int tailWidth() const { return lastEvents->width; }

    void leavesAfterTails(const Pair &prefix, int position, int start)
    {
        leavesAfterTailsHolding(prefix, position, start, 0);
    }

    // The same where the walk holds fixed events: those of `fixedAfter` (bit e - 1 for event e)
    // lie above the prefix's events, so every bet of the sweep steps through them among its
    // tail's events. They are the walk's last fixed events, whose factor the table for their
    // count holds.
    void leavesAfterTailsHolding(const Pair &prefix, int, int start, std::uint32_t fixedAfter)
    {
        const int fixed = std::popcount(fixedAfter);
        const LastEvents &tails = lastEvents[fixed];
        const double margin = this->marginOfSteps(tails.width + fixed);
        std::uint32_t next = tails.starts[static_cast<std::size_t>(start)];
        this->running.addReturns(static_cast<int>(tails.count() - next),
                                 [&](double *returns, int count, const AdditionCheck &check, ChainAhead &ahead) {
                                     const std::uint64_t marks = returnsAfter(prefix, tails, margin, fixedAfter, next,
                                                                              count, returns, check, ahead);
                                     next += static_cast<std::uint32_t>(count);
                                     return marks;
                                 });
    }

    // The returns of a prefix with `count` tails from `first` on (at most a block), as
    // leafAfterTail makes them, and the marks of `check` on them. One loop without a branch
    // makes them four at a time and marks the doubtful ones (a product about one in 75, a return
    // about one in a few thousand), and adds four of the block behind to the chain beside them,
    // whose additions then wait on each other while the loop's other work goes on; only a run that
    // has a doubtful one looks for it, to make it alone. Written with the processor's vectors, as
    // the compiler would not make a loop with a chain in it several bets wide.
    __attribute__((target("avx2,fma"))) std::uint64_t returnsAfter(const Pair &prefix, const LastEvents &tails,
                                                                   double tailMargin, std::uint32_t fixedAfter,
                                                                   std::uint32_t first, int count, double *returns,
                                                                   const AdditionCheck &check, ChainAhead &ahead) const
    {
        const double *const highs = tails.highs.data() + first;
        const double *const lows = tails.lows.data() + first;
        const Pair held = prefix; // a copy the returns' stores cannot change
        const AdditionCheck checking = check;
        std::array<std::uint64_t, ReturnTotalInBlocks::Block + ReturnTotalInBlocks::Slack> doubts;
        // Whole groups of four, into the slack and the table's padding.
        constexpr int Slack = ReturnTotalInBlocks::Slack;
        static_assert(Slack == 3);
        const int rounded = (count + Slack) & ~Slack;
        const __m256d prefixHigh = _mm256_set1_pd(held.high);
        const __m256d prefixLow = _mm256_set1_pd(held.low);
        const __m256d margin = _mm256_set1_pd(tailMargin);
        const __m256d perBet = _mm256_set1_pd(this->running.perBet());
        const __m256d exponentBits
            = _mm256_castsi256_pd(_mm256_set1_epi64x(static_cast<long long>(extended::ExponentBits)));
        const __m256d magnitudeBits
            = _mm256_castsi256_pd(_mm256_set1_epi64x(static_cast<long long>(~extended::SignBit)));
        const __m256d halfUnitLessHalfExtended = _mm256_set1_pd(0x1.ffcp-54);
        const __m256i lastBit = _mm256_set1_epi64x(1);
        const __m256d shift = _mm256_set1_pd(checking.shift());
        const __m256d threshold = _mm256_set1_pd(checking.threshold());
        __m256i doubtful = _mm256_setzero_si256();
        __m256i marks = _mm256_setzero_si256();
        const double *const behind = ahead.bets;
        const int chained = (rounded < ahead.count ? rounded : ahead.count) & ~Slack;
        double sum = ahead.sum;
        for (int j = 0; j < rounded; j += 4) {
            const auto at = static_cast<std::size_t>(j);
            // The product, as roundedProduct makes it, and whether it is doubtful.
            const __m256d factorHigh = _mm256_loadu_pd(highs + at);
            const __m256d factorLow = _mm256_loadu_pd(lows + at);
            const __m256d high = _mm256_mul_pd(prefixHigh, factorHigh);
            const __m256d error = _mm256_fmsub_pd(prefixHigh, factorHigh, high);
            const __m256d cross
                = _mm256_add_pd(_mm256_mul_pd(prefixHigh, factorLow), _mm256_mul_pd(prefixLow, factorHigh));
            const __m256d rest = _mm256_add_pd(error, cross);
            const __m256d product = _mm256_add_pd(high, rest);
            const __m256d beyond = _mm256_sub_pd(rest, _mm256_sub_pd(product, high));
            const __m256d moved = _mm256_cmp_pd(_mm256_fmadd_pd(beyond, margin, product), product, _CMP_NEQ_UQ);
            // The return, and whether it may round twice otherwise (mayRoundTwiceAway).
            const __m256d bet = _mm256_mul_pd(product, perBet);
            const __m256d betError = _mm256_and_pd(_mm256_fmsub_pd(product, perBet, bet), magnitudeBits);
            const __m256d betThreshold = _mm256_mul_pd(_mm256_and_pd(bet, exponentBits), halfUnitLessHalfExtended);
            const __m256i near = _mm256_castpd_si256(_mm256_cmp_pd(betError, betThreshold, _CMP_GE_OQ));
            const __m256i odd = _mm256_and_si256(_mm256_castpd_si256(bet), lastBit);
            const __m256i doubt = _mm256_or_si256(_mm256_castpd_si256(moved), _mm256_and_si256(near, odd));
            _mm256_storeu_pd(returns + at, bet);
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(doubts.data() + at), doubt);
            doubtful = _mm256_or_si256(doubtful, doubt);
            // The check of the bet's addition (AdditionCheck::marks).
            const __m256d distance = _mm256_sub_pd(bet, _mm256_sub_pd(_mm256_add_pd(bet, shift), shift));
            marks = _mm256_or_si256(
                marks,
                _mm256_castpd_si256(_mm256_cmp_pd(_mm256_and_pd(distance, magnitudeBits), threshold, _CMP_NLT_UQ)));
            if (j < chained) {
                sum += behind[at];
                sum += behind[at + 1];
                sum += behind[at + 2];
                sum += behind[at + 3];
            }
        }
        ahead.sum = sum;
        ahead.made = chained;
        std::uint64_t marked = _mm256_testz_si256(marks, marks) == 0 ? 1u : 0u;
        if (_mm256_testz_si256(doubtful, doubtful) != 0) [[likely]]
            return marked;
        // Four at a time, as a doubtful one is rare: a test of each would often be foreseen wrong.
        for (int group = 0; group < count; group += 4) {
            const auto at = static_cast<std::size_t>(group);
            if ((doubts[at] | doubts[at + 1] | doubts[at + 2] | doubts[at + 3]) == 0)
                continue;
            for (int j = group; j < group + 4 && j < count; ++j) {
                const auto bet = static_cast<std::size_t>(j);
                if (doubts[bet] != 0) {
                    const std::size_t tail = first + bet;
                    returns[bet] = this->running.returnOf(
                        fixedAfter == 0 ? this->productAfterTail(held, tails, tail)
                                        : this->stepsOf(held, tails.events[tail].data(), tails.width, fixedAfter));
                    marked |= checking.marks(returns[bet]);
                }
            }
        }
        return marked;
    }
};

} // namespace core::indouble
