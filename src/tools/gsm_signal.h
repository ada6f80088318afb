// The signal level of a GSM modem: the answer to "AT+CSQ" read as a number and a verdict,
// and the polling that asks for it again and again until it is stopped.
#pragma once

#include <stop_token>
#include <string>

#include "link/link_config.h"

namespace quorlex {

enum class SignalColour {
    Grey,    // medium grey: waiting, or no answer
    Red,     // an answer without a level, or no measurement
    Yellow,  // weak: 0 to 10
    Blue,    // fair: 11 to 20
    Lime,    // good: 21 to 31
};

struct SignalLevel {
    std::string text;  // "WAIT", "ERR", "??" or the level in decimal
    SignalColour colour;
    bool operator==(const SignalLevel&) const = default;
};

// What the level shows while the first answer is awaited.
SignalLevel WaitingLevel();

// The verdict on the bytes of one answer: none gives "ERR" on grey; an answer without both
// "OK" and "+CSQ:", or without a readable number after "+CSQ:", "ERR" on red; a level of 32
// or more (99: the modem has no measurement) "??" on red; else the level on yellow, blue or
// lime green.
SignalLevel LevelOfAnswer(const std::string& answer);

// A word for the colour: "серый", "красный", "желтый", "синий", "зеленый".
std::string ColourName(SignalColour colour);

// What the polling tells its owner; each call is synchronous.
class GsmObserver {
public:
    virtual ~GsmObserver() = default;
    virtual void Connected() = 0;
    virtual void Disconnected() = 0;
    virtual void ShowLevel(const SignalLevel& level) = 0;
    virtual void ShowError(const std::string& text) = 0;
};

// Polls the modem on the line until the stop: "AT+CSQ\r", the answer, its verdict; the next
// command follows at once. Reports Connected first and Disconnected last. A port that does
// not open gives "Невозможно открыть COM-порт"; a line that breaks, "Ошибка обмена с портом
// COMn, чтение данных остановлено"; both end the polling.
void PollGsmSignal(const LinkConfig& line, GsmObserver& observer, std::stop_token stop);

}  // namespace quorlex
