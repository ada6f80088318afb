// One simulated meter on the line: its network address and its memories, answered the way the
// meter's memory map lays them out.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "fixtures/meter_memory.h"
#include "simulator/meter_clock.h"

namespace quorlex {

class SimMeter {
public:
    // A meter without identification text answers with its model name, the text the
    // acquisition looks for.
    SimMeter(std::uint8_t address, fixtures::MeterMemory memory);

    // From now on the meter's clock runs on from the time its memory held at started, as a
    // meter's clock does; without this it stands, so that every read of it is the same.
    void RunClock(SimTime started) { clock_.emplace(memory_, started); }

    std::uint8_t address() const { return address_; }
    const fixtures::MeterMemory& memory() const { return memory_; }

    // The data of the reply to a request; nothing for a command the meter does not know, to
    // which it stays silent. A reply carries at most 70 bytes whatever the count asked.
    std::optional<std::vector<std::uint8_t>> Answer(std::uint8_t command, std::uint8_t subcommand,
                                                    const std::uint8_t* data,
                                                    std::size_t size) const;

    // The memories byte by byte, the clock's places at the time of the moment when it runs;
    // beyond their ends timer, internal and parameter memory read 0 and flash reads FF
    // (erased). Flash answers at its offset and at 0x200000 + offset.
    std::uint8_t TimerByte(std::uint32_t address) const;
    std::uint8_t FlashByte(std::uint32_t address) const;
    std::uint8_t InternalByte(std::uint32_t address) const;
    std::uint8_t ParameterByte(std::uint32_t address) const;

private:
    std::uint8_t address_;
    fixtures::MeterMemory memory_;
    std::optional<MeterClock> clock_;
};

}  // namespace quorlex
