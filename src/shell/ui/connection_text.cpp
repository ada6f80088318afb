/*
 * Builds the status-bar text from the link kind: a modem shows only its COM port, TCP shows
 * address and port, and serial, reached through the break, adds the speed that BaudRateOf gives
 * for the stored index.
 */
#include "shell/ui/connection_text.h"

namespace quorlex {

std::string ConnectionText(const AppSettings& settings) {
    const std::string port = std::to_string(settings.comPort);
    switch (settings.connectMode) {
        case LinkType::Modem:
            return "Модем, COM" + port;
        case LinkType::Tcp:
            return settings.ipAddress + ":" + std::to_string(settings.ipPort);
        case LinkType::Serial:
            break;
    }
    return "COM" + port + ", " + std::to_string(BaudRateOf(settings.baudRate)) + " bps";
}

}  // namespace quorlex
