// The meters' frame format, the same in both directions apart from the start byte:
//
//   offset  0      1        2          3        4           5       6 .. 5+N   6+N
//         +------+--------+----------+--------+-----------+-------+----------+----------+
//         | start| address| ~address | command| subcommand| N     | data     | checksum |
//         +------+--------+----------+--------+-----------+-------+----------+----------+
//   start: 0x55 from the computer, 0xAA from the meter; ~address = address XOR 0xFF;
//   checksum = complement of the 8-bit sum of bytes 0 to 5+N.
//   Requests carry up to 248 data bytes (the frame length is one byte), replies up to 70.
//   Addresses inside the data are big-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorlex {

inline constexpr std::uint8_t kRequestStart = 0x55;
inline constexpr std::uint8_t kReplyStart = 0xAA;
inline constexpr std::size_t kFrameOverhead = 7;  // start .. length, and the checksum
inline constexpr std::size_t kMaxRequestData = 248;
inline constexpr std::size_t kMaxRequestFrame = kMaxRequestData + kFrameOverhead;
inline constexpr std::size_t kMaxReplyData = 70;
inline constexpr std::size_t kMaxReplyFrame = kMaxReplyData + kFrameOverhead;

inline constexpr std::size_t kFrameAddress = 1;
inline constexpr std::size_t kFrameAddressCheck = 2;
inline constexpr std::size_t kFrameCommand = 3;
inline constexpr std::size_t kFrameSubcommand = 4;
inline constexpr std::size_t kFrameLength = 5;
inline constexpr std::size_t kFrameData = 6;

// Command and subcommand codes of the reads the system makes.
inline constexpr std::uint8_t kCmdIdentify = 0x00;
inline constexpr std::uint8_t kSubIdentification = 0x00;
inline constexpr std::uint8_t kSubVersion = 0x01;
inline constexpr std::uint8_t kCmdMemory = 0x0F;
inline constexpr std::uint8_t kSubTimerMemory = 0x01;     // address high, low, count
inline constexpr std::uint8_t kSubInternalMemory = 0x02;  // address, count
inline constexpr std::uint8_t kSubFlashMemory = 0x03;     // count, 32-bit address
inline constexpr std::uint8_t kCmdParameter = 0x0C;
inline constexpr std::uint8_t kSubParameterMemory = 0x01;  // address high, low, count

// Complement of the 8-bit sum of the bytes.
std::uint8_t FrameChecksum(const std::uint8_t* bytes, std::size_t size);

// Writes a whole frame into out (room for size + 7 bytes) and returns its length.
std::size_t BuildFrame(std::uint8_t start, std::uint8_t address, std::uint8_t command,
                       std::uint8_t subcommand, const std::uint8_t* data, std::uint8_t size,
                       std::uint8_t* out);

}  // namespace quorlex
