// The worker thread of the analysis and the hand-over of its results.
#include "analysis/AnalysisRunner.h"

#include <exception>
#include <utility>

namespace analysis {

AnalysisRunner::AnalysisRunner(QObject *parent)
    : QObject(parent), worker_([this](std::stop_token shutdown) { work(std::move(shutdown)); })
{ }

AnalysisRunner::~AnalysisRunner()
{
    {
        const std::lock_guard lock(mutex_);
        running_.request_stop();
    }
    worker_.request_stop();
    worker_.join();
}

void AnalysisRunner::request(const core::Ticket &input)
{
    ++requested_;
    {
        const std::lock_guard lock(mutex_);
        waiting_ = input;
        waitingGeneration_ = requested_;
        running_.request_stop();
    }
    wake_.notify_one();
}

void AnalysisRunner::cancel()
{
    ++requested_;
    delivered_ = requested_;
    const std::lock_guard lock(mutex_);
    waiting_.reset();
    running_.request_stop();
}

void AnalysisRunner::work(std::stop_token shutdown)
{
    for (;;) {
        core::Ticket input;
        std::uint64_t generation = 0;
        std::stop_token stop;
        {
            std::unique_lock lock(mutex_);
            if (!wake_.wait(lock, shutdown, [this] { return waiting_.has_value(); }))
                return;
            input = *waiting_;
            waiting_.reset();
            generation = waitingGeneration_;
            running_ = std::stop_source();
            stop = running_.get_token();
        }
        std::optional<core::Analysis> analysis;
        QString failure;
        try {
            analysis = core::analyse(input, stop);
        } catch (const std::exception &error) {
            // Decision: a failure of the analysis is shown in the pane, never as a message box,
            // since the next keystroke would bring the box back.
            failure = QString::fromStdString(error.what());
        }
        if (stop.stop_requested())
            continue; // superseded, cancelled or shutting down: nobody waits for this result
        QMetaObject::invokeMethod(
            this,
            [this, generation, analysis = std::move(analysis), failure] { deliver(generation, analysis, failure); },
            Qt::QueuedConnection);
    }
}

void AnalysisRunner::deliver(std::uint64_t generation, const std::optional<core::Analysis> &analysis,
                             const QString &failure)
{
    if (generation != requested_)
        return; // a newer request was made after this computation finished
    delivered_ = generation;
    if (analysis)
        emit finished(*analysis);
    else
        emit failed(failure);
}

} // namespace analysis
