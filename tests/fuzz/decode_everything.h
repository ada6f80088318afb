// What the program does with a statistics image it was given, every step of it: the record
// index, the device information, the window's lists and periods, the decoded records, the scan
// report, the table, technical-information and current-readings cells and the report value
// blocks. choice picks the settings, the system, the table's field and the selection, so that
// one run does each step once and a corpus reaches them all.
#pragma once

#include <cstdint>

#include "stats/stat_image.h"

namespace quorlex::fuzz {

void DecodeEverything(const StatImage& image, std::uint8_t choice);

}  // namespace quorlex::fuzz
