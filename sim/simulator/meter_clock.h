// A simulated meter's clock runs on from the time its memory holds when the simulator starts,
// as a real meter's does: the places of the clock in its memories are answered with the time
// of the moment asked. A memory whose clock holds no valid time keeps it as it is.
//
// Vesko-Brena: seconds, minutes, hours, day, month and year in its timer memory. Vesko-Orla:
// hours, day, month and year in its timer memory; seconds, minutes and hours in its internal
// memory, one byte apart.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "fixtures/meter_memory.h"
#include "simulator/sim_time.h"

namespace quorlex {

class MeterClock {
public:
    // The clock reads started as the memory's time.
    MeterClock(const fixtures::MeterMemory& memory, SimTime started);

    // The byte of the clock at the address of the timer or internal memory at the moment now;
    // nothing for an address that is no part of the clock, or when the clock stands still.
    std::optional<std::uint8_t> TimerByte(std::uint32_t address, SimTime now) const;
    std::optional<std::uint8_t> InternalByte(std::uint32_t address, SimTime now) const;

private:
    // The time shown at the moment now, split into its BCD fields.
    struct Fields {
        std::uint8_t second, minute, hour, day, month, year;
    };
    Fields At(SimTime now) const;

    Model model_;
    std::optional<std::chrono::sys_seconds> start_;  // nothing: the clock stands
    SimTime started_;
};

}  // namespace quorlex
