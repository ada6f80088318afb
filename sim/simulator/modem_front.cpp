/*
 * Simulates a Hayes-style modem as a four-state machine. In Command state, typed bytes gather into
 * lines that RunCommand answers. A dial moves to Dialling until answerDelayMs has passed, when
 * Advance gives the configured answer and, on connect, enters Data. In Data, bytes pass to the
 * meters except a guarded "+++", which enters Escaping and returns to Command after another guard
 * time unless a byte comes first. Receive calls Advance before it handles its bytes, so events
 * that are due are settled first.
 */
#include "simulator/modem_front.h"

#include <algorithm>

#include "link/modem_answer.h"

namespace quorlex {

ModemFront::ModemFront(ModemOptions options) : options_(std::move(options)), echo_(options_.echo) {
    // Advance indexes dialAnswers, so it needs at least one entry.
    if (options_.dialAnswers.empty()) options_.dialAnswers.push_back(DialAnswer::Connect);
}

void ModemFront::Answer(const std::string& text, std::string& toComputer) const {
    std::string shown = text;
    if (options_.lowerCase)
        std::transform(shown.begin(), shown.end(), shown.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    // Each answer is framed by CR LF on both sides, e.g. "\r\nOK\r\n".
    toComputer += "\r\n" + shown + "\r\n";
}

void ModemFront::Receive(SimTime now, const std::uint8_t* data, std::size_t size,
                         std::vector<std::uint8_t>& toMeters, std::string& toComputer) {
    Advance(now, toComputer);
    for (std::size_t i = 0; i < size; ++i) {
        switch (state_) {
            case State::Command:
                CommandByte(now, static_cast<char>(data[i]), toComputer);
                break;
            case State::Dialling:
                break;  // a real modem would abort the call; nobody types here
            case State::Data:
                DataByte(now, data[i], toMeters);
                break;
            case State::Escaping:
                // Not an escape after all: the pluses were data.
                state_ = State::Data;
                // The three withheld pluses are passed on before the byte that cancelled the
                // escape.
                toMeters.insert(toMeters.end(), 3, '+');
                pluses_ = 0;
                DataByte(now, data[i], toMeters);
                break;
        }
    }
}

void ModemFront::CommandByte(SimTime now, char c, std::string& toComputer) {
    if (echo_) toComputer += c;
    // LF is dropped and CR ends the line, though both are echoed.
    if (c == '\n') return;
    if (c != '\r') {
        line_ += c;
        return;
    }
    const std::string line = ToUpperAscii(TrimAnswer(line_));
    line_.clear();
    // A bare CR produces no answer and no recorded command.
    if (!line.empty()) RunCommand(now, line, toComputer);
}

void ModemFront::RunCommand(SimTime now, const std::string& line, std::string& toComputer) {
    // Every non-empty line is recorded, including those answered ERROR.
    commands_.push_back(line);
    if (line.rfind("AT", 0) != 0) {
        Answer("ERROR", toComputer);
        return;
    }
    const std::string body = line.substr(2);
    // Any body starting with D dials. The number is ignored, and the answer comes later from
    // Advance.
    if (body.rfind("D", 0) == 0) {
        ++dials_;
        connected_ = false;
        state_ = State::Dialling;
        eventAt_ = now + Ms(options_.answerDelayMs);
        return;
    }
    // ATZ restores the configured echo, and both ATZ and a hang-up forget the connection. Each is
    // answered OK.
    if (body == "Z" || body == "H" || body == "H0") {
        connected_ = false;
        if (body == "Z") echo_ = options_.echo;
    } else if (body == "E0" || body == "E1") {
        echo_ = body == "E1";
    } else if (body == "O" && connected_) {
        state_ = State::Data;
        lastDataAt_ = now;
        Answer(options_.connectText, toComputer);
        return;
    }
    Answer("OK", toComputer);
}

void ModemFront::DataByte(SimTime now, std::uint8_t byte, std::vector<std::uint8_t>& toMeters) {
    // With guardMs 400, a '+' starts an escape only if at least 400 ms passed since the last data
    // byte. The next pluses count whatever the gap.
    const bool quietBefore = now - lastDataAt_ >= Ms(options_.guardMs);
    lastDataAt_ = now;
    if (byte == '+' && (pluses_ > 0 || quietBefore)) {
        // After the third plus, the modem waits for guardMs of silence. A byte arriving before
        // then is handled by Receive's Escaping case.
        if (++pluses_ == 3) {
            state_ = State::Escaping;
            eventAt_ = now + Ms(options_.guardMs);
        }
        return;
    }
    // One or two pluses followed by another byte were data, so they are passed on ahead of it.
    toMeters.insert(toMeters.end(), pluses_, '+');
    pluses_ = 0;
    toMeters.push_back(byte);
}

void ModemFront::Advance(SimTime now, std::string& toComputer) {
    // eventAt_ is only acted on in the Escaping and Dialling states.
    if (now < eventAt_) return;
    if (state_ == State::Escaping) {
        state_ = State::Command;
        pluses_ = 0;
        ++escapes_;
        Answer("OK", toComputer);
    } else if (state_ == State::Dialling) {
        const auto& answers = options_.dialAnswers;
        // dials_ is at least 1 here, since Dialling is only entered by a dial. With answers {Busy,
        // Connect}, the first dial gets Busy and every later dial gets Connect.
        const DialAnswer answer = answers[std::min(dials_, answers.size()) - 1];
        state_ = State::Command;
        // The dialReport lines come before the answer, and a Silent answer sends them alone.
        for (const std::string& line : options_.dialReport) Answer(line, toComputer);
        switch (answer) {
            case DialAnswer::Connect:
                state_ = State::Data;
                connected_ = true;
                lastDataAt_ = now;
                Answer(options_.connectText, toComputer);
                break;
            case DialAnswer::Busy:
                Answer("BUSY", toComputer);
                break;
            case DialAnswer::NoCarrier:
                Answer("NO CARRIER", toComputer);
                break;
            case DialAnswer::Silent:
                break;
        }
    }
}

std::optional<SimTime> ModemFront::NextEvent() const {
    // Only these two states have a timed event pending.
    if (state_ == State::Escaping || state_ == State::Dialling) return eventAt_;
    return std::nullopt;
}

}  // namespace quorlex
