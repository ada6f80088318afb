#include "link/tmod07.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "link/link_timing.h"

namespace quorlex {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

enum class Wait { Byte, Timeout, Broken, Stopped };

// A line that never stops sending stray bytes (another device talking, a wrong speed) ends an
// attempt after this many, several replies' worth, besides its time.
constexpr int kMaxNoiseBytes = 4096;

// The next wait before the stop is looked at again: at most 20 ms, never past deadline.
int NextSliceMs(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, kStopPollMs));
}

// Waits for one byte until the deadline, looking at the stop between slices.
Wait WaitForByteUntil(Link& link, std::uint8_t& byte, Clock::time_point deadline,
                      const std::stop_token& stop) {
    for (;;) {
        if (stop.stop_requested()) return Wait::Stopped;
        switch (link.ReadByte(byte, NextSliceMs(deadline))) {
            case ReadStatus::Byte:
                return stop.stop_requested() ? Wait::Stopped : Wait::Byte;
            case ReadStatus::Broken:
                return Wait::Broken;
            case ReadStatus::Nothing:
                break;
        }
        if (Clock::now() >= deadline) return Wait::Timeout;
    }
}

Wait WaitForByte(Link& link, std::uint8_t& byte, int allowanceMs, const std::stop_token& stop) {
    return WaitForByteUntil(link, byte, Clock::now() + milliseconds(allowanceMs), stop);
}

// A reply's code, or nothing when the stop ended the wait.
using Received = std::optional<std::int32_t>;

// What a wait that brought no byte means: a stop, or a time-out (a broken line brings none).
Received NoByte(Wait wait) { return wait == Wait::Stopped ? Received{} : Received{kLinkTimeout}; }

// Collects the rest of a frame whose start byte is in rx[0]; its code, or nothing on a stop.
// A length above 70 ends the frame at once, so rx never takes more than a whole reply.
Received ReceiveFrameBody(Link& link, int nextByteMs, const std::stop_token& stop,
                          std::array<std::uint8_t, kMaxReplyFrame>& rx) {
    std::size_t length = kFrameOverhead;
    for (std::size_t position = 1; position < length; ++position) {
        if (const Wait wait = WaitForByte(link, rx[position], nextByteMs, stop); wait != Wait::Byte)
            return NoByte(wait);
        const std::uint8_t byte = rx[position];
        if (position == kFrameLength) {
            if (byte > kMaxReplyData) return kLinkBadSize;
            length = kFrameOverhead + byte;
        }
        if (position == kFrameAddressCheck && (rx[kFrameAddress] ^ 0xFF) != byte)
            return kLinkBadAddress;
    }
    return FrameChecksum(rx.data(), length - 1) == rx[length - 1] ? kLinkOk : kLinkBadChecksum;
}

// Collects the reply to a request to `address` into rx; its code, or nothing when the stop
// ended the wait. Its start byte must come within firstByteMs of the request, whatever stray
// bytes come before it, so that no line can hold an attempt longer than its allowances. A
// sound frame from another meter is no answer: it is passed over and the wait goes on within
// the same allowance. A request to address 0 may be answered under any address.
Received ReceiveReply(Link& link, std::uint8_t address, int firstByteMs, int nextByteMs,
                      const std::stop_token& stop, std::array<std::uint8_t, kMaxReplyFrame>& rx) {
    const auto firstByteDeadline = Clock::now() + milliseconds(firstByteMs);
    for (int noise = 0;;) {
        if (const Wait wait = WaitForByteUntil(link, rx[0], firstByteDeadline, stop);
            wait != Wait::Byte)
            return NoByte(wait);
        if (rx[0] != kReplyStart) {
            if (++noise > kMaxNoiseBytes) return kLinkTimeout;
            continue;
        }
        const auto code = ReceiveFrameBody(link, nextByteMs, stop, rx);
        if (code == kLinkOk && address != 0 && rx[kFrameAddress] != address) continue;
        return code;
    }
}

// Drops what the line still brings until it has been quiet for quietMs; false on a stop.
// A line that never falls quiet (another device talking on it) is left after twice that in
// all: every late reply that the quiet would have let pass has come by then.
bool DrainLine(Link& link, int quietMs, const std::stop_token& stop) {
    const auto deadline = Clock::now() + milliseconds(2 * quietMs);
    for (;;) {
        std::uint8_t byte = 0;
        const auto quietEnd = std::min(Clock::now() + milliseconds(quietMs), deadline);
        const Wait wait = WaitForByteUntil(link, byte, quietEnd, stop);
        if (wait == Wait::Stopped) return false;
        if (wait != Wait::Byte || Clock::now() >= deadline) return true;
    }
}

// The pause between two attempts; false when the stop request cut it short.
bool PauseBetweenAttempts(std::int32_t packetConstMs, const std::stop_token& stop) {
    const auto start = Clock::now();
    for (int step = 1; step <= RetryPauseSteps(packetConstMs); ++step) {
        if (stop.stop_requested()) return false;
        std::this_thread::sleep_until(start + milliseconds(step * kRetryPauseStepMs));
    }
    return true;
}

}  // namespace

Tmod07::Tmod07(Link& link, DelayTriple delays, std::stop_token stop)
    : link_(&link), delays_(delays), stop_(std::move(stop)) {}

std::string Tmod07::ErrorText() const { return quorlex::ErrorText(lastError_); }

bool Tmod07::CarriesText() const { return link_->Type() != LinkType::Tcp; }

Tmod07::Outcome Tmod07::Exchange(std::uint8_t address, std::uint8_t command,
                                 std::uint8_t subcommand, const std::uint8_t* data,
                                 std::uint8_t size, std::uint8_t minData) {
    // Without a single attempt no reply came; the old code kept the previous (often 0) code and
    // so passed stale reply bytes off as the answer.
    if (delays_.packetRetry < 1) {
        lastError_ = kLinkTimeout;
        return Outcome::Failed;
    }
    // A line its owner closed: a socket that is no more, a port whose writes fail at once.
    if (!link_->IsOpen()) {
        lastError_ = link_->Type() == LinkType::Tcp ? kLinkInvalidSocket : kLinkTimeout;
        return Outcome::Failed;
    }
    const std::size_t frameSize =
        BuildFrame(kRequestStart, address, command, subcommand, data, size, tx_.data());
    const int firstByteMs = ByteWaitMs(link_->Type(), delays_.packetConst);
    const int nextByteMs = ByteWaitMs(link_->Type(), delays_.byteConst);
    // The reply to an earlier request of this meter may still be on its way: it must not pass
    // for the answer to this one. Another meter's late reply is told apart by its address.
    if (unanswered_ && (*unanswered_ == address || *unanswered_ == 0 || address == 0)) {
        if (!DrainLine(*link_, DrainQuietMs(link_->Type(), delays_.packetConst), stop_)) {
            lastError_ = kLinkOk;
            return Outcome::Stopped;
        }
        unanswered_.reset();
    }
    const std::int32_t attempts = std::min(delays_.packetRetry, kMaxAttempts);
    for (std::int32_t attempt = 1;; ++attempt) {
        link_->Purge();
        lastError_ = link_->Write(tx_.data(), frameSize) == frameSize ? kLinkOk : kLinkSendFailed;
        const auto received = ReceiveReply(*link_, address, firstByteMs, nextByteMs, stop_, rx_);
        if (!received) {
            lastError_ = kLinkOk;
            return Outcome::Stopped;
        }
        lastError_ = *received;
        // A reply shorter than asked would leave part of the destination to stale bytes.
        if (lastError_ == kLinkOk && rx_[kFrameLength] < minData) lastError_ = kLinkBadSize;
        if (lastError_ == kLinkOk) return Outcome::Replied;
        if (lastError_ == kLinkTimeout) unanswered_ = address;
        if (attempt >= attempts) return Outcome::Failed;
        if (!PauseBetweenAttempts(delays_.packetConst, stop_)) {
            lastError_ = kLinkOk;
            return Outcome::Stopped;
        }
    }
}

std::string Tmod07::ReadDeviceText(std::uint8_t address, std::uint8_t subcommand) {
    if (Exchange(address, kCmdIdentify, subcommand, nullptr, 0, 0) != Outcome::Replied) return {};
    const auto* data = rx_.data() + kFrameData;
    return std::string(data, data + rx_[kFrameLength]);
}

std::string Tmod07::ReadIdentification(std::uint8_t address) {
    return ReadDeviceText(address, kSubIdentification);
}

std::string Tmod07::ReadVersion(std::uint8_t address) {
    return ReadDeviceText(address, kSubVersion);
}

void Tmod07::ReadMemory(std::uint8_t address, std::uint8_t command, std::uint8_t subcommand,
                        const std::uint8_t* data, std::uint8_t size, std::uint8_t count,
                        std::uint8_t* dest) {
    if (Exchange(address, command, subcommand, data, size, count) == Outcome::Replied)
        std::copy_n(rx_.data() + kFrameData, count, dest);
}

void Tmod07::ReadTimerMemory(std::uint8_t address, std::uint16_t memoryAddress, std::uint8_t count,
                             std::uint8_t* dest) {
    const std::uint8_t data[] = {std::uint8_t(memoryAddress >> 8), std::uint8_t(memoryAddress),
                                 count};
    ReadMemory(address, kCmdMemory, kSubTimerMemory, data, sizeof data, count, dest);
}

void Tmod07::ReadInternalMemory(std::uint8_t address, std::uint8_t memoryAddress,
                                std::uint8_t count, std::uint8_t* dest) {
    const std::uint8_t data[] = {memoryAddress, count};
    ReadMemory(address, kCmdMemory, kSubInternalMemory, data, sizeof data, count, dest);
}

void Tmod07::ReadFlashMemory(std::uint8_t address, std::uint32_t memoryAddress, std::uint8_t count,
                             std::uint8_t* dest) {
    const std::uint8_t data[] = {count, std::uint8_t(memoryAddress >> 24),
                                 std::uint8_t(memoryAddress >> 16),
                                 std::uint8_t(memoryAddress >> 8), std::uint8_t(memoryAddress)};
    ReadMemory(address, kCmdMemory, kSubFlashMemory, data, sizeof data, count, dest);
}

void Tmod07::ReadParameterMemory(std::uint8_t address, std::uint16_t memoryAddress,
                                 std::uint8_t count, std::uint8_t* dest) {
    const std::uint8_t data[] = {std::uint8_t(memoryAddress >> 8), std::uint8_t(memoryAddress),
                                 count};
    ReadMemory(address, kCmdParameter, kSubParameterMemory, data, sizeof data, count, dest);
}

void Tmod07::SendText(const std::string& text, int terminator) {
    if (!CarriesText()) return;
    if (!link_->IsOpen()) {
        lastError_ = kLinkTimeout;  // the write to a closed port fails
        return;
    }
    std::string out = text;
    if (terminator == kTerminatorCR) out += "\r";
    if (terminator == kTerminatorCRLF) out += "\r\n";
    if (out.size() > kTextWriteMaxBytes) out.resize(kTextWriteMaxBytes);
    link_->Purge();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(out.data());
    lastError_ = link_->Write(bytes, out.size()) == out.size() ? kLinkOk : kLinkTimeout;
}

std::string Tmod07::ReadText() { return ReadText(kTextReadMs, nullptr); }

std::string Tmod07::ReadText(int timeoutMs, const TextDone& done) {
    if (!CarriesText() || !link_->IsOpen()) return {};
    const auto deadline = Clock::now() + milliseconds(timeoutMs);
    std::string text;
    while (text.size() < kTextReadMaxBytes && !(done && done(text))) {
        std::uint8_t byte = 0;
        const ReadStatus status = link_->ReadByte(byte, NextSliceMs(deadline));
        if (status == ReadStatus::Byte) text += static_cast<char>(byte);
        if (status == ReadStatus::Broken || Clock::now() >= deadline) break;
    }
    link_->Purge();
    return text;
}

}  // namespace quorlex
