// Decoded records as CSV for the spreadsheets of a Russian locale (Excel, LibreOffice Calc):
// - UTF-8 with a byte-order mark: without it Excel reads the file as Windows-1251;
// - ";" between cells: the locale's list separator, since "," is its decimal separator;
// - a decimal comma: with a point, 12.05 would be read as the 12th of May and 0.5 as text.
// Lines end in CR LF. Dates are "dd.MM.yyyy" and "dd.MM.yyyy HH:00", which those locales
// read as dates. The twelve characters of the flags text get a column each (0 or 1): as one
// cell of digits a spreadsheet would read them as a number and lose the leading zeros.
#pragma once

#include <ostream>
#include <string>

#include "stats/record_export.h"

namespace quorlex {

// A heading line, then one line per record: "Период" (the period the record closes),
// "Дата записи" (its record stamp), then the totals and increments of the positions the
// system uses, its temperatures and pressures, the time counters and the flags. The first
// record of an area has empty increment cells.
void WriteRecordsCsv(const RecordsExport& records, std::ostream& out);

// A number with a decimal comma, as short as reads back to the same value, never in
// exponent form; an empty cell for a damaged (non-finite) value.
std::string CsvNumber(double value);

}  // namespace quorlex
