// Work run off the window thread for the windows: an acquisition job, an adapter transfer,
// the GSM polling, the loop-back cycles. Each run owns a stop of its own, so stopping it
// reaches no other work. finished() is emitted in the window thread once the work is over.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <stop_token>
#include <thread>

namespace quorlex {

class WorkerThread : public QObject {
    Q_OBJECT

public:
    explicit WorkerThread(QObject* parent = nullptr) : QObject(parent) {}
    // Work still running is stopped first (StopAndWait).
    ~WorkerThread() override;

    // The stop of the next run, for work that is made before it starts.
    std::stop_token StopToken() const { return stop_.get_token(); }
    // Runs work on a thread of its own with the stop of this run; false while earlier work
    // runs or when no thread can be made.
    bool Start(std::function<void(std::stop_token)> work);
    bool Running() const { return running_; }
    void Stop() { stop_.request_stop(); }
    // Stops the work and serves the window thread's events until it is over, so that the
    // work's calls into the windows still run meanwhile.
    void StopAndWait();

signals:
    void finished();

private:
    void Join();

    std::stop_source stop_;
    bool started_ = false;  // the stop has served a run: the next one gets a new one
    std::thread thread_;
    std::atomic<bool> running_{false};
};

// Runs call in the thread of context and waits for it; at once when already there. The work
// reaches the windows only this way.
template <class Call>
void InWindowThread(QObject& context, Call&& call) {
    // A blocking queued call made from the window thread itself would wait for ever.
    if (QThread::currentThread() == context.thread())
        call();
    else
        QMetaObject::invokeMethod(&context, std::forward<Call>(call), Qt::BlockingQueuedConnection);
}

// Hands call to the thread of context without waiting for it: for reports the work need not
// wait for, such as progress. call must own what it uses; it is dropped when context goes.
template <class Call>
void PostToWindowThread(QObject& context, Call&& call) {
    QMetaObject::invokeMethod(&context, std::forward<Call>(call), Qt::QueuedConnection);
}

}  // namespace quorlex
