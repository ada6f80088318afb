// Bytes going back to the computer at the pace of a serial line of some speed: a byte is
// there once its last bit is, and bytes scheduled one after another never overlap.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "simulator/sim_time.h"

namespace quorlex {

class PacedOutput {
public:
    // 10 bits a byte at baud; 0 sends every byte at once.
    explicit PacedOutput(int baud);

    SimClock::duration byteTime() const { return byteTime_; }
    // Puts the bytes on the line from `earliest` on, after whatever is on it already.
    void Schedule(SimTime earliest, const std::uint8_t* bytes, std::size_t size);
    void Schedule(SimTime earliest, const std::string& text);
    // Appends the bytes whose time has come.
    void TakeDue(SimTime now, std::vector<std::uint8_t>& out);
    std::optional<SimTime> NextWake() const;

private:
    SimClock::duration byteTime_;
    SimTime lineFreeAt_{};
    std::deque<std::pair<SimTime, std::uint8_t>> out_;
};

}  // namespace quorlex
