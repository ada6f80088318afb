// The dialogue with a Hayes modem on a COM link: reset, dial with retries, recognise the
// connection, hang up. Every step goes to the message log, so the log reads as a transcript:
// ">>>" what is sent or done, "!!!" failures. The acquisition runs it on a modem link only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "link/link_config.h"
#include "link/tmod07.h"

namespace quorlex {

using AddLogLineFn = std::function<void(const std::string& line)>;

// True when the modems are connected and frames can flow. Fails, with the reason in the log,
// when the modem gives no "OK" to "ATZ" or to the initialisation string, the number is empty,
// every dial attempt fails, or the stop request comes (the modem is then hung up). A failure
// leaves the port open.
bool ModemConnect(Tmod07& link, const ModemDial& dial, const AddLogLineFn& addLogLine,
                  const ModemTimings& timings = {});

// Escape to command mode with guard times, "ATH0", "ATZ"; takes about 3 s and ignores the
// stop request, so a stopped job still leaves the line free.
void HangUp(Tmod07& link, const AddLogLineFn& addLogLine, const ModemTimings& timings = {});

}  // namespace quorlex
