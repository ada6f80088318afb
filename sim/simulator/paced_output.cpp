#include "simulator/paced_output.h"

#include <algorithm>

namespace quorlex {

namespace {

constexpr double kBurstMs = 1.0;

}  // namespace

PacedOutput::PacedOutput(int baud)
    : byteTime_(baud > 0 ? Ms(10.0 * 1000.0 / baud) : SimClock::duration::zero()) {}

void PacedOutput::Schedule(SimTime earliest, const std::uint8_t* bytes, std::size_t size) {
    SimTime at = std::max(earliest, lineFreeAt_);
    for (std::size_t i = 0; i < size; ++i) {
        at += byteTime_;  // a byte is there once its last bit is
        out_.emplace_back(at, bytes[i]);
    }
    lineFreeAt_ = at;
}

void PacedOutput::Schedule(SimTime earliest, const std::string& text) {
    Schedule(earliest, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void PacedOutput::TakeDue(SimTime now, std::vector<std::uint8_t>& out) {
    while (!out_.empty() && out_.front().first <= now) {
        out.push_back(out_.front().second);
        out_.pop_front();
    }
}

std::optional<SimTime> PacedOutput::NextWake() const {
    // Bytes leave in bursts of up to a millisecond, as from a UART's FIFO: each burst when
    // its last byte is due, never before.
    if (out_.empty()) return std::nullopt;
    return std::min(out_.front().first + Ms(kBurstMs), out_.back().first);
}

}  // namespace quorlex
