// Printing a grid of a view: its rows one per line, cells tab-separated, as the window shows them.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "stats/model.h"
#include "stats/text_grid.h"

namespace quorlex::cli {

// The caption's line first when asked for, then every row, the heading row included.
void PrintGrid(const TextGrid& grid, bool withCaption, std::ostream& out);

// The display names of the model's system types from the program's settings file, as the
// windows show them.
std::vector<std::string> SettingsTypeNames(Model model);

}  // namespace quorlex::cli
