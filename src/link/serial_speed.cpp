#include "link/serial_speed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace quorlex {

namespace {

// The constant of a standard speed, so that every program reading the port sees it as such;
// 0 when there is none.
speed_t StandardSpeed(std::int32_t baud) {
    switch (baud) {
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
        default:
            return 0;
    }
}

}  // namespace

bool SetLineSpeed(int fd, std::int32_t baud) {
    if (baud <= 0) return false;
    termios2 tio{};
    if (::ioctl(fd, TCGETS2, &tio) != 0) return false;
    const speed_t standard = StandardSpeed(baud);
    tio.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));  // input speed follows output speed
    tio.c_cflag |= standard != 0 ? standard : BOTHER;
    tio.c_ispeed = tio.c_ospeed = static_cast<speed_t>(baud);
    return ::ioctl(fd, TCSETS2, &tio) == 0;
}

}  // namespace quorlex
