// The connection description of the main window's status bar: "COM1, 9600 bps",
// "Модем, COM2" or "10.0.0.7:10001".
#pragma once

#include <string>

#include "shell/app_settings.h"

namespace quorlex {

std::string ConnectionText(const AppSettings& settings);

}  // namespace quorlex
