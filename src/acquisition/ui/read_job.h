// One acquisition job run for the windows on a worker thread of its own. Its notifications
// reach the windows through GuiReadObserver; finished() is emitted in the window thread once
// the job is over, after which destroying the job joins its worker at once. The job's stop is
// its own: stopping it reaches no other job.
#pragma once

#include <QObject>

#include "acquisition/read_thread.h"
#include "acquisition/ui/gui_read_observer.h"
#include "acquisition/ui/worker_thread.h"

namespace quorlex {

class ReadJob : public QObject {
    Q_OBJECT

public:
    // windows: receives the notifications, in the thread that makes this job.
    ReadJob(ReadRequest request, ReadObserver& windows, QObject* parent = nullptr);
    // A job still running is stopped first (StopAndWait).
    ~ReadJob() override;

    const ReadRequest& request() const { return job_.Request(); }
    // False when the worker thread cannot be created; nothing runs then.
    bool Start();
    bool Running() const { return worker_.Running(); }
    // Asks the job to stop; it ends at its next look, within about 20 ms of waiting.
    void Stop() { worker_.Stop(); }
    // Stops the job and serves the windows until it is over.
    void StopAndWait() { worker_.StopAndWait(); }

signals:
    void finished();

private:
    WorkerThread worker_;  // before the job, which takes its stop
    GuiReadObserver observer_;
    TReadThread job_;
};

}  // namespace quorlex
