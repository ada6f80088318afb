// The statistics window's selection period by period: the 24 hours of the selected day, or
// the days or months from the start to the end picker, each with the record that covers it
// when there is one. A chart draws a gap where there is none; an export writes the records.
#pragma once

#include <optional>
#include <vector>

#include "stats/stat_window_model.h"

namespace quorlex {

struct PeriodSlot {
    // The period's start as a key: the day's key with the hour in its low byte (hourly), the
    // day (daily), the first of the month (monthly).
    PackedStamp key = 0;
    // Index position of the period's record: the first record of the hour, the last of the
    // day or month in time order, as the reports take them.
    std::optional<int> position;
};

struct SelectedPeriod {
    DataType type = DataType::Daily;
    int system = 1;
    int areaBase = 0;               // first index position of the data type's area
    std::vector<PeriodSlot> parts;  // the hours, days or months of the period
};

// No parts without a selected list line (as no report is made then). Under "HideFirst" the
// area's first record is left out, as the reports leave it out. A daily or monthly period
// keeps to the years a record can carry (2000 to 2099).
SelectedPeriod SelectPeriod(const StatWindowModel& window);

}  // namespace quorlex
