// A TCP connection to a serial-to-Ethernet converter: non-blocking, no Nagle delay.
#pragma once

#include <cstdint>
#include <stop_token>
#include <string>

#include "link/fd_link.h"

namespace quorlex {

class TcpLink final : public FdLink {
public:
    // Connects to a numeric address (IPv4 or IPv6) or a host name, trying each address the
    // name resolves to. Fails with 111 for an empty or malformed address, the broadcast
    // address, or a name that does not resolve; 102 when the system offers no sockets of the
    // address's family; 101 when no socket can be made; 105 when the connection is refused
    // or not made within timeoutS seconds (for each address tried), or when a stop requested
    // through stop ends the wait for it (within about 20 ms).
    static LinkOpening Connect(const std::string& host, std::uint16_t port, int timeoutS,
                               const std::stop_token& stop = {});

    LinkType Type() const override { return LinkType::Tcp; }

private:
    explicit TcpLink(int fd) : FdLink(fd) {}
    ssize_t WriteSome(const std::uint8_t* data, std::size_t size) override;
    void FlushSystemQueues() override;
};

// True for a dotted IPv4 address, an IPv6 address or a well-formed host name; a text of
// digits and dots only must be a dotted IPv4 address, so that "300.1.1.1" is never looked up.
bool PlausibleHost(const std::string& host);

}  // namespace quorlex
