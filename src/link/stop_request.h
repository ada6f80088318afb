// The process-wide stop request: one flag for the whole program. The stop commands of the
// windows set it; the acquisition clears it at the start of a job and in its stop sequence.
// The transport, the acquisition and the adapter transfers poll it while they wait, at least
// every 20 ms, so a stop ends any wait promptly.
#pragma once

#include <atomic>

namespace quorlex {

inline std::atomic<bool> StopRequested{false};

}  // namespace quorlex
