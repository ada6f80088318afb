#include "stop_on_signals.h"

#include <pthread.h>

namespace quorlex::cli {

namespace {

// Sent by the destructor to end the watcher.
constexpr int kWatchEnd = SIGUSR1;

// The signal's own effect, now: the program ends as if nobody had caught it.
[[noreturn]] void EndByDefault(int sig) {
    ::signal(sig, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
}

}  // namespace

StopOnSignals::StopOnSignals(std::stop_source stop) {
    sigemptyset(&watched_);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, kWatchEnd}) sigaddset(&watched_, sig);
    ::pthread_sigmask(SIG_BLOCK, &watched_, &previous_);
    watcher_ = std::thread([this, stop]() mutable {
        for (bool stopped = false;;) {
            int sig = 0;
            if (::sigwait(&watched_, &sig) != 0) continue;
            if (sig == kWatchEnd) return;
            if (stopped) EndByDefault(sig);
            stop.request_stop();
            stopped = true;
        }
    });
}

StopOnSignals::~StopOnSignals() {
    ::pthread_kill(watcher_.native_handle(), kWatchEnd);
    watcher_.join();
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace quorlex::cli
