// "Статистические данные": the raw records of one archive area, slot by slot as the meter
// stored them (not in time order), valid or not, with their stamps, totals, measured values,
// time counters, error fields and checksums. One field index picks the per-channel and the
// per-system fields of every record alike; systems are not mapped to their channels here.
#pragma once

#include "stats/stat_image.h"
#include "stats/text_grid.h"

namespace quorlex {

// Field indexes the view offers: 1 to 6 on a Vesko-Brena, 1 to 4 on a Vesko-Orla.
int StatTableIndexCount(Model model);

// The heading row, then one row per slot of the area in slot order, for a field index of
// 1 to StatTableIndexCount(image.model). An image without a model is shown as a Vesko-Brena.
TextGrid StatTable(const StatImage& image, Area area, int index);

}  // namespace quorlex
