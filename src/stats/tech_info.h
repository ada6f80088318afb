// "Техническая информация": the configuration a meter had when its image was read, decoded
// straight from a copy of the timer region: per system its type, channels, dTmin, flow
// limits, Fmax or Kv and nominal diameters, and the heat-scheme picture of its type.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stats/dev_info.h"
#include "stats/model.h"
#include "stats/text_grid.h"

namespace quorlex {

inline constexpr int kTechRows = 30;
inline constexpr int kTechColumns = 7;

// Heat-scheme pictures are numbered 0 to 13, 19 and 100; 100 is the blank one of a type
// without a scheme.
inline constexpr int kSchemeNumbers[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 19, 100};
inline constexpr int kNoScheme = 100;

struct TechInfo {
    TextGrid grid;  // caption "Техническая информация - прибор № N", 30 rows of 7 cells
    // The picture of each system that is shown (with its label "Система s"), by system.
    std::array<std::optional<int>, kMaxSystems> pictures{};
};

// typeNames: the display names of the model's system types by code.
TechInfo DecodeTechInfo(const std::uint8_t* timer, Model model,
                        const std::vector<std::string>& typeNames);

// The heat-scheme picture of a system type of the model.
int SchemePicture(Model model, std::uint8_t type);

}  // namespace quorlex
