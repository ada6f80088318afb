// The serial port tools: which of COM1 to COM16 can be opened, and the loop-back test of a
// port whose transmit and receive lines are joined.
#pragma once

#include <array>
#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include "link/link.h"
#include "shell/app_settings.h"

namespace quorlex {

inline constexpr int kProbedPorts = 16;

struct PortProbe {
    int port;            // 1 to 16
    std::string device;  // what the settings map it to
    bool available;      // it opened (exclusively) and was closed again at once
    std::string hint;  // "COM3: доступен" or "COM3: занят или отсутствует"
};

// Tries COM1 to COM16 in turn; a port that this program or another holds is not available.
std::vector<PortProbe> ProbeComPorts(const AppSettings& settings);

// The ten bytes 00 to 09 that a loop-back cycle sends.
inline constexpr std::array<std::uint8_t, 10> kLoopbackPattern = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

struct LoopbackResult {
    bool sent = false;      // all ten bytes went out
    bool received = false;  // all ten came back, equal to the pattern
    bool operator==(const LoopbackResult&) const = default;
};

// "SEND OK" or "ERROR"; "RECEIVE OK" or "ERROR".
std::string SendText(const LoopbackResult& result);
std::string ReceiveText(const LoopbackResult& result);

// One cycle: both queues emptied, the pattern written byte by byte, then read back; the
// first byte is awaited for the settling time and a byte's read attempts, each later one for
// its read attempts. A stop ends the waiting, the cycle then counts as not received.
LoopbackResult RunLoopbackCycle(Link& line, const std::stop_token& stop = {});

// The caption of a running test: "Тест: COM1, 9600 bps".
std::string LoopbackCaption(int port, std::int32_t baud);

}  // namespace quorlex
