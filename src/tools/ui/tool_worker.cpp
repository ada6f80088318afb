/*
 * Runs one job at a time on a std::thread given a stop token; when the job returns, the thread
 * clears running_ and queues finished() to this object's thread, which StopAndWait awaits in a
 * local event loop.
 */
#include "tools/ui/tool_worker.h"

#include <QEventLoop>
#include <system_error>

namespace quorlex {

ToolWorker::~ToolWorker() {
    StopAndWait();
    Join();
}

void ToolWorker::Join() {
    if (thread_.joinable()) thread_.join();
}

bool ToolWorker::Start(std::function<void(std::stop_token)> work) {
    if (running_) return false;
    // A thread from an earlier job must be joined before thread_ is assigned again, as assigning
    // to a joinable std::thread terminates the program.
    Join();
    stop_ = std::stop_source();
    running_ = true;
    try {
        thread_ = std::thread([this, work = std::move(work), stop = stop_.get_token()] {
            work(stop);
            running_ = false;
            QMetaObject::invokeMethod(
                this, [this] { emit finished(); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        // Thread creation threw, so the flag set beforehand is undone and the caller gets false.
        running_ = false;
        return false;
    }
    return true;
}

void ToolWorker::StopAndWait() {
    if (!running_) return;
    Stop();
    QEventLoop loop;
    connect(this, &ToolWorker::finished, &loop, &QEventLoop::quit);
    // finished() is queued to this thread, so it cannot slip past before the loop runs.
    if (running_) loop.exec();
}

}  // namespace quorlex
