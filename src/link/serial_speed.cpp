#include "link/serial_speed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace quorlex {

bool SetLineSpeed(int fd, std::int32_t baud) {
    if (baud <= 0) return false;
    termios2 tio{};
    if (::ioctl(fd, TCGETS2, &tio) != 0) return false;
    tio.c_cflag &= ~CBAUD;
    tio.c_cflag |= BOTHER;
    tio.c_ispeed = tio.c_ospeed = static_cast<speed_t>(baud);
    return ::ioctl(fd, TCSETS2, &tio) == 0;
}

}  // namespace quorlex
