// What all lines of one simulator share: the meters, the fault dice and a record of what the
// meters heard, safe to read from a test while the simulator runs.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "simulator/fault_plan.h"
#include "simulator/request_reader.h"
#include "simulator/sim_meter.h"
#include "simulator/sim_time.h"

namespace quorlex {

struct HeardFrame {
    SimTime at;
    std::vector<std::uint8_t> frame;
    bool answered = false;  // a meter had this address and the reply was not silenced
};

struct SimStats {
    std::vector<HeardFrame> frames;          // every sound request frame, any address
    std::vector<std::string> modemCommands;  // command lines the modem took
    int modemEscapes = 0;
    int connections = 0;  // TCP connections accepted
    int drops = 0;        // TCP connections closed on purpose
};

struct SimReply {
    std::vector<std::uint8_t> bytes;  // what goes on the line, faults included
    int extraDelayMs = 0;
};

class SimCore {
public:
    SimCore(std::vector<SimMeter> meters, const FaultPlan& faults);

    // The reply to a request, or nothing when no meter has its address, the meter does not
    // know the command, or the reply is silenced. Every request is recorded.
    std::optional<SimReply> Serve(const Request& request, SimTime at);

    void SetFaults(const FaultPlan& faults);
    void NoteModem(const std::vector<std::string>& commands, int escapes);
    void NoteConnection();
    void NoteDrop();

    SimStats Stats() const;

private:
    const SimMeter* Find(std::uint8_t address) const;

    const std::vector<SimMeter> meters_;
    mutable std::mutex mutex_;
    FaultDice dice_;
    SimStats stats_;
};

}  // namespace quorlex
