// The request-reply protocol of the data-transfer adapter Karbo: 256-byte blocks of its
// EEPROM and Flash memories over a serial line.
//
//   request   0     1     2          3       4       5
//           +-----+-----+----------+-------+-------+----------+
//           | AA  | FF  | 45 or 46 | arg hi| arg lo| checksum |
//           +-----+-----+----------+-------+-------+----------+
//   45 ("E"): EEPROM block at the byte address arg; 46 ("F"): Flash block number arg;
//   checksum = NOT of the 8-bit sum of bytes 0 to 4, so that all six add up to FF.
//
//   reply     55 ("U"), 256 data bytes, one closing byte that carries nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "link/link.h"

namespace quorlex {

inline constexpr std::size_t kKarboBlockSize = 256;
inline constexpr std::size_t kKarboRequestSize = 6;
inline constexpr std::uint8_t kKarboRequestStart = 0xAA;
inline constexpr std::uint8_t kKarboRequestFixed = 0xFF;
inline constexpr std::uint8_t kKarboReplyStart = 0x55;

enum class KarboMemory : std::uint8_t {
    Eeprom = 0x45,  // "E"
    Flash = 0x46,   // "F"
};

// The outcome of a block read, numbered as the adapter link has always kept it.
enum class KarboStatus : std::uint8_t {
    Ok = 0,
    NoReply = 1,         // a byte of the reply did not arrive
    BadEepromReply = 2,  // the reply to an EEPROM request did not start with 55
    BadFlashReply = 3,   // the same for a Flash request
};

using KarboRequest = std::array<std::uint8_t, kKarboRequestSize>;
KarboRequest MakeKarboRequest(KarboMemory memory, std::uint16_t argument);

// Words for the log: "нет ответа адаптера", "неверный ответ адаптера".
std::string KarboStatusText(KarboStatus status);

// Reads one block into dest (256 bytes): the request is written after both queues are
// emptied, each reply byte is awaited for up to kAdapterByteWaitMs. On a failure dest holds what
// came. The closing byte must arrive too: a reply one byte short would otherwise pass with its
// closing byte taken for the last data byte.
KarboStatus ReadKarboBlock(Link& line, KarboMemory memory, std::uint16_t argument,
                           std::uint8_t* dest);

}  // namespace quorlex
