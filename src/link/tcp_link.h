// A TCP connection to a serial-to-Ethernet converter: non-blocking, no Nagle delay.
#pragma once

#include <cstdint>
#include <string>

#include "link/fd_link.h"

namespace quorlex {

class TcpLink final : public FdLink {
public:
    // Connects to a dotted IPv4 address. Fails with 111 for an empty or malformed address
    // (also "255.255.255.255", which the address conversion cannot tell from an error), 102
    // when the system offers no IPv4 sockets, 101 when no socket can be made, 105 when the
    // connection is refused or not made within the connect time-out.
    static LinkOpening Connect(const std::string& address, std::uint16_t port);

    LinkKind Kind() const override { return LinkKind::Socket; }

private:
    explicit TcpLink(int fd) : FdLink(fd) {}
    ssize_t WriteSome(const std::uint8_t* data, std::size_t size) override;
    void FlushSystemQueues() override;
};

}  // namespace quorlex
