/*
 * Serves meter protocol requests for every line of one simulator. Serve finds the meter by address
 * and asks it for reply data. Then, under the mutex, it records the frame, builds the reply frame,
 * rolls the fault dice and shapes the bytes. The Note methods and Stats take the same lock, so
 * counters can be read while lines run.
 */
#include "simulator/sim_core.h"

#include "link/frame.h"

namespace quorlex {

SimCore::SimCore(std::vector<SimMeter> meters, const FaultPlan& faults)
    : meters_(std::move(meters)), dice_(faults) {}

const SimMeter* SimCore::Find(std::uint8_t address) const {
    for (const SimMeter& meter : meters_)
        if (meter.address() == address) return &meter;
    return nullptr;
}

std::optional<SimReply> SimCore::Serve(const Request& request, SimTime at) {
    std::optional<std::vector<std::uint8_t>> data;
    // Lookup and answer run outside the lock because meters_ is const.
    if (const SimMeter* meter = Find(request.address))
        data = meter->Answer(request.command, request.subcommand, request.data.data(),
                             request.data.size());

    std::lock_guard lock(mutex_);
    // Recorded before any early return, so unknown addresses, unknown commands and silenced
    // replies all appear with answered false; the reference is used only while the lock is held.
    HeardFrame& heard = stats_.frames.emplace_back(HeardFrame{at, request.frame, false});
    if (!data) return std::nullopt;

    std::vector<std::uint8_t> frame(kFrameOverhead + data->size());
    BuildFrame(kReplyStart, request.address, request.command, request.subcommand, data->data(),
               static_cast<std::uint8_t>(data->size()), frame.data());
    const FaultSet faults = dice_.Roll();
    SimReply reply{dice_.Shape(std::move(frame), faults), 0};
    if (reply.bytes.empty()) return std::nullopt;
    if (faults[static_cast<std::size_t>(Fault::Delay)]) reply.extraDelayMs = dice_.plan().delayMs;
    // Set only after the shaped reply proves non-empty.
    heard.answered = true;
    return reply;
}

void SimCore::SetFaults(const FaultPlan& faults) {
    std::lock_guard lock(mutex_);
    dice_ = FaultDice(faults);
}

void SimCore::NoteModem(const std::vector<std::string>& commands, int escapes) {
    std::lock_guard lock(mutex_);
    stats_.modemCommands.insert(stats_.modemCommands.end(), commands.begin(), commands.end());
    stats_.modemEscapes += escapes;
}

void SimCore::NoteConnection() {
    std::lock_guard lock(mutex_);
    ++stats_.connections;
}

void SimCore::NoteDrop() {
    std::lock_guard lock(mutex_);
    ++stats_.drops;
}

SimStats SimCore::Stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

}  // namespace quorlex
