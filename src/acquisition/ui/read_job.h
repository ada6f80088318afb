// One acquisition job run for the windows on a worker thread of its own. Its notifications
// reach the windows through GuiReadObserver; finished() is emitted in the window thread once
// the job is over, after which destroying the job joins its worker at once.
#pragma once

#include <QObject>
#include <atomic>
#include <thread>

#include "acquisition/read_thread.h"
#include "acquisition/ui/gui_read_observer.h"

namespace quorlex {

class ReadJob : public QObject {
    Q_OBJECT

public:
    // windows: receives the notifications, in the thread that makes this job.
    explicit ReadJob(ReadObserver& windows, QObject* parent = nullptr);
    // A job still running is stopped first (StopAndWait).
    ~ReadJob() override;

    TReadThread& thread() { return thread_; }
    // False when the worker thread cannot be created; nothing runs then.
    bool Start();
    bool Running() const { return running_; }
    // Raises the stop request until the job is over, serving the windows meanwhile. A job
    // clears the request when it starts, so one raised only once could come too early.
    void StopAndWait();

signals:
    void finished();

private:
    // Serves the window thread's events until the job is over.
    void WaitServingWindows();

    GuiReadObserver observer_;
    TReadThread thread_;
    std::thread worker_;
    std::atomic<bool> running_{false};
};

}  // namespace quorlex
