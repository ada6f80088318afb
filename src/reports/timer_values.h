// Numbers of the timer region read for reports. An offset beyond the region (a damaged
// configuration can name one) reads as 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "stats/stat_image.h"

namespace quorlex {

class TimerValues {
public:
    explicit TimerValues(const StatImage& image) : image_(image) {}

    std::uint8_t byte(std::ptrdiff_t offset) const;
    std::uint32_t u32(std::ptrdiff_t offset) const;
    float f32(std::ptrdiff_t offset) const;
    // A running total as the meter keeps it: the whole part and the fraction apart.
    double total(std::ptrdiff_t integerPart, std::ptrdiff_t floatPart) const {
        return double(u32(integerPart)) + double(f32(floatPart));
    }

private:
    bool Holds(std::ptrdiff_t offset, std::size_t size) const {
        return offset >= 0 && std::size_t(offset) + size <= image_.timer.size();
    }

    const StatImage& image_;
};

}  // namespace quorlex
