// Where the configuration of each model lies in the timer region (offsets in bytes,
// big-endian numbers). Channels and systems are counted from 1 in the helpers' arguments.
#pragma once

#include <cstddef>

#include "stats/model.h"

namespace quorlex {

namespace brena_timer {
inline constexpr std::size_t kSystemCount = 0;  // valid 1..6
inline constexpr std::size_t kType = 1;         // + system - 1
inline constexpr std::size_t kFlowMask = 7;     // + system - 1
inline constexpr std::size_t kTempMask = 13;    // + system - 1
inline constexpr std::size_t kPressMask = 19;   // + system - 1
inline constexpr std::size_t kMarkMaskA = 25;   // both masks decide the channel marks
inline constexpr std::size_t kMarkMaskB = 30;
inline constexpr std::size_t kProgrammedTemp = 36;    // float, + 4 (channel - 1), channel >= 8
inline constexpr std::size_t kDTmin = 68;             // float, + 4 (system - 1)
inline constexpr std::size_t kProgrammedPress = 116;  // float, + 4 (channel - 1), channel >= 7
inline constexpr std::size_t kKv = 208;               // float, + 4 (channel - 1)
inline constexpr std::size_t kFmax = 260;             // float, + 4 (channel - 1)
inline constexpr std::size_t kGminSetting = 284;      // float, + 4 (channel - 1)
inline constexpr std::size_t kGmaxSetting = 308;      // float, + 4 (channel - 1)
inline constexpr std::size_t kUpperFactor = 332;      // hundredths, + channel - 1
inline constexpr std::size_t kSerialNumber = 338;
inline constexpr std::size_t kVersionText = 352;      // 16 bytes
inline constexpr std::size_t kNominalDiameter = 750;  // u16 mm, + 2 (channel - 1)
// Current values. Per flow channel: scale code (byte), flow rate (float), totals of volume,
// mass and heat (float part and u32 part); per temperature channel 1 to 7 and pressure channel
// 1 to 6 the measured value (float), the others being programmed ones.
inline constexpr std::size_t kCurrentTemp = 512;
inline constexpr std::size_t kCurrentTempChannels = 7;
inline constexpr std::size_t kCurrentPress = 564;
inline constexpr std::size_t kCurrentPressChannels = 6;
inline constexpr std::size_t kCurrentFlow = 672;
inline constexpr std::size_t kScaleCode = 762;
inline constexpr std::size_t kVolumeFloat = 768;
inline constexpr std::size_t kVolumeInt = 792;
inline constexpr std::size_t kMassFloat = 816;
inline constexpr std::size_t kMassInt = 840;
inline constexpr std::size_t kHeatFloat = 864;
inline constexpr std::size_t kHeatInt = 888;
// Per system (u32 seconds): "Tнар", "Tmax", "Tmin", "Tdt", "Tтех.н".
inline constexpr std::size_t kCounters[5] = {1028, 1076, 1052, 1100, 1124};
// The meter's clock, BCD: seconds, minutes, hours, day, month, year.
inline constexpr std::size_t kClock = 1154;
// Flash addresses (u32) of the slot the meter writes next, hourly and daily.
inline constexpr std::size_t kHourlyPointer = 1268;
inline constexpr std::size_t kDailyPointer = 1272;
// Set to 3 by the reading when the meter's internal memory carries the flow-meter mark.
inline constexpr std::size_t kFlowMeterFlag = 1776;
inline constexpr std::size_t kLinkedSystem = 1160;  // + system - 1, 0 for none
inline constexpr std::size_t kLowerFactor = 1214;   // units of 0.0005, + channel - 1
inline constexpr std::size_t kTimerMemory = 2048;   // bytes of timer memory the meter has
inline constexpr int kSystemLimit = 6;
// Flow channels the meter measures; a mask bit above them names no channel with settings.
inline constexpr int kFlowChannels = 6;
}  // namespace brena_timer

namespace orla_timer {
inline constexpr std::size_t kSystemCount = 0;  // valid 1..4
inline constexpr std::size_t kKvSelect = 1;     // 1: the technical view shows Kv, not Fmax
inline constexpr std::size_t kSerialNumber = 124;
inline constexpr std::size_t kDiameterCode = 196;  // channels 1 and 2: + channel - 1
inline constexpr std::size_t kDiameterMm = 200;    // channels 3 and 4: u16, + 2 (channel - 3)
inline constexpr std::size_t kFlowSetting = 204;   // float, + 4 (channel - 1)
inline constexpr std::size_t kUpperFactor = 220;   // hundredths, + channel - 1
inline constexpr std::size_t kLowerFactor = 224;   // units of 0.0005, + channel - 1
// Flash addresses (u32) of the slot the meter writes next, hourly and daily.
inline constexpr std::size_t kHourlyPointer = 244;
inline constexpr std::size_t kDailyPointer = 248;
// The meter's date, BCD: day, month, year.
inline constexpr std::size_t kClockDate = 513;
// Current totals (float part and u32 part): volume and mass per flow channel, heat per system.
inline constexpr std::size_t kVolumeFloat = 520;
inline constexpr std::size_t kMassFloat = 536;
inline constexpr std::size_t kHeatFloat = 552;
inline constexpr std::size_t kVolumeInt = 568;
inline constexpr std::size_t kMassInt = 584;
inline constexpr std::size_t kHeatInt = 600;
// Per system (u32 seconds): "Tнар", "Tmax", "Tmin", "Tdt", "Tтех.н".
inline constexpr std::size_t kCounters[5] = {620, 652, 636, 668, 684};
inline constexpr std::size_t kFmax = 228;           // channels 3 and 4: float, + 4 (channel - 3)
inline constexpr std::size_t kKv = 236;             // channels 3 and 4: float, + 4 (channel - 3)
inline constexpr std::size_t kSystemBlocks = 1536;  // 64 bytes per system
inline constexpr std::size_t kSystemBlockSize = 64;
inline constexpr std::size_t kBlockType = 0;
inline constexpr std::size_t kBlockFlow = 5;  // 0-based channel numbers
inline constexpr std::size_t kBlockTemp = 13;
inline constexpr std::size_t kBlockPress = 21;
inline constexpr std::size_t kBlockDTmin = 40;
inline constexpr std::size_t kTimerMemory = 1792;  // bytes of timer memory the meter has
// Behind the timer memory the reading puts what a Vesko-Orla keeps elsewhere: per system four
// floats each of temperatures, pressures and flow rates from its parameter memory, then 16
// bytes of its internal memory (the clock among them).
inline constexpr std::size_t kSystemTemps = 1792;    // + 16 (system - 1)
inline constexpr std::size_t kSystemPresses = 1856;  // + 16 (system - 1)
inline constexpr std::size_t kSystemFlows = 1920;    // + 16 (system - 1)
inline constexpr std::size_t kSystemValues = 16;
inline constexpr std::size_t kVersionText = 2016;   // 16 bytes
inline constexpr std::size_t kInternalCopy = 2032;  // 16 bytes
// The meter's time in that copy, BCD bytes: seconds, minutes and hours, one byte apart.
inline constexpr std::size_t kClockSeconds = kInternalCopy;
inline constexpr std::size_t kClockMinutes = kInternalCopy + 2;
inline constexpr std::size_t kClockHours = kInternalCopy + 4;
inline constexpr int kSystemLimit = 4;
inline constexpr int kFlowChannels = 4;
}  // namespace orla_timer

inline constexpr std::size_t kVersionTextSize = 16;

// Where either model keeps what the reading and the device search need.
struct TimerPlaces {
    std::size_t timerMemory;    // bytes of timer memory read, from 0
    std::size_t versionText;    // 16 bytes
    std::size_t serialNumber;   // u32
    std::size_t hourlyPointer;  // u32 flash address
    std::size_t dailyPointer;   // u32 flash address
};

constexpr TimerPlaces TimerPlacesOf(Model model) {
    if (model == Model::Orla)
        return {orla_timer::kTimerMemory, orla_timer::kVersionText, orla_timer::kSerialNumber,
                orla_timer::kHourlyPointer, orla_timer::kDailyPointer};
    return {brena_timer::kTimerMemory, brena_timer::kVersionText, brena_timer::kSerialNumber,
            brena_timer::kHourlyPointer, brena_timer::kDailyPointer};
}

}  // namespace quorlex
