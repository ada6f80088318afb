// One line of the simulator as its far end sees it: bytes from the computer go (through the
// modem, when there is one) to the meters, and their replies come back paced like a serial
// line of the given speed, after the meter's latency.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "simulator/far_end.h"
#include "simulator/modem_front.h"
#include "simulator/paced_output.h"
#include "simulator/request_reader.h"
#include "simulator/sim_core.h"
#include "simulator/sim_time.h"

namespace quorlex {

struct LineOptions {
    int baud = 0;       // 10 bits a byte; 0 sends every byte at once
    int latencyMs = 0;  // from the end of a request to the start of its reply
    bool modem = false;
    ModemOptions modemOptions;
    int dropAfterFrames = 0;  // a TCP line closes when the frame after this many arrives
};

class LineSession : public FarEnd {
public:
    LineSession(SimCore& core, const LineOptions& options);

    void Receive(SimTime now, const std::uint8_t* data, std::size_t size) override;
    // Runs the modem's timed events and appends the bytes whose time has come.
    void TakeDue(SimTime now, std::vector<std::uint8_t>& out) override;
    std::optional<SimTime> NextWake() const override;
    bool Dropped() const override { return dropped_; }

private:
    void ToMeters(SimTime now, const std::vector<std::uint8_t>& bytes);
    void ReportModem();

    SimCore& core_;
    LineOptions options_;
    PacedOutput output_;
    std::unique_ptr<ModemFront> modem_;
    std::size_t modemCommandsReported_ = 0;
    int modemEscapesReported_ = 0;
    RequestReader reader_;
    SimTime frameFirstByteAt_{};
    int frames_ = 0;
    bool dropped_ = false;
};

}  // namespace quorlex
