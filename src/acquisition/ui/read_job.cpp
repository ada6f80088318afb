#include "acquisition/ui/read_job.h"

#include <QEventLoop>
#include <system_error>

namespace quorlex {

ReadJob::ReadJob(ReadRequest request, ReadObserver& windows, QObject* parent)
    : QObject(parent), observer_(windows, *this), job_(std::move(request), observer_, stop_.get_token()) {}

ReadJob::~ReadJob() {
    StopAndWait();
    if (worker_.joinable()) worker_.join();
}

bool ReadJob::Start() {
    if (running_ || worker_.joinable()) return false;
    running_ = true;
    try {
        worker_ = std::thread([this] {
            job_.Run();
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
    Stop();
    WaitServingWindows();
}

void ReadJob::WaitServingWindows() {
    QEventLoop loop;
    connect(this, &ReadJob::finished, &loop, &QEventLoop::quit);
    // finished() is queued to this thread, so it cannot slip past before the loop runs.
    if (running_) loop.exec();
}

}  // namespace quorlex
