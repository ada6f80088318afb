// A GSM modem at the far end of a line, asked for its signal level with "AT+CSQ". What it
// answers can be changed while it runs; every line is answered by every session of it.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "simulator/far_end.h"
#include "simulator/paced_output.h"

namespace quorlex {

struct GsmAnswer {
    enum class Kind { Level, Error, Silent };
    Kind kind = Kind::Level;
    int level = 23;  // of Kind::Level; 99 is "no measurement"

    static GsmAnswer Level(int level) { return {Kind::Level, level}; }
    static GsmAnswer Error() { return {Kind::Error, 0}; }
    static GsmAnswer Silent() { return {Kind::Silent, 0}; }
    bool operator==(const GsmAnswer&) const = default;
};

// "23", "99", "error" or "silent".
std::optional<GsmAnswer> ParseGsmAnswer(const std::string& text);

class SimGsm {
public:
    explicit SimGsm(std::vector<GsmAnswer> answers);

    // The answers to the next "AT+CSQ" commands, in turn; the last one repeats.
    void SetAnswers(std::vector<GsmAnswer> answers);
    // The text of the answer to the next "AT+CSQ" ("" when silent).
    std::string NextCsqAnswer();
    int CsqCommands() const { return csqCommands_; }

private:
    std::mutex mutex_;
    std::vector<GsmAnswer> answers_;
    std::size_t next_ = 0;
    std::atomic<int> csqCommands_{0};
};

// One line to the modem: command lines ending in a carriage return, echoed when asked;
// "AT+CSQ" gets the signal answer, any other "AT" command "OK".
class GsmSession : public FarEnd {
public:
    GsmSession(SimGsm& gsm, bool echo, int baud, int latencyMs);

    void Receive(SimTime now, const std::uint8_t* data, std::size_t size) override;
    void TakeDue(SimTime now, std::vector<std::uint8_t>& out) override;
    std::optional<SimTime> NextWake() const override { return output_.NextWake(); }

private:
    SimGsm& gsm_;
    bool echo_;
    int latencyMs_;
    PacedOutput output_;
    std::string line_;
};

}  // namespace quorlex
