// What sits at the far end of a simulated line: meters (behind a modem or not), the adapter
// Karbo, a GSM modem, or a loop-back plug. The simulator hands it what the computer sent and
// takes from it the bytes that are due.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "simulator/sim_time.h"

namespace quorlex {

class FarEnd {
public:
    virtual ~FarEnd() = default;

    virtual void Receive(SimTime now, const std::uint8_t* data, std::size_t size) = 0;
    // Runs what is due by now and appends the bytes whose time has come.
    virtual void TakeDue(SimTime now, std::vector<std::uint8_t>& out) = 0;
    // When something is next due, if anything is.
    virtual std::optional<SimTime> NextWake() const = 0;
    // A TCP line that the far end hangs up on purpose.
    virtual bool Dropped() const { return false; }
};

}  // namespace quorlex
