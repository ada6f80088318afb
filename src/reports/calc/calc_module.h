// The engine as a module that a program loads only when it makes a report (quorlex-cli), so
// that its other commands start without the engine's libraries. The module's one entry point
// gives the starter of CalcStarter.
#pragma once

#include "reports/calc/calc_spreadsheet.h"

namespace quorlex {

// The module's file name, and the name and type of its entry point.
inline constexpr const char* kCalcModuleFile = "quorlex-calc.so";
inline constexpr const char* kCalcModuleEntry = "QuorlexCalcStarter";
using CalcModuleEntry = void (*)(const CalcOptions& options, SpreadsheetStarter& starter);

}  // namespace quorlex
