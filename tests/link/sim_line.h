// A simulator started for one test, and a transport set up to talk to it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "link/tmod07.h"
#include "simulator/simulator.h"
#include "stats/stat_image.h"

namespace quorlex::test {

// Bytes that tell every position apart: timer byte i is (3i + 1), flash byte i mixes the
// offset with its 256-byte page; the Vesko-Brena slot 2 is empty (FF).
StatImage PatternImage(Model model);
std::uint8_t PatternTimerByte(std::uint32_t offset);
std::uint8_t PatternFlashByte(std::uint32_t offset);

enum class Wire { Pty, Tcp };

class SimLine {
public:
    // Starts the simulator on the wire; the test fails when it cannot.
    SimLine(Wire wire, SimConfig config);
    ~SimLine();

    Simulator& sim() { return *sim_; }
    Tmod07& link() { return link_; }
    // Opens the transport on the simulator's pty or TCP port with the delay triple given.
    bool Open(std::int32_t byteConst = 50, std::int32_t packetConst = 100,
              std::int32_t packetRetry = 3);

private:
    Wire wire_;
    std::unique_ptr<Simulator> sim_;
    Tmod07 link_;
};

// One meter at address 1 with a pattern image.
SimConfig OneMeter(Model model = Model::Brena, std::uint8_t address = 1);

}  // namespace quorlex::test
