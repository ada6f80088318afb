// Faults a simulated line puts into the meters' replies, reproducible from a seed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quorlex {

enum class Fault {
    Noise,     // stray bytes before the reply
    Checksum,  // wrong checksum
    Address,   // byte 2 not the complement of byte 1
    Length,    // length byte 71, with as many data bytes after it
    Silence,   // no reply at all
    Short,     // a sound frame with one data byte fewer than asked
    Delay,     // the reply comes late by FaultPlan::delayMs
};
inline constexpr std::size_t kFaultKinds = 7;

// Each fault hits the first `count` replies, then any further reply with probability `rate`.
struct FaultSetting {
    int count = 0;
    double rate = 0.0;
};

struct FaultPlan {
    std::array<FaultSetting, kFaultKinds> faults{};
    int noiseBytes = 3;
    int delayMs = 1000;
    std::uint32_t seed = 1;

    FaultSetting& operator[](Fault f) { return faults[static_cast<std::size_t>(f)]; }
    const FaultSetting& operator[](Fault f) const { return faults[static_cast<std::size_t>(f)]; }
};

// "noise", "checksum", "address", "length", "silence", "short", "delay".
std::string_view FaultName(Fault fault);
std::optional<Fault> FaultFromName(std::string_view name);

using FaultSet = std::array<bool, kFaultKinds>;

class FaultDice {
public:
    explicit FaultDice(const FaultPlan& plan);
    const FaultPlan& plan() const { return plan_; }

    // Which faults the next reply gets.
    FaultSet Roll();

    // The bytes that go on the line for a reply frame; empty for silence.
    std::vector<std::uint8_t> Shape(std::vector<std::uint8_t> reply, const FaultSet& faults);
    // The stray bytes of a noise fault: plan().noiseBytes of them, none equal to start.
    std::vector<std::uint8_t> Noise(std::uint8_t start);

private:
    FaultPlan plan_;
    std::array<int, kFaultKinds> left_{};
    std::mt19937 random_;
};

}  // namespace quorlex
