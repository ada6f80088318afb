// The serial line a tool opens: the COM port the user chose, mapped to its device by the
// settings, at the tool's own speed.
#pragma once

#include <cstdint>
#include <string>

#include "link/link_config.h"
#include "shell/app_settings.h"

namespace quorlex {

// A direct line on COM port `port` (1 to 255) at `baud` bits per second.
LinkConfig ToolLine(const AppSettings& settings, int port, std::int32_t baud);

// "COM" and the number: how the tools name a port to the user.
std::string ComName(int port);

}  // namespace quorlex
