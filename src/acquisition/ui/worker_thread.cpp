/*
 * Runs one piece of work at a time on a std::thread, with a stop source for each run, and
 * announces the end through finished(), queued to the object's own thread.
 */
#include "acquisition/ui/worker_thread.h"

#include <QEventLoop>
#include <system_error>

namespace quorlex {

WorkerThread::~WorkerThread() {
    StopAndWait();
    Join();
}

void WorkerThread::Join() {
    if (thread_.joinable()) thread_.join();
}

bool WorkerThread::Start(std::function<void(std::stop_token)> work) {
    if (running_) return false;
    // The previous thread has already cleared running_, so this join returns promptly.
    Join();
    // A fresh source is made only after a first run, so the first run keeps the token that
    // StopToken() handed out beforehand.
    if (started_) stop_ = std::stop_source();
    started_ = true;
    running_ = true;
    try {
        thread_ = std::thread([this, work = std::move(work), stop = stop_.get_token()] {
            work(stop);
            // running_ is cleared before finished() is queued, so the check in StopAndWait after
            // connecting sees that the work has ended.
            running_ = false;
            QMetaObject::invokeMethod(
                this, [this] { emit finished(); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        running_ = false;
        return false;
    }
    return true;
}

void WorkerThread::StopAndWait() {
    if (!running_) return;
    Stop();
    QEventLoop loop;
    connect(this, &WorkerThread::finished, &loop, &QEventLoop::quit);
    // finished() is queued to this thread, so it cannot slip past before the loop runs.
    if (running_) loop.exec();
}

}  // namespace quorlex
