/*
 * Maps cell names and row/column pairs onto a flat, row-major vector of 6400 CellValues. Every
 * access goes through IndexOf, which throws std::out_of_range for any position outside 1 to 80.
 * Access by name first splits the name into a position with ParseCellName.
 */
#include "reports/value_block.h"

#include <stdexcept>

namespace quorlex {

namespace {

struct CellPosition {
    int row;
    int column;
};

// Leading capital letters give the column and the remaining digits give the row. "BV38" gives 2
// letters, row 38 and column 2*26+22 = 74. Lower-case letters end the letter run and then fail as
// non-digits.
CellPosition ParseCellName(std::string_view cell) {
    std::size_t letters = 0;
    while (letters < cell.size() && cell[letters] >= 'A' && cell[letters] <= 'Z') ++letters;
    int row = 0;
    for (std::size_t i = letters; i < cell.size(); ++i) {
        if (cell[i] < '0' || cell[i] > '9')
            throw std::out_of_range("cell name " + std::string(cell));
        row = row * 10 + (cell[i] - '0');
    }
    // Rejects names with no letters, with more than two letters, or with no digits. "A0" passes
    // here with row 0, and IndexOf then rejects it.
    if (letters == 0 || letters > 2 || letters == cell.size())
        throw std::out_of_range("cell name " + std::string(cell));
    return {row, Column(cell.substr(0, letters))};
}

}  // namespace

std::string CellName(int row, int column) {
    std::string letters;
    // The c-1 steps make column 26 come out as "Z". Column 80: (79)%26 = 1 gives 'B', then c = 3
    // gives 'C', so the result is "CB".
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

std::size_t ValueBlock::IndexOf(int row, int column) const {
    if (row < 1 || row > kRows || column < 1 || column > kColumns)
        throw std::out_of_range("cell " + CellName(row, column) + " outside the value block");
    // Row-major: row 2, column 3 is 1*80+2 = 82.
    return std::size_t(row - 1) * kColumns + std::size_t(column - 1);
}

void ValueBlock::Set(int row, int column, CellValue value) {
    cells_[IndexOf(row, column)] = std::move(value);
}

void ValueBlock::Set(std::string_view cell, CellValue value) {
    const CellPosition at = ParseCellName(cell);
    Set(at.row, at.column, std::move(value));
}

const CellValue& ValueBlock::At(int row, int column) const { return cells_[IndexOf(row, column)]; }

const CellValue& ValueBlock::At(std::string_view cell) const {
    const CellPosition at = ParseCellName(cell);
    return At(at.row, at.column);
}

}  // namespace quorlex
