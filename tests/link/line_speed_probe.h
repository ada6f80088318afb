// Reads back the speed a serial device is set to, in bits per second.
#pragma once

#include <cstdint>
#include <string>

namespace quorlex::test {

// -1 when the device cannot be asked.
std::int32_t OutputSpeedOf(const std::string& device);

}  // namespace quorlex::test
