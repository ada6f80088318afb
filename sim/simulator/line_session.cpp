/*
 * Carries one line's traffic between the computer and the simulated meters. Receive sends the
 * computer's bytes through the modem, when there is one, or straight on to ToMeters. ToMeters
 * builds request frames with the RequestReader, has SimCore serve them and puts each reply on the
 * PacedOutput. Modem answers go on that same paced output, so they queue in order with the meter
 * replies. The caller wakes at NextWake and calls TakeDue, which runs the modem's timed events
 * before it collects the bytes that are due.
 */
#include "simulator/line_session.h"

#include <algorithm>

namespace quorlex {

LineSession::LineSession(SimCore& core, const LineOptions& options)
    : core_(core), options_(options), output_(options.baud) {
    // Without the modem option modem_ stays null, and every modem path checks for that first.
    if (options_.modem) modem_ = std::make_unique<ModemFront>(options_.modemOptions);
}

void LineSession::Receive(SimTime now, const std::uint8_t* data, std::size_t size) {
    if (!modem_) {
        ToMeters(now, std::vector<std::uint8_t>(data, data + size));
        return;
    }
    std::vector<std::uint8_t> toMeters;
    std::string toComputer;
    // In data mode the modem passes bytes on to the meters and keeps its own answers and echo for
    // the computer. Those answers are scheduled before any reply the same bytes cause.
    modem_->Receive(now, data, size, toMeters, toComputer);
    output_.Schedule(now, toComputer);
    ToMeters(now, toMeters);
    ReportModem();
}

void LineSession::ToMeters(SimTime now, const std::vector<std::uint8_t>& bytes) {
    for (const std::uint8_t byte : bytes) {
        // Idle is true until a start byte is fed, so the last time stamped before a frame opens is
        // the time of its start byte.
        if (reader_.Idle()) frameFirstByteAt_ = now;
        const auto request = reader_.Feed(byte);
        if (!request) continue;
        // With dropAfterFrames 3, frames one to three are served and the fourth sets dropped_ and
        // discards the rest of the bytes. frames_ stays at 3, so every later frame is dropped too.
        if (options_.dropAfterFrames > 0 && frames_ >= options_.dropAfterFrames) {
            dropped_ = true;
            return;
        }
        // A frame counts even if the core gives no reply.
        ++frames_;
        const auto reply = core_.Serve(*request, now);
        if (!reply) continue;
        // The request needed its time on the wire before the meter could start to think.
        const SimTime heard = std::max(
            now, frameFirstByteAt_ + output_.byteTime() * static_cast<long>(request->frame.size()));
        // At 9600 baud byteTime is about 1.04 ms, so a 10-byte request whose first byte came at t
        // is heard at t+10.4 ms. The reply then waits latencyMs plus extraDelayMs, and PacedOutput
        // may delay it further until the line is free.
        output_.Schedule(heard + Ms(options_.latencyMs + reply->extraDelayMs), reply->bytes.data(),
                         reply->bytes.size());
    }
}

void LineSession::ReportModem() {
    const auto& commands = modem_->commands();
    // The counters record how much the core has already been told, so only new commands and
    // escapes are passed on.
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
        // A dial answer or escape OK can fall due with no incoming bytes, so it is produced here.
        modem_->Advance(now, toComputer);
        output_.Schedule(now, toComputer);
        ReportModem();
    }
    output_.TakeDue(now, out);
}

std::optional<SimTime> LineSession::NextWake() const {
    std::optional<SimTime> wake = output_.NextWake();
    if (modem_) {
        if (const auto event = modem_->NextEvent()) wake = wake ? std::min(*wake, *event) : *event;
    }
    return wake;
}

}  // namespace quorlex
