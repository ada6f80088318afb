/*
 * Reads and writes a non-blocking descriptor shared by the serial and TCP links. Reads go through
 * a 256-byte buffer bounded by begin_ and end_: ReadByte serves bytes from it, and once it is
 * empty FillBuffer waits with poll() and refills it with one read(). Write calls the subclass's
 * WriteSome until every byte is out, waiting for POLLOUT when the descriptor would block, all
 * under one deadline. End of stream or a hard read error sets broken_; from then on ReadByte
 * reports Broken once the buffer is drained, and Purge leaves the system queues alone.
 */
#include "link/fd_link.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "link/link_timing.h"

namespace quorlex {

namespace {

using Clock = std::chrono::steady_clock;

// Rounds up, so a deadline 0.3 ms away still waits 1 ms; a deadline already passed gives 0, and
// poll returns at once.
int MsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

// poll() for one event, resumed after a signal; true when the descriptor is ready.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, MsLeft(deadline));
        if (r > 0) return true;
        // After EINTR the loop polls again with the time left recomputed, so signals do not
        // stretch the wait past the deadline.
        if (r == 0 || errno != EINTR) return false;
    }
}

}  // namespace

FdLink::~FdLink() { FdLink::Close(); }

void FdLink::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    begin_ = end_ = 0;
}

std::size_t FdLink::Write(const std::uint8_t* data, std::size_t size) {
    std::size_t written = 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWriteTimeoutMs);
    // On a stall, an error or a zero return from WriteSome, the loop stops and the caller gets the
    // count written so far.
    while (fd_ >= 0 && written < size) {
        const ssize_t n = WriteSome(data + written, size - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd_, POLLOUT, deadline)) break;
        } else {
            break;
        }
    }
    return written;
}

// Reads whatever the system holds (at most a buffer) once the descriptor turns readable.
bool FdLink::FillBuffer(int timeoutMs) {
    // A negative timeout counts as 0: a single poll that returns at once.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    do {
        if (!WaitFor(fd_, POLLIN, deadline)) return false;
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n > 0) {
            begin_ = 0;
            end_ = static_cast<std::size_t>(n);
            return true;
        }
        // End of stream, a vanished port or a hung-up line: readable for ever, nothing to read.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            broken_ = true;
            return false;
        }
    } while (Clock::now() < deadline);
    return false;
}

ReadStatus FdLink::ReadByte(std::uint8_t& byte, int timeoutMs) {
    if (begin_ == end_) {
        // broken_ is checked only when the buffer is empty, so bytes already read are still
        // delivered after the line breaks.
        if (fd_ < 0 || broken_) return ReadStatus::Broken;
        if (!FillBuffer(timeoutMs)) return broken_ ? ReadStatus::Broken : ReadStatus::Nothing;
    }
    byte = buffer_[begin_++];
    return ReadStatus::Byte;
}

void FdLink::Purge() {
    begin_ = end_ = 0;
    // Only an open, unbroken descriptor has its system queues flushed; the local buffer is emptied
    // in every case.
    if (fd_ >= 0 && !broken_) FlushSystemQueues();
}

}  // namespace quorlex
