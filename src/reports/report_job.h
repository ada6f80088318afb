// What a report reads, gathered from the statistics window when the user starts it: the data
// type, the system, the area, and the selected day (hourly) or the period (daily, monthly).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "stats/stat_window_model.h"

namespace quorlex {

inline constexpr int kReportHours = 24;
inline constexpr int kLongestReport = 31;  // days of a daily, months of a monthly report

struct ReportJob {
    // The window whose image, device information and record index the report reads; it
    // outlives the report.
    const StatWindowModel* window = nullptr;
    DataType type = DataType::Daily;
    int system = 1;
    int areaBase = 0;  // first index position of the report's archive area

    // Hourly: the selected list line, its key, and the index position of the record of each
    // hour (element i for the hour that begins at i o'clock).
    std::string dayLine;
    PackedStamp dayKey = 0;
    std::array<std::optional<int>, kReportHours> hourSlots{};

    // Daily and monthly: the period in whole days (the end day counts whole) and the dates
    // of the area's index entries (the window's entryDates).
    Date begin;
    Date end;
    std::vector<std::optional<Date>> entryDates;

    const StatImage& image() const { return window->image(); }
    const DevInfo& devInfo() const { return window->devInfo(); }
    const RecordIndex& recordIndex() const { return window->recordIndex(); }
};

// The report the window's state asks for; nothing when no list line is selected (an hourly
// report needs its day, a daily or monthly one at least one line). hideFirst keeps the first
// record slot of the hourly area out of the hour table.
std::optional<ReportJob> PrepareReport(const StatWindowModel& window, bool hideFirst);

}  // namespace quorlex
