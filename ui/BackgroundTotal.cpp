// A system's total return off the user-interface thread, the latest request winning.
#include "ui/BackgroundTotal.h"

#include "core/returns/Recalculation.h"
#include "core/returns/SystemReturns.h"

#include <QMetaObject>

namespace ui {

namespace {

// An empty optional means the stop was requested: stopped is set and the total left at 0. Any
// exception is kept in failure so it crosses the thread and is thrown again by value().
BackgroundTotal::Result totalOf(const core::BetSystem &system, const core::EventTable &events, const core::Stake &stake,
                                std::stop_token stop, bool &stopped)
{
    BackgroundTotal::Result result;
    try {
        const std::optional<double> total = core::systemTotalReturn(system, events, stake, stop);
        stopped = !total;
        result.total = total.value_or(0.0);
    } catch (...) {
        result.failure = std::current_exception();
    }
    return result;
}

} // namespace

BackgroundTotal::~BackgroundTotal() { cancel(); }

// Raising the generation makes any result still queued from an earlier worker miss the check and
// be dropped; the join waits until the worker has ended.
void BackgroundTotal::cancel()
{
    ++generation_;
    busy_ = false;
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
}

void BackgroundTotal::start(const core::BetSystem &system, const core::EventTable &events, const core::Stake &stake,
                            Done done)
{
    cancel();
    // A small system is totalled here with an empty stop token, so done runs before start returns.
    if (system.betCount() < core::ConcurrentBets) {
        bool stopped = false;
        done(totalOf(system, events, stake, {}, stopped));
        return;
    }
    busy_ = true;
    const unsigned generation = generation_;
    // The captures copy system, events, stake and done, so the worker needs none of the caller's
    // objects after start returns.
    worker_ = std::jthread([this, system, events, stake, generation, done](std::stop_token stop) {
        bool stopped = false;
        const Result result = totalOf(system, events, stake, stop, stopped);
        // A stopped walk posts nothing.
        if (stopped)
            return;
        // Queued to this object's thread; a generation changed by a later start or cancel drops
        // the result.
        QMetaObject::invokeMethod(
            this,
            [this, generation, done, result] {
                if (generation != generation_)
                    return;
                busy_ = false;
                done(result);
            },
            Qt::QueuedConnection);
    });
}

} // namespace ui
