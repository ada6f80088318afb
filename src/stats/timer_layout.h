// Where the configuration of each model lies in the timer region (offsets in bytes,
// big-endian numbers). Channels and systems are counted from 1 in the helpers' arguments.
#pragma once

#include <cstddef>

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
inline constexpr std::size_t kLinkedSystem = 1160;    // + system - 1, 0 for none
inline constexpr std::size_t kLowerFactor = 1214;     // units of 0.0005, + channel - 1
// 3 when the meter's internal memory marked its flow meters (written by the acquisition).
inline constexpr std::size_t kFlowMeterMark = 1776;
inline constexpr int kSystemLimit = 6;
// Flow channels the meter measures; a mask bit above them names no channel with settings.
inline constexpr int kFlowChannels = 6;
}  // namespace brena_timer

namespace orla_timer {
inline constexpr std::size_t kSystemCount = 0;  // valid 1..4
inline constexpr std::size_t kKvSelect = 1;     // 1: the technical view shows Kv, not Fmax
inline constexpr std::size_t kSerialNumber = 124;
inline constexpr std::size_t kDiameterCode = 196;   // channels 1 and 2: + channel - 1
inline constexpr std::size_t kDiameterMm = 200;     // channels 3 and 4: u16, + 2 (channel - 3)
inline constexpr std::size_t kFlowSetting = 204;    // float, + 4 (channel - 1)
inline constexpr std::size_t kUpperFactor = 220;    // hundredths, + channel - 1
inline constexpr std::size_t kLowerFactor = 224;    // units of 0.0005, + channel - 1
inline constexpr std::size_t kFmax = 228;           // channels 3 and 4: float, + 4 (channel - 3)
inline constexpr std::size_t kKv = 236;             // channels 3 and 4: float, + 4 (channel - 3)
inline constexpr std::size_t kSystemBlocks = 1536;  // 64 bytes per system
inline constexpr std::size_t kSystemBlockSize = 64;
inline constexpr std::size_t kBlockType = 0;
inline constexpr std::size_t kBlockFlow = 5;  // 0-based channel numbers
inline constexpr std::size_t kBlockTemp = 13;
inline constexpr std::size_t kBlockPress = 21;
inline constexpr std::size_t kBlockDTmin = 40;
inline constexpr std::size_t kVersionText = 2016;  // 16 bytes
inline constexpr int kSystemLimit = 4;
inline constexpr int kFlowChannels = 4;
}  // namespace orla_timer

inline constexpr std::size_t kVersionTextSize = 16;

}  // namespace quorlex
