#include "link/serial_link.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "conversions/system_reason.h"
#include "link/link_errors.h"
#include "link/serial_speed.h"

namespace quorlex {

namespace {

LinkOpening Refused(std::string detail, int systemError = 0) {
    return {nullptr, kLinkPortInit, std::move(detail), systemError};
}

LinkOpening RefusedBySystem(const std::string& device, int err) {
    return Refused(device + ": " + PortReason(err), err);
}

// Raw 8N1, no handshake of either kind, reads that return as soon as one byte is there.
// Refused settings leave the port open: the meter then simply does not answer.
void ConfigureLine(int fd, std::int32_t baud) {
    termios tio{};
    if (::tcgetattr(fd, &tio) == 0) {
        ::cfmakeraw(&tio);
        tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
        tio.c_cflag |= CS8 | CLOCAL | CREAD;
        tio.c_iflag &= ~(IXON | IXOFF | IXANY);
        tio.c_cc[VMIN] = 1;
        tio.c_cc[VTIME] = 0;
        ::tcsetattr(fd, TCSANOW, &tio);
    }
    SetLineSpeed(fd, baud);
    ::tcflush(fd, TCIOFLUSH);
}

}  // namespace

std::string DefaultPortDevice(int port) {
    if (port < 1) return {};
    return "/dev/ttyS" + std::to_string(port - 1);
}

LinkOpening SerialLink::Open(const std::string& device, std::int32_t baud, LinkType type) {
    if (device.empty()) return Refused("порт не задан");
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return RefusedBySystem(device, errno);
    if (!::isatty(fd)) {
        ::close(fd);
        return Refused(device + " не является последовательным портом");
    }
    // TIOCEXCL keeps other users out but not root; the lock keeps out every program that
    // takes it too, including a second Quorlex.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return RefusedBySystem(device, err);
    }
    ::ioctl(fd, TIOCEXCL);
    ConfigureLine(fd, baud);
    return {std::unique_ptr<Link>(new SerialLink(fd, type)), 0, {}};
}

SerialLink::~SerialLink() { SerialLink::Close(); }

void SerialLink::Close() {
    // The exclusive mark outlives this descriptor while others hold the device open.
    if (fd() >= 0) ::ioctl(fd(), TIOCNXCL);
    FdLink::Close();
}

ssize_t SerialLink::WriteSome(const std::uint8_t* data, std::size_t size) {
    return ::write(fd(), data, size);
}

void SerialLink::FlushSystemQueues() { ::tcflush(fd(), TCIOFLUSH); }

}  // namespace quorlex
