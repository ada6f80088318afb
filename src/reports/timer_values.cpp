/*
 * Reads single bytes, 32-bit integers and floats from the timer region of a StatImage, and gives 0
 * whenever the bytes asked for do not lie wholly inside that region.
 */
#include "reports/timer_values.h"

#include "conversions/conversions.h"

namespace quorlex {

std::uint8_t TimerValues::byte(std::ptrdiff_t offset) const {
    return Holds(offset, 1) ? image_.timer[offset] : 0;
}

std::uint32_t TimerValues::u32(std::ptrdiff_t offset) const {
    return Holds(offset, 4) ? ReadU32BE(image_.timer.data() + offset) : 0;
}

float TimerValues::f32(std::ptrdiff_t offset) const {
    return Holds(offset, 4) ? ReadF32BE(image_.timer.data() + offset) : 0.0f;
}

}  // namespace quorlex
