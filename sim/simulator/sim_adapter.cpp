/*
 * Simulates the memory adapter's end of the line. AdapterSession slides a window over the incoming
 * bytes until it holds a request that passes the start, fixed-byte, memory-code and checksum
 * tests. It hands that request to the shared SimAdapter and schedules the reply on its paced
 * output. SimAdapter::Serve reads the asked block, wraps it in a start byte and an empty closing
 * byte, records the request and lets one roll of the fault dice reshape it. The mutex guards the
 * record and the dice, so SetFaults and Heard may run alongside sessions.
 */
#include "simulator/sim_adapter.h"

#include <numeric>

#include "tools/karbo_link.h"

namespace quorlex {

namespace {

// Memory codes as they appear in the third request byte, used both to accept a request and to pick
// the block Serve reads.
constexpr auto kEeprom = static_cast<std::uint8_t>(KarboMemory::Eeprom);
constexpr auto kFlash = static_cast<std::uint8_t>(KarboMemory::Flash);

bool Has(const FaultSet& faults, Fault f) { return faults[static_cast<std::size_t>(f)]; }

// The reply bytes as the faults shape them; empty for silence. The closing byte carries
// nothing, so a "checksum" fault changes only it.
std::vector<std::uint8_t> Shape(std::vector<std::uint8_t> reply, const FaultSet& faults,
                                FaultDice& dice) {
    // Silence overrides every other fault; the rest apply in order, so Noise, inserted last,
    // always lands before the start byte that Address may have flipped.
    if (Has(faults, Fault::Silence)) return {};
    if (Has(faults, Fault::Short)) reply.erase(reply.end() - 2);  // one data byte fewer
    if (Has(faults, Fault::Length)) reply.insert(reply.end(), 16, 0x00);
    if (Has(faults, Fault::Address)) reply.front() ^= 0x01;
    if (Has(faults, Fault::Checksum)) reply.back() ^= 0x5A;
    if (Has(faults, Fault::Noise)) {
        const std::vector<std::uint8_t> noise = dice.Noise(kKarboReplyStart);
        reply.insert(reply.begin(), noise.begin(), noise.end());
    }
    return reply;
}

}  // namespace

SimAdapter::SimAdapter(AdapterMemory memory, const FaultPlan& faults)
    : memory_(std::move(memory)), dice_(faults) {}

std::optional<SimReply> SimAdapter::Serve(const AdapterRequest& request) {
    // Any code other than the EEPROM one reads flash; Receive passes on only these two codes.
    const AdapterBlock block = request.memory == kEeprom ? memory_.EepromBlock(request.argument)
                                                         : memory_.FlashBlock(request.argument);
    std::vector<std::uint8_t> reply{kKarboReplyStart};
    reply.insert(reply.end(), block.begin(), block.end());
    reply.push_back(0x00);

    // The reply is built before locking because memory_ is const; the lock covers the record, the
    // roll and the noise draw, so rolls from several sessions do not interleave.
    std::lock_guard lock(mutex_);
    heard_.push_back(request);
    const FaultSet faults = dice_.Roll();
    SimReply shaped{Shape(std::move(reply), faults, dice_), 0};
    // A silenced request has already been recorded in heard_.
    if (shaped.bytes.empty()) return std::nullopt;
    if (Has(faults, Fault::Delay)) shaped.extraDelayMs = dice_.plan().delayMs;
    return shaped;
}

void SimAdapter::SetFaults(const FaultPlan& faults) {
    std::lock_guard lock(mutex_);
    dice_ = FaultDice(faults);
}

std::vector<AdapterRequest> SimAdapter::Heard() const {
    std::lock_guard lock(mutex_);
    return heard_;
}

AdapterSession::AdapterSession(SimAdapter& adapter, int baud, int latencyMs)
    : adapter_(adapter), latencyMs_(latencyMs), output_(baud) {}

void AdapterSession::Receive(SimTime now, const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        request_.push_back(data[i]);
        // The window keeps the last request-size bytes: after a stray byte X and a request R1..R6,
        // X falls out when R6 arrives and the window then matches.
        if (request_.size() > kKarboRequestSize) request_.erase(request_.begin());
        if (request_.size() < kKarboRequestSize) continue;
        // The sum wraps modulo 256; the bytes of a sound request add up to 0xFF.
        const std::uint8_t sum = std::accumulate(request_.begin(), request_.end(), std::uint8_t{0});
        const bool sound = request_[0] == kKarboRequestStart && request_[1] == kKarboRequestFixed &&
                           (request_[2] == kEeprom || request_[2] == kFlash) && sum == 0xFF;
        if (!sound) continue;
        const AdapterRequest request{request_[2],
                                     static_cast<std::uint16_t>(request_[3] << 8 | request_[4])};
        // Emptying the window after a match keeps the matched bytes from starting the next
        // request.
        request_.clear();
        if (const auto reply = adapter_.Serve(request)) {
            // The reply is timed from when the whole request would have finished arriving, then
            // delayed by the latency plus any fault delay.
            const SimTime heard = now + output_.byteTime() * static_cast<long>(kKarboRequestSize);
            output_.Schedule(heard + Ms(latencyMs_ + reply->extraDelayMs), reply->bytes.data(),
                             reply->bytes.size());
        }
    }
}

void AdapterSession::TakeDue(SimTime now, std::vector<std::uint8_t>& out) {
    output_.TakeDue(now, out);
}

}  // namespace quorlex
