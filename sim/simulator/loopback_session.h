// A loop-back plug at the far end of a line: what the computer sends comes straight back,
// unless the line swallows it (no plug, a broken wire). Which of the two can change while the
// simulator runs.
#pragma once

#include <atomic>

#include "simulator/far_end.h"
#include "simulator/paced_output.h"

namespace quorlex {

class LoopbackSession : public FarEnd {
public:
    LoopbackSession(const std::atomic<bool>& swallow, int baud);

    void Receive(SimTime now, const std::uint8_t* data, std::size_t size) override;
    void TakeDue(SimTime now, std::vector<std::uint8_t>& out) override;
    std::optional<SimTime> NextWake() const override { return output_.NextWake(); }

private:
    const std::atomic<bool>& swallow_;
    PacedOutput output_;
};

}  // namespace quorlex
