// Ctrl+C, SIGTERM and SIGHUP stop the running job the way the program's stop command does,
// so that what was read is kept; a second one ends the program at once.
#pragma once

#include <signal.h>

#include <stop_token>
#include <thread>

namespace quorlex::cli {

class StopOnSignals {
public:
    // Takes the signals from every thread started afterwards; make it before any other thread.
    explicit StopOnSignals(std::stop_source stop);
    ~StopOnSignals();
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

private:
    sigset_t watched_{};
    sigset_t previous_{};
    std::thread watcher_;
};

}  // namespace quorlex::cli
