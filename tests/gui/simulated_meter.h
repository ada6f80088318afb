// A meter simulator for the window tests, started in-process, and the settings that lead the
// program to it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/fixture_builder.h"
#include "simulator/simulator.h"

namespace quorlex::test {

// A simulator with one generated meter at the address, reached over TCP, or over a
// pseudo-terminal taken for COM1.
class SimulatedMeter {
public:
    enum class Wire { Tcp, Pty };

    SimulatedMeter(const fixtures::MeterConfig& config, std::uint8_t address, int latencyMs = 0,
                   Wire wire = Wire::Tcp);
    ~SimulatedMeter();

    // Settings of the link to it with short allowances.
    std::string Settings(int netAddress) const;
    Simulator& sim() { return *simulator_; }
    // What a read of the meter's timer memory gives.
    const std::vector<std::uint8_t>& timer() const { return timer_; }

private:
    Wire wire_;
    std::unique_ptr<Simulator> simulator_;
    std::vector<std::uint8_t> timer_;
};

// The generated Vesko-Brena № 4711 that has run the days.
fixtures::MeterConfig Brena(int days);

}  // namespace quorlex::test
