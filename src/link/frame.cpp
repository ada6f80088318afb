/*
 * Builds meter frames: the header with the address and its complement, the data bytes, and a
 * trailing checksum that is the complement of the 8-bit sum of everything before it.
 */
#include "link/frame.h"

#include <algorithm>

namespace quorlex {

std::uint8_t FrameChecksum(const std::uint8_t* bytes, std::size_t size) {
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) sum = static_cast<std::uint8_t>(sum + bytes[i]);
    return static_cast<std::uint8_t>(~sum);
}

// Example: address 0x01 stores 0xFE as its check; size 3 puts the data at 6..8 and the checksum at
// 9, and the function returns 10.
std::size_t BuildFrame(std::uint8_t start, std::uint8_t address, std::uint8_t command,
                       std::uint8_t subcommand, const std::uint8_t* data, std::uint8_t size,
                       std::uint8_t* out) {
    out[0] = start;
    out[kFrameAddress] = address;
    out[kFrameAddressCheck] = address ^ 0xFF;
    out[kFrameCommand] = command;
    out[kFrameSubcommand] = subcommand;
    out[kFrameLength] = size;
    if (size > 0) std::copy_n(data, size, out + kFrameData);
    out[kFrameData + size] = FrameChecksum(out, kFrameData + size);
    return kFrameOverhead + size;
}

}  // namespace quorlex
