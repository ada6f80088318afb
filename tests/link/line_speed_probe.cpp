// Apart from the tests: the kernel's termios2 header clashes with <termios.h>.
#include "line_speed_probe.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace quorlex::test {

std::int32_t OutputSpeedOf(const std::string& device) {
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0) return -1;
    termios2 tio{};
    const bool ok = ::ioctl(fd, TCGETS2, &tio) == 0;
    ::close(fd);
    return ok ? static_cast<std::int32_t>(tio.c_ospeed) : -1;
}

}  // namespace quorlex::test
