#include "simulator/line_session.h"

#include <algorithm>

namespace quorlex {

namespace {

constexpr double kBurstMs = 1.0;

}  // namespace

LineSession::LineSession(SimCore& core, const LineOptions& options)
    : core_(core),
      options_(options),
      byteTime_(options.baud > 0 ? Ms(10.0 * 1000.0 / options.baud) : SimClock::duration::zero()) {
    if (options_.modem) modem_ = std::make_unique<ModemFront>(options_.modemOptions);
}

void LineSession::Receive(SimTime now, const std::uint8_t* data, std::size_t size) {
    if (!modem_) {
        ToMeters(now, std::vector<std::uint8_t>(data, data + size));
        return;
    }
    std::vector<std::uint8_t> toMeters;
    std::string toComputer;
    modem_->Receive(now, data, size, toMeters, toComputer);
    ScheduleText(now, toComputer);
    ToMeters(now, toMeters);
    ReportModem();
}

void LineSession::ToMeters(SimTime now, const std::vector<std::uint8_t>& bytes) {
    for (const std::uint8_t byte : bytes) {
        if (reader_.Idle()) frameFirstByteAt_ = now;
        const auto request = reader_.Feed(byte);
        if (!request) continue;
        if (options_.dropAfterFrames > 0 && frames_ >= options_.dropAfterFrames) {
            dropped_ = true;
            return;
        }
        ++frames_;
        const auto reply = core_.Serve(*request, now);
        if (!reply) continue;
        // The request needed its time on the wire before the meter could start to think.
        const SimTime heard =
            std::max(now, frameFirstByteAt_ + byteTime_ * static_cast<long>(request->frame.size()));
        Schedule(heard + Ms(options_.latencyMs + reply->extraDelayMs), reply->bytes.data(),
                 reply->bytes.size());
    }
}

void LineSession::Schedule(SimTime earliest, const std::uint8_t* bytes, std::size_t size) {
    SimTime at = std::max(earliest, lineFreeAt_);
    for (std::size_t i = 0; i < size; ++i) {
        at += byteTime_;  // a byte is there once its last bit is
        out_.emplace_back(at, bytes[i]);
    }
    lineFreeAt_ = at;
}

void LineSession::ScheduleText(SimTime now, const std::string& text) {
    Schedule(now, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void LineSession::ReportModem() {
    const auto& commands = modem_->commands();
    if (commands.size() == modemCommandsReported_ && modem_->escapes() == modemEscapesReported_)
        return;
    core_.NoteModem({commands.begin() + modemCommandsReported_, commands.end()},
                    modem_->escapes() - modemEscapesReported_);
    modemCommandsReported_ = commands.size();
    modemEscapesReported_ = modem_->escapes();
}

void LineSession::TakeDue(SimTime now, std::vector<std::uint8_t>& out) {
    if (modem_) {
        std::string toComputer;
        modem_->Advance(now, toComputer);
        ScheduleText(now, toComputer);
        ReportModem();
    }
    while (!out_.empty() && out_.front().first <= now) {
        out.push_back(out_.front().second);
        out_.pop_front();
    }
}

std::optional<SimTime> LineSession::NextWake() const {
    std::optional<SimTime> wake;
    // Bytes leave in bursts of up to a millisecond, as from a UART's FIFO: each burst when
    // its last byte is due, never before.
    if (!out_.empty()) wake = std::min(out_.front().first + Ms(kBurstMs), out_.back().first);
    if (modem_) {
        if (const auto event = modem_->NextEvent()) wake = wake ? std::min(*wake, *event) : *event;
    }
    return wake;
}

}  // namespace quorlex
