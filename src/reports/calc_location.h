// Where the spreadsheet engine (LibreOffice Calc) and its UNO bridge are installed, and
// whether they are there: the program's "spreadsheet available" at start-up.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quorlex {

struct CalcLocation {
    // The engine's program folder: soffice, the bridge libraries and the type libraries.
    std::filesystem::path program;

    std::filesystem::path soffice() const { return program / "soffice"; }
    // The bootstrap file of the UNO runtime that a client reads before it connects.
    std::filesystem::path fundamentalrc() const { return program / "fundamentalrc"; }
};

// QUORLEX_OFFICE_PROGRAM when set, else the folder Debian's packages install.
CalcLocation DefaultCalcLocation();

// What the user is told when a report is asked for without the engine.
inline constexpr const char* kNoSpreadsheetText =
    "Создание отчета невозможно (не найден Microsoft Excel)";

// What of the engine or its bridge is missing, as a log line; nothing when all is there.
std::optional<std::string> MissingCalcPart(const CalcLocation& location);

}  // namespace quorlex
