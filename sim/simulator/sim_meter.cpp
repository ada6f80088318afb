/*
 * Answers one simulated meter's identify and memory requests. Answer matches command, subcommand
 * and exact data size, decodes address and count from the request data, then reads byte by byte
 * through the member for that memory, capped at kMaxReplyData. Timer and internal bytes come from
 * the running clock when RunClock was called and the clock covers the address. All other bytes
 * come from the stored memory, with a fixed value past its end.
 */
#include "simulator/sim_meter.h"

#include <algorithm>

#include "link/frame.h"

namespace quorlex {

namespace {

std::uint8_t ByteOr(const std::vector<std::uint8_t>& memory, std::uint32_t address,
                    std::uint8_t beyond) {
    return address < memory.size() ? memory[address] : beyond;
}

std::uint16_t Address16(const std::uint8_t* data) {
    return static_cast<std::uint16_t>(data[0] << 8 | data[1]);
}

std::vector<std::uint8_t> TextReply(const std::string& text) {
    // Longer text is cut at the reply limit; shorter text is sent as it is, with no terminator.
    const std::size_t n = std::min(text.size(), kMaxReplyData);
    return std::vector<std::uint8_t>(text.begin(), text.begin() + n);
}

}  // namespace

SimMeter::SimMeter(std::uint8_t address, fixtures::MeterMemory memory)
    : address_(address), memory_(std::move(memory)) {
    // Any model other than Model::Orla becomes Model::Brena, so the fallback identification always
    // names one of the two.
    if (memory_.model != Model::Orla) memory_.model = Model::Brena;
    if (memory_.identification.empty())
        memory_.identification = std::string(ModelName(memory_.model));
}

std::uint8_t SimMeter::TimerByte(std::uint32_t address) const {
    // The clock answers only the places it keeps; for other addresses it gives nothing and the
    // stored memory is read.
    if (clock_)
        if (const auto running = clock_->TimerByte(address, SimClock::now())) return *running;
    return ByteOr(memory_.timer, address, 0);
}

std::uint8_t SimMeter::FlashByte(std::uint32_t address) const {
    // Testing >= first keeps the subtraction from wrapping; addresses below the base are read as
    // plain offsets.
    if (address >= kFlashBase && address - kFlashBase < kFlashSize) address -= kFlashBase;
    return ByteOr(memory_.flash, address, 0xFF);
}

std::uint8_t SimMeter::InternalByte(std::uint32_t address) const {
    if (clock_)
        if (const auto running = clock_->InternalByte(address, SimClock::now())) return *running;
    return ByteOr(memory_.internal, address, 0);
}

std::uint8_t SimMeter::ParameterByte(std::uint32_t address) const {
    return ByteOr(memory_.parameter, address, 0);
}

std::optional<std::vector<std::uint8_t>> SimMeter::Answer(std::uint8_t command,
                                                          std::uint8_t subcommand,
                                                          const std::uint8_t* data,
                                                          std::size_t size) const {
    using ByteAt = std::uint8_t (SimMeter::*)(std::uint32_t) const;
    // The count is capped, not refused: asking for 200 bytes yields kMaxReplyData bytes from the
    // address on.
    auto memory = [this](ByteAt byteAt, std::uint32_t address, std::size_t count) {
        std::vector<std::uint8_t> out(std::min(count, kMaxReplyData));
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = (this->*byteAt)(address + static_cast<std::uint32_t>(i));
        return out;
    };

    // Every branch needs the exact data size of its request; a known command with another size or
    // subcommand falls through to nullopt, and the meter stays silent.
    if (command == kCmdIdentify && size == 0) {
        if (subcommand == kSubIdentification) return TextReply(memory_.identification);
        if (subcommand == kSubVersion) return TextReply(memory_.version);
    }
    // Timer and parameter requests carry a two-byte big-endian address then a count; internal
    // requests carry a one-byte address then a count; flash requests carry a count then a
    // four-byte big-endian address.
    if (command == kCmdMemory && subcommand == kSubTimerMemory && size == 3)
        return memory(&SimMeter::TimerByte, Address16(data), data[2]);
    if (command == kCmdMemory && subcommand == kSubInternalMemory && size == 2)
        return memory(&SimMeter::InternalByte, data[0], data[1]);
    if (command == kCmdMemory && subcommand == kSubFlashMemory && size == 5) {
        const std::uint32_t address = std::uint32_t(data[1]) << 24 | std::uint32_t(data[2]) << 16 |
                                      std::uint32_t(data[3]) << 8 | data[4];
        return memory(&SimMeter::FlashByte, address, data[0]);
    }
    if (command == kCmdParameter && subcommand == kSubParameterMemory && size == 3)
        return memory(&SimMeter::ParameterByte, Address16(data), data[2]);
    return std::nullopt;
}

}  // namespace quorlex
