// A Hayes modem in front of the meters: AT commands in command mode, a dialled connection in
// data mode, the escape "+++" between guard times back to command mode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simulator/sim_time.h"

namespace quorlex {

enum class DialAnswer { Connect, Busy, NoCarrier, Silent };

struct ModemOptions {
    bool echo = false;       // echo what is typed in command mode
    bool lowerCase = false;  // answers in lower case
    // The answer to the first, second, ... dial command; the last one repeats.
    std::vector<DialAnswer> dialAnswers{DialAnswer::Connect};
    int answerDelayMs = 2000;  // from the dial command to its answer
    int guardMs = 400;         // silence the escape "+++" needs on either side
    std::string connectText = "CONNECT 9600";
    // Lines reported after a dial command, in the burst of its answer and before it
    // ("CARRIER 28800", "PROTOCOL: LAP-M"); a silent answer sends them alone.
    std::vector<std::string> dialReport;
};

class ModemFront {
public:
    explicit ModemFront(ModemOptions options);

    // What the computer sent; bytes meant for the meters go to `toMeters`, answers of the
    // modem to `toComputer`.
    void Receive(SimTime now, const std::uint8_t* data, std::size_t size,
                 std::vector<std::uint8_t>& toMeters, std::string& toComputer);
    // Runs what is due by now (a dial answer, an escape after its guard time).
    void Advance(SimTime now, std::string& toComputer);
    std::optional<SimTime> NextEvent() const;

    bool DataMode() const { return state_ == State::Data || state_ == State::Escaping; }
    // Command lines received, in upper case, in order ("ATZ", "ATDT123", "ATH0").
    const std::vector<std::string>& commands() const { return commands_; }
    int escapes() const { return escapes_; }

private:
    enum class State { Command, Dialling, Data, Escaping };

    void CommandByte(SimTime now, char c, std::string& toComputer);
    void RunCommand(SimTime now, const std::string& line, std::string& toComputer);
    void Answer(const std::string& text, std::string& toComputer) const;
    void DataByte(SimTime now, std::uint8_t byte, std::vector<std::uint8_t>& toMeters);

    ModemOptions options_;
    State state_ = State::Command;
    bool echo_;
    bool connected_ = false;
    std::string line_;
    std::size_t dials_ = 0;
    SimTime eventAt_{};
    SimTime lastDataAt_{};
    int pluses_ = 0;  // of a possible escape
    std::vector<std::string> commands_;
    int escapes_ = 0;
};

}  // namespace quorlex
