#include "stats/dev_info.h"

#include "conversions/conversions.h"
#include "stats/memory_reader.h"
#include "stats/timer_layout.h"

namespace quorlex {

namespace {

// Lengths: flow channels, then temperature-and-pressure channels, per Vesko-Orla type code.
constexpr OrlaChannelCounts kOrlaTypes[] = {
    {1, 0}, {1, 1}, {1, 1}, {1, 2}, {1, 2}, {1, 2}, {1, 2},
    {1, 2}, {2, 2}, {2, 2}, {2, 3}, {2, 3}, {3, 3},
};

constexpr int kOrlaDiameters[] = {15, 25, 32, 40, 50, 80, 100, 150};

class TimerReader : public MemoryReader {
public:
    using MemoryReader::MemoryReader;
    explicit TimerReader(const StatImage& image) : MemoryReader(image.timer.data()) {}
    std::string text(std::size_t offset) const {
        return std::string(reinterpret_cast<const char*>(at(offset)), kVersionTextSize);
    }
};

// Appends the channels of a bit mask (bit j is channel j + 1) to the free positions.
template <typename OnChannel>
void WalkMask(std::uint8_t mask, int& filled, OnChannel onChannel) {
    for (int bit = 0; bit < 8 && filled < kChannelSlots; ++bit) {
        if (mask & (1u << bit)) onChannel(filled++, bit);
    }
}

void FillMaskChannels(std::uint8_t mask, std::array<std::uint8_t, kChannelSlots>& channels) {
    int filled = 0;
    WalkMask(mask, filled, [&](int pos, int bit) { channels[pos] = std::uint8_t(bit + 1); });
}

bool BrenaMark(const TimerReader& t, int bit, bool oldBrena) {
    using namespace brena_timer;
    const bool markedA = t.byte(kMarkMaskA) & (1u << bit);
    if (oldBrena) return markedA && t.byte(kMarkMaskB) != 0;
    return markedA && (t.byte(kMarkMaskB) & (1u << bit));
}

void DecodeBrenaSystem(const TimerReader& t, int s, bool oldBrena, SystemInfo& sys) {
    using namespace brena_timer;
    sys.active = true;
    sys.type = t.byte(kType + s - 1);

    int filled = 0;
    const auto addFlow = [&](int pos, int bit) {
        sys.flowChannels[pos] = std::uint8_t(bit + 1);
        sys.channelMarks[pos] = BrenaMark(t, bit, oldBrena);
    };
    WalkMask(t.byte(kFlowMask + s - 1), filled, addFlow);

    // A flow-metering system never takes a linked channel. A link to a number that is no
    // system of the meter is damaged configuration and is ignored; with all four positions
    // taken the linked channel has no place and is dropped.
    constexpr std::uint8_t kFlowMeterType = 5;
    const std::uint8_t linked = t.byte(kLinkedSystem + s - 1);
    if (sys.type != kFlowMeterType && linked >= 1 && linked <= kSystemLimit &&
        filled < kChannelSlots) {
        sys.linkedSystem = linked;
        const std::uint8_t linkedMask = t.byte(kFlowMask + linked - 1);
        const std::uint8_t lowestBit = linkedMask & (~linkedMask + 1);
        WalkMask(lowestBit, filled, addFlow);
    }

    FillMaskChannels(t.byte(kTempMask + s - 1), sys.tempChannels);
    FillMaskChannels(t.byte(kPressMask + s - 1), sys.pressChannels);

    for (int k = 0; k < kFlowLimitSlots; ++k) {
        const int c = sys.flowChannels[k];
        // An empty position, or a channel the meter does not have, has no limits: the bytes
        // its offsets would name belong to other settings.
        if (c < 1 || c > kFlowChannels) continue;
        const float setting = t.f32(kGmaxSetting + 4 * (c - 1));
        sys.gmin[k] = float(double(setting) * 0.0005 * t.byte(kLowerFactor + c - 1));
        sys.gmax[k] = float(double(setting) * 0.01 * t.byte(kUpperFactor + c - 1));
        sys.du[k] = t.u16(kNominalDiameter + 2 * (c - 1));
    }
    sys.dTmin = t.f32(kDTmin + 4 * (s - 1));
}

void DecodeOrlaSystem(const StatImage& image, const TimerReader& t, int s, SystemInfo& sys) {
    using namespace orla_timer;
    const std::size_t block = kSystemBlocks + kSystemBlockSize * (s - 1);
    sys.active = true;
    sys.type = t.byte(block + kBlockType);

    const OrlaChannelCounts counts = OrlaTypeChannels(sys.type);
    for (int k = 0; k < counts.flow; ++k)
        sys.flowChannels[k] = std::uint8_t(t.byte(block + kBlockFlow + k) + 1);
    for (int k = 0; k < counts.tempPress; ++k) {
        sys.tempChannels[k] = std::uint8_t(t.byte(block + kBlockTemp + k) + 1);
        sys.pressChannels[k] = std::uint8_t(t.byte(block + kBlockPress + k) + 1);
    }

    for (int k = 0; k < kFlowLimitSlots; ++k) {
        const int c = sys.flowChannels[k];
        // An empty position, or a channel the meter does not have, has no limits.
        if (c < 1 || c > kFlowChannels) continue;
        const float setting = t.f32(kFlowSetting + 4 * (c - 1));
        sys.gmin[k] = float(double(setting) * t.byte(kLowerFactor + c - 1) * 0.0005);
        sys.gmax[k] = float(double(setting) * t.byte(kUpperFactor + c - 1) * 0.01);
        sys.du[k] = Du_Orla(image, c);
    }
    sys.dTmin = t.byte(block + kBlockDTmin);
}

// Where a model keeps its identity and how many systems it may have.
struct InfoPlaces {
    std::size_t serialNumber;
    std::size_t versionText;
    int systemLimit;
};

// Both models: identity, then each of the counted systems by the model's own decoder. A count
// outside the model's range means the meter has no systems.
template <class DecodeSystem>
DevInfo ReadDevInfo(const StatImage& image, const InfoPlaces& places, DecodeSystem decode) {
    const TimerReader t(image);
    DevInfo info;
    info.serialNumber = t.u32(places.serialNumber);
    info.versionText = t.text(places.versionText);
    const int count = t.byte(brena_timer::kSystemCount);  // the same first byte on both models
    if (count < 1 || count > places.systemLimit) return info;
    for (int s = 1; s <= count; ++s) decode(t, s, info.systems[s - 1]);
    return info;
}

}  // namespace

const SystemInfo& DevInfo::system(int number) const {
    static const SystemInfo kNone;
    if (number < 1 || number > kMaxSystems) return kNone;
    return systems[number - 1];
}

OrlaChannelCounts OrlaTypeChannels(std::uint8_t type) {
    if (type >= std::size(kOrlaTypes)) return {};
    return kOrlaTypes[type];
}

int Du_Orla(const StatImage& image, int channel) { return Du_Orla(image.timer.data(), channel); }

int Du_Orla(const std::uint8_t* timer, int channel) {
    using namespace orla_timer;
    const TimerReader t(timer);
    if (channel == 1 || channel == 2) {
        const std::uint8_t code = t.byte(kDiameterCode + channel - 1);
        return code < std::size(kOrlaDiameters) ? kOrlaDiameters[code] : 0;
    }
    if (channel == 3 || channel == 4) return t.u16(kDiameterMm + 2 * (channel - 3));
    return 0;
}

DevInfo GetDevInfo(const StatImage& image, bool oldBrena) {
    switch (image.model) {
        case Model::Brena:
            return ReadDevInfo(
                image,
                {brena_timer::kSerialNumber, brena_timer::kVersionText, brena_timer::kSystemLimit},
                [&](const TimerReader& t, int s, SystemInfo& sys) {
                    DecodeBrenaSystem(t, s, oldBrena, sys);
                });
        case Model::Orla:
            return ReadDevInfo(
                image,
                {orla_timer::kSerialNumber, orla_timer::kVersionText, orla_timer::kSystemLimit},
                [&](const TimerReader& t, int s, SystemInfo& sys) {
                    DecodeOrlaSystem(image, t, s, sys);
                });
        case Model::None:
            break;
    }
    return {};
}

}  // namespace quorlex
