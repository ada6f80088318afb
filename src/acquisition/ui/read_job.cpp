#include "acquisition/ui/read_job.h"

#include <QEventLoop>
#include <system_error>

#include "link/stop_request.h"

namespace quorlex {

ReadJob::ReadJob(ReadObserver& windows, QObject* parent)
    : QObject(parent), observer_(windows, *this), thread_(observer_) {}

ReadJob::~ReadJob() {
    if (running_) {
        StopRequested = true;
        WaitServingWindows();
    }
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

void ReadJob::WaitServingWindows() {
    QEventLoop loop;
    connect(this, &ReadJob::finished, &loop, &QEventLoop::quit);
    // finished() is queued to this thread, so it cannot slip past before the loop runs.
    if (running_) loop.exec();
}

}  // namespace quorlex
