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

// Stray bytes before a reply restart the wait for its start byte; a line that never stops
// sending them (another device talking, a wrong speed) would hold the job for ever, so an
// attempt gives up after this many, several replies' worth.
constexpr int kMaxNoiseBytes = 4096;

// The next wait before the stop request is looked at again: at most 20 ms, never past deadline.
int NextSliceMs(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, kStopPollMs));
}

// Waits up to allowanceMs for one byte, looking at the stop request between slices.
Wait WaitForByte(Link& link, std::uint8_t& byte, int allowanceMs, const std::stop_token& stop) {
    const auto deadline = Clock::now() + milliseconds(allowanceMs);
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

// Collects one reply frame into rx; its code, or nothing when the stop request ended the wait.
// Bytes before the start byte are noise and each restarts the first-byte allowance. A length
// above 70 ends the frame at once, so rx never takes more than a whole reply.
std::optional<std::int32_t> ReceiveReply(Link& link, int firstByteMs, int nextByteMs,
                                         const std::stop_token& stop,
                                         std::array<std::uint8_t, kMaxReplyFrame>& rx) {
    std::size_t position = 0;
    std::size_t length = kFrameOverhead;
    int noise = 0;
    while (position < length) {
        std::uint8_t byte = 0;
        switch (WaitForByte(link, byte, position == 0 ? firstByteMs : nextByteMs, stop)) {
            case Wait::Stopped:
                return std::nullopt;
            case Wait::Timeout:
            case Wait::Broken:
                return kLinkTimeout;
            case Wait::Byte:
                break;
        }
        rx[position] = byte;
        if (position == 0) {
            if (byte == kReplyStart)
                position = 1;
            else if (++noise > kMaxNoiseBytes)
                return kLinkTimeout;
            continue;
        }
        if (position == kFrameLength) {
            if (byte > kMaxReplyData) return kLinkBadSize;
            length = kFrameOverhead + byte;
        }
        if (position == kFrameAddressCheck && (rx[kFrameAddress] ^ 0xFF) != byte)
            return kLinkBadAddress;
        ++position;
    }
    return FrameChecksum(rx.data(), length - 1) == rx[length - 1] ? kLinkOk : kLinkBadChecksum;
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
    for (std::int32_t attempt = 1;; ++attempt) {
        link_->Purge();
        lastError_ = link_->Write(tx_.data(), frameSize) == frameSize ? kLinkOk : kLinkSendFailed;
        const auto received = ReceiveReply(*link_, firstByteMs, nextByteMs, stop_, rx_);
        if (!received) {
            lastError_ = kLinkOk;
            return Outcome::Stopped;
        }
        lastError_ = *received;
        // A reply shorter than asked would leave part of the destination to stale bytes.
        if (lastError_ == kLinkOk && rx_[kFrameLength] < minData) lastError_ = kLinkBadSize;
        if (lastError_ == kLinkOk) return Outcome::Replied;
        if (attempt >= delays_.packetRetry) return Outcome::Failed;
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
