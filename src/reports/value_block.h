// The value block of a report: the 80 × 80 cells A1:CB80 of the template's data sheet, filled
// in memory and handed to the spreadsheet in one call. Cells the report does not set stay
// empty and empty the data sheet's cell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorlex {

// Texts are UTF-8; counts and numbers of the meter's configuration are integers; measured
// values are doubles.
using CellValue = std::variant<std::monostate, std::string, std::int64_t, double>;

// Column number of a column's letters: A is 1, Z 26, AA 27, CB 80.
constexpr int Column(std::string_view letters) {
    int column = 0;
    for (const char letter : letters) column = column * 26 + (letter - 'A' + 1);
    return column;
}

// "A1", "BV38": the cell's name in the spreadsheet's notation.
std::string CellName(int row, int column);

class ValueBlock {
public:
    static constexpr int kRows = 80;
    static constexpr int kColumns = 80;

    ValueBlock() : cells_(kRows * kColumns) {}

    // Rows and columns count from 1. A cell outside the block is a fault of the report's code
    // and throws std::out_of_range.
    void Set(int row, int column, CellValue value);
    void Set(std::string_view cell, CellValue value);
    const CellValue& At(int row, int column) const;
    const CellValue& At(std::string_view cell) const;

private:
    std::size_t IndexOf(int row, int column) const;

    std::vector<CellValue> cells_;
};

}  // namespace quorlex
