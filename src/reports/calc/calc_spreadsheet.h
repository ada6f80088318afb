// The Spreadsheet interface on LibreOffice Calc, driven over UNO from this process.
#pragma once

#include "reports/calc_location.h"
#include "reports/spreadsheet.h"

namespace quorlex {

struct CalcOptions {
    CalcLocation location;
    // Without a window (no display, or a document that is only stored): the instance runs
    // headless and "shown" changes nothing.
    bool headless = false;
};

// Starts a new private Calc instance per call and connects to it.
SpreadsheetStarter CalcStarter(CalcOptions options);

// Headless when the process has no display to show a window on.
bool NoDisplay();

}  // namespace quorlex
