// The cells of the program's string grids as text, toolkit-free, so that a window and
// quorlex-cli show the same thing: row 0 is the heading row, the rows below it the data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorlex {

struct TextGrid {
    std::string caption;                          // the window's caption
    std::vector<std::vector<std::string>> cells;  // cells[row][column], row 0 the headings
};

// A grid of rows × columns filled with one text.
std::vector<std::vector<std::string>> FilledCells(int rows, int columns, const std::string& text);

// The display name of a system type by its code; a code without a name shows its number.
std::string TypeName(const std::vector<std::string>& names, std::uint8_t code);

// "%d:%.2d:%.2d" of a counter in seconds, hours not limited to 24: 3725 gives 1:02:05.
std::string FormatCounter(std::uint32_t seconds);

}  // namespace quorlex
