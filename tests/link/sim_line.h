// A simulator started for one test, and a line with its frame exchange opened to it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "link/link_config.h"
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
    // The frame exchange on the line last opened; Open first.
    Tmod07& link() { return *frames_; }
    // The stop of the exchange.
    std::stop_source& stop() { return stop_; }
    // The simulator's pty or TCP port with the delay triple given.
    LinkConfig Config(std::int32_t byteConst = 50, std::int32_t packetConst = 100,
                      std::int32_t packetRetry = 3, std::int32_t baud = 115200) const;
    // Closes the line, then opens it again as Config gives it; the exchange moves to it.
    bool Open(std::int32_t byteConst = 50, std::int32_t packetConst = 100,
              std::int32_t packetRetry = 3, std::int32_t baud = 115200);
    // The same on another device (a serial line only).
    bool OpenDevice(const std::string& device, std::int32_t baud = 115200);
    void Close();
    bool IsOpen() const { return line_ && line_->IsOpen(); }

private:
    bool OpenConfig(const LinkConfig& config);

    Wire wire_;
    std::unique_ptr<Simulator> sim_;
    std::stop_source stop_;
    std::unique_ptr<Link> line_;
    std::optional<Tmod07> frames_;
};

// One meter at address 1 with a pattern image.
SimConfig OneMeter(Model model = Model::Brena, std::uint8_t address = 1);

// A pseudo-terminal of this process: its master side (-1 when none could be made) and the
// path of the device that plays the port.
int OpenBarePty(std::string& portPath);

// A direct serial line on the device, or why it did not open.
LinkOpening OpenSerial(const std::string& device, std::int32_t baud = 9600);

}  // namespace quorlex::test
