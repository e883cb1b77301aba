// The one walk over combinations: every combination of k events chosen from a list, in
// lexicographic order, carrying the state of each shared prefix down to the combinations below it.
// The table fill, the total return and the analysis all walk here, so none re-derives the order.
#pragma once

#include "core/events/EventTable.h"

#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>

namespace core {

// Which combinations a walk visits: every choice of `width` events from an ascending list of
// candidates, or every such choice that holds a set of fixed events (the bankers). Leaving an event
// out of the candidates skips every combination that holds it.
class WalkShape {
public:
    // Every combination of k out of events 1 to n.
    WalkShape(int k, int n);

    // Every combination of k out of the given events, which must be ascending event numbers.
    WalkShape(int k, const std::uint8_t *candidates, int count);

    // Every combination of k out of the given events (ascending) that holds every fixed event (bit
    // e - 1 for event e). The walk chooses the other k - (fixed events) from the candidates that
    // are not fixed, so it never visits a combination without them. None when a fixed event is not
    // among the candidates, or when there are more fixed events than k.
    WalkShape(int k, const std::uint8_t *candidates, int count, std::uint32_t fixed);

    // The events in each combination, fixed ones included.
    int width() const { return width_; }
    // The events the walk chooses from the candidates: the width less the fixed events.
    int chosenWidth() const { return chosenWidth_; }
    // The fixed events, bit e - 1 for event e; they are not among the candidates.
    std::uint32_t fixedEvents() const { return fixed_; }
    int candidateCount() const { return count_; }
    std::uint8_t candidate(int index) const { return candidates_[static_cast<std::size_t>(index)]; }

    // The last two chosen events of every combination: all pairs of candidates at indices i < j,
    // ordered by i, then j. The pairs whose first index is at least `start` are a suffix of the
    // list, so one list serves every start; walking it flat spares a short inner loop for every
    // few combinations.
    struct Pair {
        std::uint8_t first;
        std::uint8_t second;
    };
    const Pair *pairsFrom(int start) const { return pairs_.data() + offsets_[static_cast<std::size_t>(start)]; }
    const Pair *pairsEnd() const { return pairs_.data() + pairCount_; }

    // The same for the last three: all triples of candidates at indices i < j < l, ordered by i, j,
    // then l, as events. The triples whose first index is at least `start` are a suffix.
    struct Triple {
        std::uint8_t first;
        std::uint8_t second;
        std::uint8_t third;
    };
    const Triple *triplesFrom(int start) const
    {
        return triples_.data() + tripleOffsets_[static_cast<std::size_t>(start)];
    }
    const Triple *triplesEnd() const { return triples_.data() + tripleCount_; }

private:
    void fillPairs();
    void fillTriples();

    std::array<std::uint8_t, MaxEvents> candidates_{};
    std::array<Pair, MaxEvents *(MaxEvents - 1) / 2> pairs_{};
    std::array<std::uint16_t, MaxEvents + 1> offsets_{};
    std::size_t pairCount_ = 0;
    std::array<Triple, MaxEvents *(MaxEvents - 1) * (MaxEvents - 2) / 6> triples_{};
    std::array<std::uint16_t, MaxEvents + 1> tripleOffsets_{};
    std::size_t tripleCount_ = 0;
    std::uint32_t fixed_ = 0;
    int count_ = 0;
    int width_ = 0;
    int chosenWidth_ = 0;
};

// A visitor of walkCombinations provides:
//   using State = ...;                                       the state of a prefix (a product, a partial row)
//   State extend(const State &prefix, int position, int event);  the prefix with `event` at `position` (0 to k - 1)
//   void leaf(const State &combination);                     one finished combination, in lexicographic order
//   bool proceed();                                          polled every few thousand combinations at most; false ends the walk
//   static constexpr bool ExtendsCheaply;                    true: the last two positions are extended
//       anew for every pair (a state set in registers); false: the states through the second-last
//       position are made once and kept (a product, which costs a multiplication and a division)
// and may provide
//   void leafAfter(const State &prefix, int position, int event);  the combination of `prefix` with
//       `event` at `position`, the last one, made in one step; without it the walk extends and visits
//   void leafAfterPair(const State &prefix, int position, int first, int second);  the same with two
//       events, at `position` and the last; with it (ExtendsCheaply false, no fixed events) the walk
//       makes no states through the second-last position
//   int tailWidth() const;  and
//   void leavesAfterTails(const State &prefix, int position, int start);  every combination that
//       extends `prefix` with tailWidth() (four or more) candidates from index `start` on, the
//       first of them at `position`, in order; with them (ExtendsCheaply false, at least
//       tailWidth() chosen events) the walk makes no states for the last tailWidth() positions;
//       with fixed events the visitor provides leavesAfterTailsHolding instead (FinishesTailsHolding)
// The walk works on a local copy of the visitor and copies it back at the end, so a visitor is
// small and holds pointers to its data (a copy assignment must exist).
template <class Visitor>
concept CombinationVisitor = requires(Visitor visitor, const typename Visitor::State &state)
{
    {
        Visitor::ExtendsCheaply
        } -> std::convertible_to<bool>;
    {
        visitor.extend(state, 0, 1)
        } -> std::same_as<typename Visitor::State>;
    visitor.leaf(state);
    {
        visitor.proceed()
        } -> std::same_as<bool>;
};

namespace walk {

template <class Visitor>
concept FinishesLeaves = requires(Visitor visitor, const typename Visitor::State &state)
{
    visitor.leafAfter(state, 0, 1);
};

template <class Visitor>
concept FinishesTails = requires(Visitor visitor, const typename Visitor::State &state)
{
    {
        visitor.tailWidth()
        } -> std::convertible_to<int>;
    visitor.leavesAfterTails(state, 0, 0);
};

// A visitor that finishes tails where the walk holds fixed events: leavesAfterTailsHolding is
// leavesAfterTails with the fixed events above the prefix's events (bit e - 1 for event e), which
// every combination of the sweep holds among its tail's events where their numbers fall.
template <class Visitor>
concept FinishesTailsHolding = requires(Visitor visitor, const typename Visitor::State &state)
{
    {
        visitor.tailWidth()
        } -> std::convertible_to<int>;
    visitor.leavesAfterTailsHolding(state, 0, 0, std::uint32_t{0});
};

template <class Visitor>
concept FinishesPairs = requires(Visitor visitor, const typename Visitor::State &state)
{
    visitor.leafAfterPair(state, 0, 1, 2);
};

// The combination of `prefix` with `event` at `position`, its last position.
template <class Visitor>
void leafAfter(Visitor &visitor, const typename Visitor::State &prefix, int position, int event)
{
    if constexpr (FinishesLeaves<Visitor>)
        visitor.leafAfter(prefix, position, event);
    else
        visitor.leaf(visitor.extend(prefix, position, event));
}

// The walk over the chosen events: every choice of shape.chosenWidth() candidates, in
// lexicographic order.
//
// The walk is a loop, not a recursion: the last two positions of a combination are filled from
// the flat list of pairs, and the runs between two changes of the earlier positions average only
// a few combinations at full scale, so a call and a return for each run would cost more than the
// work.
template <CombinationVisitor Visitor>
bool walkChosen(const WalkShape &shape, const typename Visitor::State &empty, Visitor &visitor)
{
    using State = typename Visitor::State;
    const int k = shape.chosenWidth();
    const int count = shape.candidateCount();
    if (k < 1 || k > count)
        return true;
    // A local copy whose address never escapes stays in registers, even when a leaf writes
    // through a byte pointer that could otherwise alias it.
    Visitor run = visitor;
    const WalkShape::Pair *const pairsEnd = shape.pairsEnd();

    bool finished = true;
    if (k == 1) {
        finished = run.proceed();
        for (int i = 0; finished && i < count; ++i)
            leafAfter(run, empty, 0, shape.candidate(i));
        visitor = run;
        return finished;
    }

    // One run: every combination that extends `prefix` (positions 0 to k - 3) with the pairs of
    // candidates from index `start` on.
    const auto pairRun = [&](Visitor &visiting, const State &prefix, int start) {
        const int position = k - 2;
        if constexpr (Visitor::ExtendsCheaply) {
            for (const WalkShape::Pair *pair = shape.pairsFrom(start); pair != pairsEnd; ++pair)
                visiting.leaf(
                    visiting.extend(visiting.extend(prefix, position, pair->first), position + 1, pair->second));
        } else {
            // The states through the second-last position are made once for the run.
            std::array<State, MaxEvents + 1> secondLast;
            for (int i = start; i < count - 1; ++i) {
                const std::uint8_t event = shape.candidate(i);
                secondLast[event] = visiting.extend(prefix, position, event);
            }
            for (const WalkShape::Pair *pair = shape.pairsFrom(start); pair != pairsEnd; ++pair)
                leafAfter(visiting, secondLast[pair->first], position + 1, pair->second);
        }
    };
    if (k == 2) {
        finished = run.proceed();
        if (finished)
            pairRun(run, empty, 0);
        visitor = run;
        return finished;
    }

    // Positions 0 to k - 4 are kept as indices into the candidates, state p + 1 being the prefix
    // through position p; position k - 3, the last before the pairs, sweeps its range in a plain
    // loop, one run per index, and the earlier ones then carry as a counter does. Position p can
    // hold indices up to count - k + p. A visitor that finishes tails takes the last four or more
    // positions at once, so the earlier ones carry several times less often, and with them the
    // loops whose ends the processor cannot foresee.
    constexpr bool byTails = !Visitor::ExtendsCheaply && FinishesTails<Visitor>;
    int tail = 3; // the positions a sweep fills
    if constexpr (byTails)
        tail = k >= run.tailWidth() ? run.tailWidth() : 3;
    const int deepest = k - tail;
    std::array<int, MaxEvents> index;
    std::array<State, MaxEvents> state;
    state[0] = empty;
    for (int p = 0; p < deepest; ++p) {
        index[static_cast<std::size_t>(p)] = p;
        state[static_cast<std::size_t>(p + 1)] = run.extend(state[static_cast<std::size_t>(p)], p, shape.candidate(p));
    }
    int first = deepest; // the deepest position's first index in this sweep
    for (;;) {
        // Polled once a sweep: often enough to stop within a few thousand combinations, rarely
        // enough to cost nothing.
        if (!run.proceed()) {
            finished = false;
            break;
        }
        const State &above = state[static_cast<std::size_t>(deepest)];
        if (tail > 3) {
            if constexpr (byTails)
                run.leavesAfterTails(above, deepest, first);
        } else if constexpr (!Visitor::ExtendsCheaply && FinishesPairs<Visitor>) {
            // The states through the third-last position, then every combination of the sweep
            // in one flat loop, its last two events made in one step: no run of pairs whose end
            // the processor cannot foresee.
            std::array<State, MaxEvents + 1> thirdLast; // by event
            for (int i = first; i <= count - 3; ++i) {
                const std::uint8_t event = shape.candidate(i);
                thirdLast[event] = run.extend(above, deepest, event);
            }
            for (const WalkShape::Triple *triple = shape.triplesFrom(first); triple != shape.triplesEnd(); ++triple)
                run.leafAfterPair(thirdLast[triple->first], deepest + 1, triple->second, triple->third);
        } else {
            for (int i = first; i <= count - 3; ++i)
                pairRun(run, run.extend(above, deepest, shape.candidate(i)), i + 1);
        }

        // The next sweep: the deepest earlier position that can still advance moves on, and
        // every later one follows it at the next candidates.
        int p = deepest - 1;
        while (p >= 0 && index[static_cast<std::size_t>(p)] == count - k + p)
            --p;
        if (p < 0)
            break;
        int i = ++index[static_cast<std::size_t>(p)];
        state[static_cast<std::size_t>(p + 1)] = run.extend(state[static_cast<std::size_t>(p)], p, shape.candidate(i));
        for (++p; p < deepest; ++p) {
            index[static_cast<std::size_t>(p)] = ++i;
            state[static_cast<std::size_t>(p + 1)]
                = run.extend(state[static_cast<std::size_t>(p)], p, shape.candidate(i));
        }
        first = i + 1;
    }
    visitor = run;
    return finished;
}

// Puts the fixed events of a shape into the combinations of its chosen events: before a chosen
// event go the fixed events between it and the chosen event before it, and after the last chosen
// event go the fixed events above it, so the inner visitor sees each whole combination position
// by position, in ascending order, exactly as a walk without fixed events would show it. A
// combination of all events ascending is ordered as its chosen events are, so the order stays
// lexicographic.
template <CombinationVisitor Inner>
struct HoldingFixed {
    // No member initialisers, as the walk keeps uninitialised arrays of states.
    struct State {
        typename Inner::State inner;
        int last;     // the highest event placed so far; 0 for none
        int position; // the next position to fill
    };
    static constexpr bool ExtendsCheaply = Inner::ExtendsCheaply;

    Inner inner;
    std::uint32_t fixed;

    // The fixed events in the mask, ascending, each at the next position.
    void place(State &state, std::uint32_t events)
    {
        for (; events != 0; events &= events - 1u)
            state.inner = inner.extend(state.inner, state.position++, std::countr_zero(events) + 1);
    }

    State extend(const State &prefix, int, int event)
    {
        State next = prefix;
        const std::uint32_t above = ~((std::uint32_t{1} << prefix.last) - 1u);
        const std::uint32_t below = (std::uint32_t{1} << (event - 1)) - 1u;
        place(next, fixed & above & below);
        next.inner = inner.extend(next.inner, next.position++, event);
        next.last = event;
        return next;
    }

    void leaf(const State &combination)
    {
        State whole = combination;
        place(whole, fixed & ~((std::uint32_t{1} << combination.last) - 1u));
        inner.leaf(whole.inner);
    }

    // The same combination as leaf(extend(prefix, position, event)), its last step made by the
    // inner visitor's leafAfter: the event's own, or that of the highest fixed event above it.
    void leafAfter(const State &prefix, int, int event) requires FinishesLeaves<Inner>
    {
        State next = prefix;
        const std::uint32_t above = ~((std::uint32_t{1} << prefix.last) - 1u);
        const std::uint32_t below = (std::uint32_t{1} << (event - 1)) - 1u;
        place(next, fixed & above & below);
        const std::uint32_t after = fixed & ~((std::uint32_t{1} << event) - 1u);
        if (after == 0) {
            inner.leafAfter(next.inner, next.position, event);
            return;
        }
        next.inner = inner.extend(next.inner, next.position++, event);
        const int highest = 31 - std::countl_zero(after); // bit e - 1 of the last event e
        place(next, after & ~(std::uint32_t{1} << highest));
        inner.leafAfter(next.inner, next.position, highest + 1);
    }

    // The tails of a sweep, each with the fixed events above the prefix's last event.
    int tailWidth() const requires FinishesTailsHolding<Inner> { return inner.tailWidth(); }
    void leavesAfterTails(const State &prefix, int, int start) requires FinishesTailsHolding<Inner>
    {
        inner.leavesAfterTailsHolding(prefix.inner, prefix.position, start,
                                      fixed & ~((std::uint32_t{1} << prefix.last) - 1u));
    }

    bool proceed() { return inner.proceed(); }
};

} // namespace walk

// Visits every combination of the shape in lexicographic order, starting from the state of the
// empty prefix: the visitor sees every event of a combination, fixed ones included, position by
// position. False when the visitor ended the walk early; a walk of width 0 visits nothing.
template <CombinationVisitor Visitor>
bool walkCombinations(const WalkShape &shape, const typename Visitor::State &empty, Visitor &visitor)
{
    if (shape.fixedEvents() == 0)
        return walk::walkChosen(shape, empty, visitor);
    walk::HoldingFixed<Visitor> holding{visitor, shape.fixedEvents()};
    const typename walk::HoldingFixed<Visitor>::State none{empty, 0, 0};
    bool finished = true;
    if (shape.chosenWidth() == 0) {
        // The fixed events alone make the one combination.
        finished = holding.proceed();
        if (finished)
            holding.leaf(none);
    } else {
        finished = walk::walkChosen(shape, none, holding);
    }
    visitor = holding.inner;
    return finished;
}

} // namespace core
