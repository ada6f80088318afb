// The wire under the frame protocol. The frame exchange knows only this interface; a serial
// port and a TCP connection implement it, and tests may add their own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorlex {

enum class LinkKind {
    Serial,  // a COM port: also carries the modem's text channel
    Socket,  // a TCP connection to a serial-to-Ethernet converter
};

enum class ReadStatus {
    Byte,     // a byte arrived
    Nothing,  // the time ran out
    Broken,   // the line is gone (port vanished, connection closed); waiting longer brings nothing
};

class Link {
public:
    virtual ~Link() = default;

    virtual LinkKind Kind() const = 0;

    // Hands the bytes to the line; returns how many went out (all of them unless it failed).
    virtual std::size_t Write(const std::uint8_t* data, std::size_t size) = 0;

    // Waits at most timeoutMs for one byte and returns as soon as one is there.
    virtual ReadStatus ReadByte(std::uint8_t& byte, int timeoutMs) = 0;

    // Drops whatever waits in either direction, so that no stale byte is taken for a reply.
    virtual void Purge() = 0;

    virtual void Close() = 0;
};

}  // namespace quorlex
