// Line speed of a serial port in bits per second, also for speeds such as 28800 that have no
// termios constant. Kept apart: the kernel's termios2 header clashes with <termios.h>.
#pragma once

#include <cstdint>

namespace quorlex {

// True when the port took the speed.
bool SetLineSpeed(int fd, std::int32_t baud);

}  // namespace quorlex
