/*
 * Binds one TReadThread to a worker of its own and passes the worker's finished() on as the job's
 * own signal.
 */
#include "acquisition/ui/read_job.h"

namespace quorlex {

ReadJob::ReadJob(ReadRequest request, ReadObserver& windows, QObject* parent)
    : QObject(parent),
      observer_(windows, *this),
      job_(std::move(request), observer_, worker_.StopToken()) {
    connect(&worker_, &WorkerThread::finished, this, &ReadJob::finished);
}

ReadJob::~ReadJob() { StopAndWait(); }

bool ReadJob::Start() {
    return worker_.Start([this](std::stop_token) { job_.Run(); });
}

}  // namespace quorlex
