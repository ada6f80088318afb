/*
 * Simulates a GSM modem. GsmSession upper-cases the bytes of each command line until a carriage
 * return, echoing each byte at once when asked. It answers any line beginning with AT after the
 * latency, and takes the AT+CSQ text from the shared SimGsm, which walks its answer list under a
 * mutex.
 */
#include "simulator/sim_gsm.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace quorlex {

std::optional<GsmAnswer> ParseGsmAnswer(const std::string& text) {
    if (text == "error") return GsmAnswer::Error();
    if (text == "silent") return GsmAnswer::Silent();
    int level = 0;
    // Needs the whole text to be a number 0..99: from_chars accepts no leading '+' or spaces, a
    // trailing suffix leaves end short, and '-5' fails the range test.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
    if (ec != std::errc{} || end != text.data() + text.size() || level < 0 || level > 99)
        return std::nullopt;
    return GsmAnswer::Level(level);
}

SimGsm::SimGsm(std::vector<GsmAnswer> answers) : answers_(std::move(answers)) {}

void SimGsm::SetAnswers(std::vector<GsmAnswer> answers) {
    std::lock_guard lock(mutex_);
    answers_ = std::move(answers);
    next_ = 0;
}

std::string SimGsm::NextCsqAnswer() {
    // The counter is atomic, so it is bumped outside the lock; every call counts, even with an
    // empty answer list.
    ++csqCommands_;
    std::lock_guard lock(mutex_);
    if (answers_.empty()) return {};
    // Clamping the index repeats the last answer: with answers {10, error}, calls give level 10,
    // then ERROR for every later call.
    const GsmAnswer answer = answers_[std::min(next_, answers_.size() - 1)];
    ++next_;
    switch (answer.kind) {
        case GsmAnswer::Kind::Level:
            return "\r\n+CSQ: " + std::to_string(answer.level) + ",99\r\n\r\nOK\r\n";
        case GsmAnswer::Kind::Error:
            return "\r\nERROR\r\n";
        case GsmAnswer::Kind::Silent:
            return {};
    }
    return {};
}

GsmSession::GsmSession(SimGsm& gsm, bool echo, int baud, int latencyMs)
    : gsm_(gsm), echo_(echo), latencyMs_(latencyMs), output_(baud) {}

void GsmSession::Receive(SimTime now, const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        // Each byte, CR and LF included, is echoed at once, ahead of the answer scheduled after
        // the latency.
        if (echo_) output_.Schedule(now, &data[i], 1);
        if (c == '\n') continue;
        if (c != '\r') {
            line_ += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            continue;
        }
        std::string command;
        command.swap(line_);
        // Lines without AT, including the empty line a second CR produces, get no answer.
        if (!command.starts_with("AT")) continue;
        const std::string answer = command == "AT+CSQ" ? gsm_.NextCsqAnswer() : "\r\nOK\r\n";
        output_.Schedule(now + Ms(latencyMs_), answer);
    }
}

void GsmSession::TakeDue(SimTime now, std::vector<std::uint8_t>& out) { output_.TakeDue(now, out); }

}  // namespace quorlex
