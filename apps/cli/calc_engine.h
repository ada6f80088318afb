// The spreadsheet engine of `report`, loaded from its module (beside the program, or in the
// installed tree's lib/quorlex) only when a report is made: the other commands start without
// the engine's libraries.
#pragma once

#include <iosfwd>
#include <optional>

#include "reports/calc/calc_spreadsheet.h"

namespace quorlex::cli {

// The engine's starter; nothing, with the reason on err, when its module cannot be loaded.
std::optional<SpreadsheetStarter> LoadCalcStarter(const CalcOptions& options, std::ostream& err);

}  // namespace quorlex::cli
