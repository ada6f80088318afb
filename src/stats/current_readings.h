// The current readings of a meter, decoded from a timer region into the cells of the
// current-readings grid: row 0 the system numbers, column 0 the labels, a column per system.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "stats/model.h"

namespace quorlex {

inline constexpr int kCurrentRows = 25;
inline constexpr int kCurrentColumns = 7;

struct CurrentReadings {
    std::string caption;  // "Текущие показания - Vesko-Brena № 12345"
    std::array<std::array<std::string, kCurrentColumns>, kCurrentRows> cells;
};

// typeNames: display names of the model's system types by code; a code without a name shows
// its number.
CurrentReadings DecodeCurrentReadings(const std::uint8_t* timer, Model model,
                                      const std::vector<std::string>& typeNames);

// "%d:%.2d:%.2d" of a counter in seconds: 3725 gives 1:02:05.
std::string FormatCounter(std::uint32_t seconds);

}  // namespace quorlex
