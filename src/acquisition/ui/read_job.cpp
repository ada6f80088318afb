#include "acquisition/ui/read_job.h"

#include <QEventLoop>
#include <QTimer>
#include <system_error>

#include "link/stop_request.h"

namespace quorlex {

namespace {

// Often enough to reach the job at its first check after it has cleared the request.
constexpr int kStopRepeatMs = 10;

}  // namespace

ReadJob::ReadJob(ReadObserver& windows, QObject* parent)
    : QObject(parent), observer_(windows, *this), thread_(observer_) {}

ReadJob::~ReadJob() {
    StopAndWait();
    if (worker_.joinable()) worker_.join();
}

bool ReadJob::Start() {
    if (running_ || worker_.joinable()) return false;
    running_ = true;
    try {
        worker_ = std::thread([this] {
            thread_.Run();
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

void ReadJob::StopAndWait() {
    if (!running_) return;
    StopRequested = true;
    QTimer again;
    connect(&again, &QTimer::timeout, [] { StopRequested = true; });
    again.start(kStopRepeatMs);
    WaitServingWindows();
}

void ReadJob::WaitServingWindows() {
    QEventLoop loop;
    connect(this, &ReadJob::finished, &loop, &QEventLoop::quit);
    // finished() is queued to this thread, so it cannot slip past before the loop runs.
    if (running_) loop.exec();
}

}  // namespace quorlex
