// Archive records: the validity tests and the decoding of one record for one system.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "conversions/conversions.h"
#include "stats/dev_info.h"
#include "stats/stat_image.h"

namespace quorlex {

// One entry of the record index: the sort key and the record's offset in the flash region.
struct IndexEntry {
    PackedStamp key = 0;
    std::uint32_t offset = 0;
};
using RecordIndex = std::vector<IndexEntry>;

// The six time counters in the order the views and reports print them.
enum TimeCounter { kTrab, kTnar, kTmin, kTmax, kTdt, kTtn, kTimeCounters };

// One record decoded for one system. Element k of the four-element arrays belongs to
// position k + 1 of the system's flow, temperature or pressure channels.
struct DecodedValues {
    std::array<double, 4> heat{}, heatInc{};                   // Gcal
    std::array<double, 4> mass{}, massInc{};                   // t
    std::array<double, 4> volume{}, volumeInc{};               // m3
    std::array<double, 4> temp{};                              // degrees C
    std::array<double, 4> press{};                             // MPa
    std::array<double, kTimeCounters> timeTotal{}, timeInc{};  // hours
    std::string flagsText = "000000000000";
};

// An area's first record has no record before it to count from, and decoding gives its totals
// as its increments: the exports and reports make them unknown (NaN) instead.
void ForgetIncrements(DecodedValues& values);

// The 8-bit sum of the record's bytes; 0 for a record outside the flash region.
std::uint8_t RecordSum(const StatImage& image, std::size_t offset);
// The checksum rule: the 8-bit sum of the record is 0x00 (Vesko-Brena) or 0xFF (Vesko-Orla).
bool ValidCS(const StatImage& image, std::size_t offset);
// A plausible record-stamp date and a good checksum.
bool ValidRecord(const StatImage& image, std::size_t offset);

// Decodes the record at an index position for system 1..6. The area base is the first index
// position of the record's area: the record before it in time order is used for increments
// only when position > areaBase. A position outside the index or an inactive system decodes
// to an all-zero block.
DecodedValues DecodeRecord(const StatImage& image, const DevInfo& info, const RecordIndex& index,
                           int position, int system, int areaBase);

}  // namespace quorlex
