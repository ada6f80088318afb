// What a serial port and a TCP connection share: a non-blocking descriptor read through a
// small buffer, waited on with poll(), written until every byte went out or the line stalls.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>

#include "link/link.h"

namespace quorlex {

class FdLink : public Link {
public:
    ~FdLink() override;

    std::size_t Write(const std::uint8_t* data, std::size_t size) override;
    ReadStatus ReadByte(std::uint8_t& byte, int timeoutMs) override;
    void Purge() override;
    void Close() override;
    bool IsOpen() const override { return fd_ >= 0; }

protected:
    explicit FdLink(int fd) : fd_(fd) {}
    int fd() const { return fd_; }
    void MarkBroken() { broken_ = true; }

    virtual ssize_t WriteSome(const std::uint8_t* data, std::size_t size) = 0;
    // Drops what the system holds in both directions.
    virtual void FlushSystemQueues() = 0;

private:
    bool FillBuffer(int timeoutMs);

    int fd_;
    bool broken_ = false;
    std::array<std::uint8_t, 256> buffer_{};
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

}  // namespace quorlex
