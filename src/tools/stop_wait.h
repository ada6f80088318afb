// A pause that a stop ends at once.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace quorlex {

// Waits for the time or the stop, whichever comes first; false when stopped.
inline bool PauseUnlessStopped(const std::stop_token& stop, std::chrono::milliseconds time) {
    std::mutex mutex;
    std::condition_variable_any woken;
    std::unique_lock lock(mutex);
    return !woken.wait_for(lock, stop, time, [] { return false; });
}

}  // namespace quorlex
