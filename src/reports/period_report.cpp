// The daily and the monthly report: one row per day or month of the period, rows 15 to 45,
// and the summary of the meter's current totals.
#include <chrono>
#include <cstdio>

#include "reports/report_parts.h"

namespace quorlex {

namespace {

using namespace std::chrono;

constexpr DashTexts kPeriodDashes{"---       ", "---       ", "---     ", "---"};
constexpr int kFirstRow = 15;  // the period's first day or month

// The running dates start beyond every record (day 66666 of the date scale that begins on
// 30 December 1899) and at that scale's day 0.
constexpr sys_days kDateScaleOrigin = sys_days{1899y / December / 30};
constexpr Date kEarliestStart{kDateScaleOrigin + days{66666}};
constexpr Date kLatestStart{kDateScaleOrigin};

std::string Pair(unsigned first, int second) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2d.%.2d", int(first), second);
    return text;
}

std::string TwoDigits(unsigned number) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2d", int(number));
    return text;
}

// The same day of the next month, cut to the last day of a shorter month.
Date NextMonth(Date date) {
    const year_month next = date.year() / date.month() + months{1};
    const day lastDay = year_month_day_last{next.year(), month_day_last{next.month()}}.day();
    return Date{next / std::min(date.day(), lastDay)};
}

// How the daily and the monthly layout differ.
struct PeriodLayout {
    bool monthly;

    // The label of the row (columns A and AR) and its hours (AS).
    std::string Label(Date d) const {
        return monthly ? Pair(unsigned(d.month()), int(d.year()))
                       : Pair(unsigned(d.day()), int(unsigned(d.month())));
    }
    CellValue Hours(Date d) const {
        if (!monthly) return std::int64_t(24);
        const day lastDay = year_month_day_last{d.year(), month_day_last{d.month()}}.day();
        return double(unsigned(lastDay) * 24);
    }
    bool Matches(Date entry, Date d) const {
        return monthly ? entry.year() == d.year() && entry.month() == d.month() : entry == d;
    }
    Date Next(Date d) const { return monthly ? NextMonth(d) : Date{sys_days{d} + days{1}}; }
};

}  // namespace

ValueBlock BuildPeriodBlock(const ReportJob& job, const AppSettings& settings,
                            const ProgressStep& step) {
    const PeriodLayout layout{job.type == DataType::Monthly};
    const StatImage& image = job.image();
    const RecordIndex& index = job.recordIndex();
    ValueBlock block;
    WriteHeader(block, job, settings, ModelName(image.model));
    if (layout.monthly) block.Set("A13", std::string("Среднемесячные"));
    block.Set("A8", FormatShortDate(job.begin));
    block.Set("B8", FormatShortDate(job.end));

    Date earliest = kEarliestStart, latest = kLatestStart;
    const std::size_t firstEntry = settings.hideFirst > 0 ? 1 : 0;
    // The end day counts whole: its row is the last one.
    Date d = job.begin;
    for (int m = 1; m <= kLongestReport && d <= job.end; ++m, d = layout.Next(d)) {
        const int row = kFirstRow + m - 1;
        block.Set(row, Column("AR"), layout.Label(d));
        block.Set(row, Column("AS"), layout.Hours(d));
        if (!layout.monthly) {
            block.Set(row, Column("AT"), TwoDigits(unsigned(d.month())));
            block.Set(row, Column("AU"), TwoDigits(unsigned(d.day())));
        }
        for (std::size_t k = firstEntry; k < job.entryDates.size(); ++k) {
            const std::optional<Date>& entry = job.entryDates[k];
            if (!entry || !layout.Matches(*entry, d)) continue;
            if (step) step();
            const int position = job.areaBase + int(k);
            if (position >= int(index.size()) || !ValidCS(image, index[position].offset)) continue;
            // Several records of one day or month write the same row: the last one stands.
            earliest = std::min(earliest, *entry);
            latest = std::max(latest, *entry);
            block.Set(row, Column("A"), layout.Label(d));
            block.Set(row, Column("AS"), layout.Hours(d));
            WriteRecordCells(block, row, ReportRecord(job, position), kPeriodDashes);
            if (layout.monthly) block.Set(row, Column("BZ"), std::int64_t(m));
        }
    }
    latest = std::min(latest, job.end);
    block.Set("C8", FormatShortDate(Date{sys_days{earliest} - days{1}}));
    block.Set("D8", FormatShortDate(latest));
    WriteSummary(block, job);
    return block;
}

}  // namespace quorlex
