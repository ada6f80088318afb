// The simulator's clock: every scheduled byte and modem event is a point of it.
#pragma once

#include <chrono>

namespace quorlex {

using SimClock = std::chrono::steady_clock;
using SimTime = SimClock::time_point;

inline SimClock::duration Ms(double ms) {
    return std::chrono::duration_cast<SimClock::duration>(
        std::chrono::duration<double, std::milli>(ms));
}

}  // namespace quorlex
