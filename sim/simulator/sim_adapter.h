// The adapter Karbo at the far end of a line: its memories, the faults of its replies and a
// record of the requests it heard, shared by the line's sessions and safe to read from a test
// while the simulator runs.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "simulator/adapter_memory.h"
#include "simulator/far_end.h"
#include "simulator/fault_plan.h"
#include "simulator/paced_output.h"
#include "simulator/sim_core.h"

namespace quorlex {

struct AdapterRequest {
    std::uint8_t memory;  // 0x45 EEPROM, 0x46 Flash
    std::uint16_t argument;
    bool operator==(const AdapterRequest&) const = default;
};

class SimAdapter {
public:
    SimAdapter(AdapterMemory memory, const FaultPlan& faults);

    // The reply to a sound request with its faults; nothing when silenced.
    std::optional<SimReply> Serve(const AdapterRequest& request);
    void SetFaults(const FaultPlan& faults);
    std::vector<AdapterRequest> Heard() const;

private:
    const AdapterMemory memory_;
    mutable std::mutex mutex_;
    FaultDice dice_;
    std::vector<AdapterRequest> heard_;
};

// One line to the adapter: six-byte requests picked out of what the computer sends (bytes
// that make no sound request are passed over), replies paced at the line's speed.
class AdapterSession : public FarEnd {
public:
    AdapterSession(SimAdapter& adapter, int baud, int latencyMs);

    void Receive(SimTime now, const std::uint8_t* data, std::size_t size) override;
    void TakeDue(SimTime now, std::vector<std::uint8_t>& out) override;
    std::optional<SimTime> NextWake() const override { return output_.NextWake(); }

private:
    SimAdapter& adapter_;
    int latencyMs_;
    PacedOutput output_;
    std::vector<std::uint8_t> request_;
};

}  // namespace quorlex
