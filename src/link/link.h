// The wire under the frame protocol. The frame exchange knows only this interface; a serial
// port and a TCP connection implement it, and tests may add their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace quorlex {

// The three kinds of line to a meter, numbered as the setting "ConnectMode" stores them.
enum class LinkType : std::uint8_t {
    Serial = 0,  // a direct RS-232/485 line on a COM port
    Modem = 1,   // a Hayes modem on a COM port: the port also carries the modem's text
    Tcp = 2,     // a TCP connection to a serial-to-Ethernet converter
};

// A stored "ConnectMode" as a link type; an unknown number counts as the direct line.
constexpr LinkType LinkTypeOf(int connectMode) {
    return connectMode == 1 ? LinkType::Modem : connectMode == 2 ? LinkType::Tcp : LinkType::Serial;
}

enum class ReadStatus {
    Byte,     // a byte arrived
    Nothing,  // the time ran out
    Broken,   // the line is gone (port vanished, connection closed); waiting longer brings nothing
};

class Link {
public:
    virtual ~Link() = default;

    // The kind of line this was opened as; it decides how long a reply byte is waited for.
    virtual LinkType Type() const = 0;

    // Hands the bytes to the line; returns how many went out (all of them unless it failed).
    virtual std::size_t Write(const std::uint8_t* data, std::size_t size) = 0;

    // Waits at most timeoutMs for one byte and returns as soon as one is there.
    virtual ReadStatus ReadByte(std::uint8_t& byte, int timeoutMs) = 0;

    // Drops whatever waits in either direction, so that no stale byte is taken for a reply.
    virtual void Purge() = 0;

    virtual void Close() = 0;
    // False once closed by its owner (a line that broke stays open until then).
    virtual bool IsOpen() const = 0;
};

// A link that could be opened, or the code (link_errors.h) and the reason why not.
struct LinkOpening {
    std::unique_ptr<Link> link;
    std::int32_t error = 0;
    std::string detail;
    int systemError = 0;  // the errno of a port the system would not open, else 0
};

}  // namespace quorlex
