// The fields of a block of a meter's memory (a record, a timer region) by their offsets.
// Numbers are big-endian, as the meter keeps them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "conversions/conversions.h"

namespace quorlex {

class MemoryReader {
public:
    explicit MemoryReader(const std::uint8_t* bytes) : bytes_(bytes) {}

    const std::uint8_t* at(std::size_t offset) const { return bytes_ + offset; }
    std::uint8_t byte(std::size_t offset) const { return bytes_[offset]; }
    std::uint16_t u16(std::size_t offset) const { return ReadU16BE(bytes_ + offset); }
    std::int16_t i16(std::size_t offset) const { return ReadI16BE(bytes_ + offset); }
    std::uint32_t u32(std::size_t offset) const { return ReadU32BE(bytes_ + offset); }
    float f32(std::size_t offset) const { return ReadF32BE(bytes_ + offset); }
    // A running total of element number (from 1) of two arrays of 4-byte fields: an unsigned
    // integer part and a float fraction.
    double total(std::size_t intField, std::size_t floatField, int number) const {
        const std::size_t step = 4 * std::size_t(number - 1);
        return double(u32(intField + step)) + double(f32(floatField + step));
    }

private:
    const std::uint8_t* bytes_;
};

}  // namespace quorlex
