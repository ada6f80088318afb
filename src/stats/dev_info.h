// Device information: the meter's configuration from the timer region of an image, in one
// shape for both models. Record decoding, the statistics window and the reports consult it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "stats/stat_image.h"

namespace quorlex {

inline constexpr int kMaxSystems = 6;      // Vesko-Brena; a Vesko-Orla serves up to four
inline constexpr int kChannelSlots = 4;    // flow, temperature and pressure positions of a system
inline constexpr int kFlowLimitSlots = 3;  // positions with flow limits and nominal diameters

// Arrays are 0-based: element k belongs to position k + 1 of the system.
struct SystemInfo {
    bool active = false;
    std::uint8_t type = 0;
    // Channel numbers counted from 1; 0 marks an empty position.
    std::array<std::uint8_t, kChannelSlots> flowChannels{};
    std::array<std::uint8_t, kChannelSlots> tempChannels{};
    std::array<std::uint8_t, kChannelSlots> pressChannels{};
    std::array<bool, kChannelSlots> channelMarks{};  // Vesko-Brena only
    std::array<float, kFlowLimitSlots> gmin{};       // t/h
    std::array<float, kFlowLimitSlots> gmax{};       // t/h
    float dTmin = 0;
    std::array<int, kFlowLimitSlots> du{};  // nominal diameter, mm
    // Vesko-Brena only: the system whose first flow channel was appended, 0 for none.
    std::uint8_t linkedSystem = 0;
};

struct DevInfo {
    std::uint32_t serialNumber = 0;
    std::string versionText = std::string(16, '\0');  // the meter's 16 bytes, as stored
    std::array<SystemInfo, kMaxSystems> systems{};

    // Systems are numbered from 1; a number outside 1..6 is an inactive system.
    const SystemInfo& system(int number) const;
    bool active(int number) const { return system(number).active; }
};

// Decodes the configuration of the image's model; an image without a model has no systems.
// oldBrena selects the older Vesko-Brena rule for the channel marks.
DevInfo GetDevInfo(const StatImage& image, bool oldBrena);

// Nominal diameter in mm of a Vesko-Orla flow channel (counted from 1); 0 when unknown.
int Du_Orla(const StatImage& image, int channel);
// The same from a timer region of 2048 bytes.
int Du_Orla(const std::uint8_t* timer, int channel);

// Flow channels and temperature-and-pressure channels of a Vesko-Orla system type;
// a type code outside the table has none.
struct OrlaChannelCounts {
    int flow = 0;
    int tempPress = 0;
};
OrlaChannelCounts OrlaTypeChannels(std::uint8_t type);

}  // namespace quorlex
