// The positions of a system that carry a channel: what a chart draws and a table of records
// shows, leaving out the positions that always decode to zero.
#pragma once

#include <vector>

#include "stats/dev_info.h"

namespace quorlex {

// Positions counted from 0, in position order.
struct UsedPositions {
    std::vector<int> heat;  // a Vesko-Orla counts heat for the whole system, at position 0
    std::vector<int> flow;  // mass and volume
    std::vector<int> temp;
    std::vector<int> press;
    bool operatingTime = true;  // "Tраб.": a Vesko-Orla record has no such counter
};

// The positions that record decoding fills for the system; none for an inactive system.
UsedPositions PositionsOf(const DevInfo& info, Model model, int system);

}  // namespace quorlex
