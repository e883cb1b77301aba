// Computes the analysis of a system on a worker thread, where the newest request always wins.
#pragma once

#include "core/analysis/Analysis.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace analysis {

// One worker thread runs one computation at a time. A request stops the computation in progress
// and replaces any request still waiting, so a burst of keystrokes costs one computation after the
// last of them; a result is delivered (on the thread that owns the runner) only when no newer
// request has been made since.
class AnalysisRunner final : public QObject {
    Q_OBJECT
public:
    explicit AnalysisRunner(QObject *parent = nullptr);
    ~AnalysisRunner() override;

    // Computes the figures of `input`; no result of an earlier request arrives after this call.
    void request(const core::Ticket &input);
    // Stops the computation in progress and forgets the waiting request; no result arrives after this.
    void cancel();
    // True from a request until its figures or its failure have been delivered.
    bool busy() const { return delivered_ != requested_; }

signals:
    void finished(const core::Analysis &analysis);
    void failed(const QString &text);

private:
    void work(std::stop_token shutdown);
    void deliver(std::uint64_t generation, const std::optional<core::Analysis> &analysis, const QString &failure);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::optional<core::Ticket> waiting_; // guarded by mutex_
    std::uint64_t waitingGeneration_ = 0; // guarded by mutex_
    std::stop_source running_;            // guarded by mutex_: stops the computation in progress
    std::uint64_t requested_ = 0;         // the owner's thread only
    std::uint64_t delivered_ = 0;         // the owner's thread only
    std::jthread worker_;                 // last: starts once the rest exists, and is joined first
};

} // namespace analysis
