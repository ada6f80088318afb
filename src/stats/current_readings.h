// The current readings of a meter, decoded from a timer region into the cells of the
// current-readings grid: row 0 the system numbers, column 0 the labels, a column per system.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stats/model.h"
#include "stats/text_grid.h"

namespace quorlex {

inline constexpr int kCurrentRows = 25;
inline constexpr int kCurrentColumns = 7;

// Caption "Текущие показания - Vesko-Brena № 12345"; 25 rows of 7 cells.
using CurrentReadings = TextGrid;

// typeNames: display names of the model's system types by code; a code without a name shows
// its number.
CurrentReadings DecodeCurrentReadings(const std::uint8_t* timer, Model model,
                                      const std::vector<std::string>& typeNames);

}  // namespace quorlex
