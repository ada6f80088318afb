/*
 * Probes COM1 to COM16 by opening each serial line and closing it again at once, and runs one
 * loop-back cycle on a line that is already open. RunLoopbackCycle writes the pattern and then
 * reads it back one byte at a time through ReadBack. ReadBack cuts each wait into slices of
 * kStopSliceMs, so a stop is noticed within one slice. SendText and ReceiveText turn a cycle's
 * result into the texts the test window shows.
 */
#include "tools/port_tools.h"

#include <algorithm>

#include "tools/tool_line.h"
#include "tools/tool_timing.h"

namespace quorlex {

namespace {

// Waits are cut into slices so that a stop is seen within one.
constexpr int kStopSliceMs = 20;

// Returns true only when a byte arrived; a broken line, a stop or the whole wait passing gives
// false. Example: waitMs 225 gives eleven reads of 20 ms and a last one of 5 ms.
bool ReadBack(Link& line, int waitMs, const std::stop_token& stop, std::uint8_t& byte) {
    for (int left = waitMs; left > 0 && !stop.stop_requested(); left -= kStopSliceMs) {
        switch (line.ReadByte(byte, std::min(left, kStopSliceMs))) {
            case ReadStatus::Byte:
                return true;
            case ReadStatus::Broken:
                return false;
            case ReadStatus::Nothing:
                break;
        }
    }
    return false;
}

}  // namespace

std::vector<PortProbe> ProbeComPorts(const AppSettings& settings) {
    std::vector<PortProbe> probes;
    for (int port = 1; port <= kProbedPorts; ++port) {
        // Every port is probed at the speed of the settings, mapped to its device by ToolLine.
        const LinkConfig line = ToolLine(settings, port, BaudRateOf(settings.baudRate));
        const LinkOpening opening = OpenLink(line);
        const bool available = opening.link != nullptr;
        // Closed at once, so the probe itself never keeps a port from the program's other tools.
        if (available) opening.link->Close();
        probes.push_back({port, line.device, available,
                          ComName(port) + (available ? ": доступен" : ": занят или отсутствует")});
    }
    return probes;
}

std::string SendText(const LoopbackResult& result) { return result.sent ? "SEND OK" : "ERROR"; }

std::string ReceiveText(const LoopbackResult& result) {
    return result.received ? "RECEIVE OK" : "ERROR";
}

LoopbackResult RunLoopbackCycle(Link& line, const std::stop_token& stop) {
    LoopbackResult result;
    line.Purge();
    std::size_t written = 0;
    // Write reports how many bytes it took, so a short write leaves `written` below the pattern
    // size and `sent` false.
    for (const std::uint8_t byte : kLoopbackPattern) written += line.Write(&byte, 1);
    result.sent = written == kLoopbackPattern.size();

    // Starts true so the loop runs; the loop ends at the first missing or wrong byte and leaves it
    // false.
    result.received = true;
    for (std::size_t i = 0; i < kLoopbackPattern.size() && result.received; ++i) {
        // The first byte gets 105 + 120 = 225 ms to allow for the line settling; each later byte
        // gets 105 ms.
        const int waitMs = kLoopbackByteWaitMs + (i == 0 ? kLoopbackSettleMs : 0);
        std::uint8_t byte = 0;
        result.received = ReadBack(line, waitMs, stop, byte) && byte == kLoopbackPattern[i];
    }
    return result;
}

std::string LoopbackCaption(int port, std::int32_t baud) {
    return "Тест: " + ComName(port) + ", " + std::to_string(baud) + " bps";
}

}  // namespace quorlex
