/*
 * Names the fault kinds, and decides and applies the faults of each reply. FaultDice, seeded from
 * the plan, spends each fault's fixed count on the first replies and then draws against its rate.
 * Shape rewrites a sound reply frame into what the line carries. Roll, Shape and Noise draw from
 * one generator, so for one seed and one order of calls the whole sequence repeats.
 */
#include "simulator/fault_plan.h"

#include "link/frame.h"

namespace quorlex {

namespace {

// In the order of Fault, since both lookups index by it.
constexpr std::string_view kNames[kFaultKinds] = {"noise",   "checksum", "address", "length",
                                                  "silence", "short",    "delay"};

bool Has(const FaultSet& faults, Fault f) { return faults[static_cast<std::size_t>(f)]; }

// The checksum over every byte before the last goes into the last byte.
void Reseal(std::vector<std::uint8_t>& frame) {
    frame.back() = FrameChecksum(frame.data(), frame.size() - 1);
}

}  // namespace

std::string_view FaultName(Fault fault) { return kNames[static_cast<std::size_t>(fault)]; }

std::optional<Fault> FaultFromName(std::string_view name) {
    for (std::size_t i = 0; i < kFaultKinds; ++i)
        if (kNames[i] == name) return static_cast<Fault>(i);
    return std::nullopt;
}

FaultDice::FaultDice(const FaultPlan& plan) : plan_(plan), random_(plan.seed) {
    for (std::size_t i = 0; i < kFaultKinds; ++i) left_[i] = plan_.faults[i].count;
}

// A fault with count left fires without a draw, and a zero rate draws nothing, so which faults
// have rates decides how the random stream is used.
FaultSet FaultDice::Roll() {
    FaultSet faults{};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (std::size_t i = 0; i < kFaultKinds; ++i) {
        if (left_[i] > 0) {
            --left_[i];
            faults[i] = true;
        } else if (plan_.faults[i].rate > 0.0) {
            faults[i] = unit(random_) < plan_.faults[i].rate;
        }
    }
    return faults;
}

std::vector<std::uint8_t> FaultDice::Shape(std::vector<std::uint8_t> reply,
                                           const FaultSet& faults) {
    // Silence overrides every other fault.
    if (Has(faults, Fault::Silence)) return {};
    // Drops the last data byte, the one before the checksum, lowers the length and reseals, so the
    // frame stays sound but is one byte short.
    if (Has(faults, Fault::Short) && reply[kFrameLength] > 0) {
        reply.erase(reply.end() - 2);
        --reply[kFrameLength];
        Reseal(reply);
    }
    if (Has(faults, Fault::Length)) {
        // A length above what a reply may hold, followed by that many bytes: a receiver that
        // trusted it would write past its buffer.
        const std::size_t declared = kMaxReplyData + 1;
        // Replaces any Short change: the frame is rebuilt to the oversized length with zero
        // padding and resealed.
        reply.resize(kFrameOverhead + declared, 0);
        reply[kFrameLength] = static_cast<std::uint8_t>(declared);
        Reseal(reply);
    }
    // Address and checksum damage come after the reseals, so it stays; XOR with 0x5A always
    // changes the checksum.
    if (Has(faults, Fault::Address)) reply[kFrameAddressCheck] ^= 0x01;
    if (Has(faults, Fault::Checksum)) reply.back() ^= 0x5A;
    if (Has(faults, Fault::Noise)) {
        // Noise is put in front last, outside the checksum, and holds no reply start byte, so the
        // reply's own start byte is the first of its value on the line.
        const std::vector<std::uint8_t> noise = Noise(kReplyStart);
        reply.insert(reply.begin(), noise.begin(), noise.end());
    }
    return reply;
}

std::vector<std::uint8_t> FaultDice::Noise(std::uint8_t start) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> noise;
    // A noiseBytes of zero or less gives no noise.
    while (static_cast<int>(noise.size()) < plan_.noiseBytes) {
        const auto b = static_cast<std::uint8_t>(byte(random_));
        if (b != start) noise.push_back(b);
    }
    return noise;
}

}  // namespace quorlex
