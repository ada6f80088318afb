/*
 * Builds the serial LinkConfig that a tool opens, with its device taken from the settings, and the
 * port name shown to the user.
 */
#include "tools/tool_line.h"

namespace quorlex {

LinkConfig ToolLine(const AppSettings& settings, int port, std::int32_t baud) {
    LinkConfig line;
    line.type = LinkType::Serial;
    line.comPort = port;
    line.device = DevicePathOf(settings, port);
    line.baudRate = baud;
    return line;
}

std::string ComName(int port) { return "COM" + std::to_string(port); }

}  // namespace quorlex
