// A COM port through POSIX termios: raw 8N1, no handshake, held exclusively.
#pragma once

#include <cstdint>
#include <string>

#include "link/fd_link.h"

namespace quorlex {

// /dev/ttyS0 for COM1: the device of COMn unless the settings map it to another one; empty
// for port 0, which names no port.
std::string DefaultPortDevice(int port);

class SerialLink final : public FdLink {
public:
    // Opens the device for reading and writing and sets the speed; type is Serial, or Modem
    // for a port with a modem on it. A port that exists, is free
    // and may be opened counts as open even when it refuses its line settings. Fails with 100
    // when the device is missing, not a serial port, taken by another program (also for root:
    // the port is locked besides being marked exclusive) or forbidden to the user.
    static LinkOpening Open(const std::string& device, std::int32_t baud,
                            LinkType type = LinkType::Serial);

    ~SerialLink() override;
    LinkType Type() const override { return type_; }
    void Close() override;

private:
    SerialLink(int fd, LinkType type) : FdLink(fd), type_(type) {}
    ssize_t WriteSome(const std::uint8_t* data, std::size_t size) override;
    void FlushSystemQueues() override;

    LinkType type_;
};

}  // namespace quorlex
