#include "stats/used_positions.h"

#include <algorithm>

#include "stats/record_layout.h"
#include "stats/timer_layout.h"

namespace quorlex {

namespace {

// A Vesko-Brena channel mask has eight bits: channels beyond those of the record are
// programmed values of the meter, which decoding reads as well.
constexpr int kBrenaMaskChannels = 8;
// A Vesko-Orla record keeps three temperatures and three pressures per system.
constexpr int kOrlaTempPressSlots = 3;

bool InRange(int channel, int last) { return channel >= 1 && channel <= last; }

}  // namespace

UsedPositions PositionsOf(const DevInfo& info, Model model, int system) {
    UsedPositions used;
    used.operatingTime = model != Model::Orla;
    const SystemInfo& sys = info.system(system);
    if (model == Model::None || !sys.active) return used;

    if (model == Model::Orla) {
        used.heat = {0};
        const OrlaChannelCounts counts = OrlaTypeChannels(sys.type);
        for (int k = 0; k < std::min(counts.flow, kChannelSlots); ++k)
            if (InRange(sys.flowChannels[k], orla_record::kChannels)) used.flow.push_back(k);
        for (int k = 0; k < std::min(counts.tempPress, kOrlaTempPressSlots); ++k) {
            used.temp.push_back(k);
            used.press.push_back(k);
        }
        return used;
    }

    for (int k = 0; k < kChannelSlots; ++k) {
        if (InRange(sys.flowChannels[k], brena_timer::kFlowChannels)) {
            used.heat.push_back(k);
            used.flow.push_back(k);
        }
        if (InRange(sys.tempChannels[k], kBrenaMaskChannels)) used.temp.push_back(k);
        if (InRange(sys.pressChannels[k], kBrenaMaskChannels)) used.press.push_back(k);
    }
    return used;
}

}  // namespace quorlex
