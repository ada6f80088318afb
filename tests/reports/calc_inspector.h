// Reads a stored workbook back through a Calc instance of its own: which sheets are shown and
// protected, whether the structure is locked, and the cells of a sheet.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "reports/value_block.h"

namespace quorlex::testing {

struct SheetFacts {
    std::string name;
    bool visible = false;
    bool protectedSheet = false;
};

struct WorkbookFacts {
    std::vector<SheetFacts> sheets;
    bool structureProtected = false;
};

class CalcInspector {
public:
    CalcInspector();
    ~CalcInspector();

    WorkbookFacts Facts(const std::filesystem::path& workbook);
    // The cells A1:CB80 of a sheet (1 is the first), as the engine holds them: numbers as
    // doubles, texts, and empty cells.
    ValueBlock Cells(const std::filesystem::path& workbook, int sheet);
    // Copies a workbook without its last sheet.
    void DropLastSheet(const std::filesystem::path& from, const std::filesystem::path& to);

private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
};

}  // namespace quorlex::testing
