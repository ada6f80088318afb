// Which line leads to the meters and how it is driven: made once from the settings or the
// command line, then handed to whatever opens the line (a read job, a line tool).
#pragma once

#include <cstdint>
#include <stop_token>
#include <string>

#include "link/link.h"
#include "link/link_timing.h"

namespace quorlex {

// How a modem link dials.
struct ModemDial {
    std::string phoneNo;     // dialled as typed
    bool pulseDial = false;  // "ATDP" instead of "ATDT"
    std::string initString;  // sent after the reset when not empty
    std::uint8_t dialAttempts = 3;
    std::int32_t answerPolls = 60;  // polls of about a second for the answer to a dial command
};

struct LinkConfig {
    LinkType type = LinkType::Serial;
    // Serial and modem lines: the COM port's number (for messages) and its device.
    int comPort = 1;
    std::string device = "/dev/ttyS0";
    std::int32_t baudRate = 9600;
    // TCP: the converter's address (numeric or a host name) and port.
    std::string host;
    std::uint16_t port = 10001;
    int connectTimeoutS = kDefaultConnectTimeoutS;  // how long the connect may take

    DelayTriple delays{100, 400, 5};  // of this kind of line
    ModemDial dial;
    ModemTimings modemTimings;  // the waits of the modem dialogue; tests shorten them
};

// Opens the COM port (direct line, modem) or connects to the converter. The modem is not
// dialled here: see modem.h. A stop requested through stop ends the wait for a connection.
LinkOpening OpenLink(const LinkConfig& config, const std::stop_token& stop = {});

// The line in a few words for the log: "COM1 (/dev/ttyS0), 9600 бит/с", "модем на COM2
// (/dev/ttyUSB0), 9600 бит/с, номер 5551234", "TCP/IP 10.0.0.7:10001".
std::string LinkDescription(const LinkConfig& config);

// The message for a line that did not open: "Ошибка открытия порта COMn." or "Ошибка WINSOCK
// соединения.", then "\r\nДополнительная информация: " with the code's text and, on a line of
// its own, the reason in words a service engineer can act on: for a port the system refused
// for lack of rights, NoRightsMessage.
std::string OpenFailureMessage(const LinkConfig& config, const LinkOpening& opening);

// "Нет прав на открытие порта COM1 (/dev/ttyS0): пользователь должен входить в группу dialout
// (...)".
std::string NoRightsMessage(const LinkConfig& config);

// The reason a line did not open, as the messages of the program and its tools give it on a
// line of their own: NoRightsMessage for a port refused for lack of rights, else the link's
// own detail (empty when it has none).
std::string OpeningReason(const LinkConfig& config, const LinkOpening& opening);

}  // namespace quorlex
