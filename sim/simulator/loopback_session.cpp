/*
 * Echoes the computer's bytes back at the line's speed through a PacedOutput.
 */
#include "simulator/loopback_session.h"

namespace quorlex {

LoopbackSession::LoopbackSession(const std::atomic<bool>& swallow, int baud)
    : swallow_(swallow), output_(baud) {}

void LoopbackSession::Receive(SimTime now, const std::uint8_t* data, std::size_t size) {
    // swallow is read when bytes arrive, and bytes already scheduled still come back.
    if (!swallow_) output_.Schedule(now, data, size);
}

void LoopbackSession::TakeDue(SimTime now, std::vector<std::uint8_t>& out) {
    output_.TakeDue(now, out);
}

}  // namespace quorlex
