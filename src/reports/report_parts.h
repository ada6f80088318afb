// Pieces the three report layouts share; used by report_*.cpp only.
#pragma once

#include <string_view>

#include "reports/report_blocks.h"
#include "stats/record.h"

namespace quorlex {

// A measured value whose magnitude is at most this (a single-precision constant) shows as a
// dash text instead of a number.
inline constexpr double kNearZero = double(0.000999f);

// What a near-zero value shows in each kind of cell; the texts differ in trailing blanks.
struct DashTexts {
    std::string_view heatIncrement;
    std::string_view flowIncrement;  // mass and volume increments and their balances
    std::string_view temperature;
    std::string_view pressure;
};

// A measured value, or the dash text when it is near zero. A damaged (non-finite) value
// shows the dash text too: it is no figure to hand to a customer.
CellValue Measured(double value, std::string_view dash);
// A value without a dash rule (a total, a time counter): the number, or "---" when damaged.
CellValue Number(double value);

// The cells of row 1 to 11 that every report has: meter, system, designations, flow limits.
void WriteHeader(ValueBlock& block, const ReportJob& job, const AppSettings& settings,
                 std::string_view modelText);

// The record at an index position decoded for the report's system. The area's first record
// has no record before it to count from: its increments are unknown (they show as dashes and
// stay out of the template's sums), not its totals taken for one hour's, day's or month's use.
DecodedValues ReportRecord(const ReportJob& job, int position);

// The values of a decoded record in its row: totals, increments, temperatures, pressures,
// time counters and the mass and volume balances.
void WriteRecordCells(ValueBlock& block, int row, const DecodedValues& values,
                      const DashTexts& dashes);

// Rows 8 to 12 of the daily and monthly reports: the meter's clock and current totals.
void WriteSummary(ValueBlock& block, const ReportJob& job);

ValueBlock BuildHourlyBlock(const ReportJob& job, const AppSettings& settings,
                            const ProgressStep& step);
// Daily and monthly reports share their period walk; the layout decides rows and labels.
ValueBlock BuildPeriodBlock(const ReportJob& job, const AppSettings& settings,
                            const ProgressStep& step);

}  // namespace quorlex
