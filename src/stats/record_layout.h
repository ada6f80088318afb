// Field offsets inside one archive record of each model. Arrays of 4-byte fields are indexed
// by a channel or system number counted from 1: element k lies at base + 4 (k - 1).
#pragma once

#include <cstddef>

#include "stats/model.h"

namespace quorlex {

// Every record of either model begins with its stamp: hour, day, month, year, BCD.
inline constexpr std::size_t kRecordStamp = 0;

namespace brena_record {
inline constexpr std::size_t kVolumeFloat = 4;
inline constexpr std::size_t kVolumeInt = 28;
inline constexpr std::size_t kMassFloat = 52;
inline constexpr std::size_t kMassInt = 76;
inline constexpr std::size_t kHeatFloat = 100;
inline constexpr std::size_t kHeatInt = 124;
inline constexpr std::size_t kOperatingTime = 156;  // "Tраб."
// "Tнар.", "Tmin", "Tmax", "Tdt", "Tтн", one u32 per system each.
inline constexpr std::size_t kSystemTimes[5] = {160, 184, 208, 232, 256};
inline constexpr std::size_t kScaleCode = 280;  // one byte per channel
inline constexpr std::size_t kTemp = 286;       // channels 1..7
inline constexpr std::size_t kPress = 314;      // channels 1..6
inline constexpr std::size_t kFlowRate = 338;   // f32 t/h, one per channel
inline constexpr std::size_t kErrorByte = 362;  // one byte per system
inline constexpr std::size_t kSortStamp = 373;
inline constexpr int kRecordTemps = 7;
inline constexpr int kRecordPresses = 6;
}  // namespace brena_record

namespace orla_record {
inline constexpr std::size_t kSortStamp = 0x04;
inline constexpr std::size_t kVolumeFloat = 0x08;
inline constexpr std::size_t kMassFloat = 0x18;
inline constexpr std::size_t kHeatFloat = 0x28;  // per system
inline constexpr std::size_t kVolumeInt = 0x38;
inline constexpr std::size_t kMassInt = 0x48;
inline constexpr std::size_t kHeatInt = 0x58;  // per system
inline constexpr std::size_t kOperatingTime = 0x68;
inline constexpr std::size_t kSystemTimes[5] = {0x6C, 0x7C, 0x8C, 0x9C, 0xAC};
inline constexpr std::size_t kErrorByte = 0xBC;  // one byte per system
inline constexpr std::size_t kErrorWord = 0xC0;  // u16 per system
inline constexpr std::size_t kTemp = 0xC8;       // i16 hundredths, 3 per system
inline constexpr std::size_t kPress = 0xE0;      // byte hundredths, 3 per system
inline constexpr std::size_t kRawFlow = 0xEC;    // u16 per channel, times the flow setting / 1000
inline constexpr std::size_t kTkr = 0xF4;        // signed byte shown as "Tкр."
inline constexpr int kChannels = 4;
}  // namespace orla_record

// Where a record keeps the stamp by which the record index sorts it.
constexpr std::size_t SortStampOf(Model model) {
    return model == Model::Orla ? orla_record::kSortStamp : brena_record::kSortStamp;
}

}  // namespace quorlex
