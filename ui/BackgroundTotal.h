// The total return of a system of several sizes, made on a worker thread when the system is large,
// so that a keystroke never waits for a walk of millions of bets.
#pragma once

#include "core/walk/BetSystem.h"
#include "core/events/EventTable.h"
#include "core/returns/Stake.h"

#include <QObject>

#include <exception>
#include <functional>
#include <thread>

namespace ui {

class BackgroundTotal final : public QObject {
    Q_OBJECT
public:
    // The total, or the failure making it met, thrown again by value().
    struct Result {
        double total = 0.0;
        std::exception_ptr failure;
        double value() const
        {
            if (failure)
                std::rethrow_exception(failure);
            return total;
        }
    };
    using Done = std::function<void(const Result &)>;

    explicit BackgroundTotal(QObject *parent = nullptr) : QObject(parent) { }
    ~BackgroundTotal() override;

    // Makes the total and calls `done` with it on this object's thread: at once for a small
    // system, later for a large one. Any total still being made is abandoned, its `done` never
    // called.
    void start(const core::BetSystem &system, const core::EventTable &events, const core::Stake &stake, Done done);
    // Abandons the total being made, if any.
    void cancel();
    // Whether a total is being made on the worker.
    bool busy() const { return busy_; }

private:
    std::jthread worker_;
    unsigned generation_ = 0;
    bool busy_ = false;
};

} // namespace ui
