// The hourly report: one day of one system, hour i in row 14 + i.
#include <cstdio>

#include "reports/report_parts.h"

namespace quorlex {

namespace {

constexpr DashTexts kHourlyDashes{"---", "---    ", "---    ", "---"};
constexpr int kFirstRow = 15;  // the hour that begins at 00:00

// Where the meter's clock (hour, day, month, year, BCD) lies in the timer region.
std::size_t ClockStampAt(Model model) { return model == Model::Orla ? 512 : 1156; }

std::string TwoDigits(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2d", number);
    return text;
}

std::string HourText(int hour) { return TwoDigits(hour) + ":00"; }

}  // namespace

ValueBlock BuildHourlyBlock(const ReportJob& job, const AppSettings& settings,
                            const ProgressStep& step) {
    const StatImage& image = job.image();
    const RecordIndex& index = job.recordIndex();
    ValueBlock block;
    WriteHeader(block, job, settings, image.model == Model::Orla ? "Vesko-Orla" : "Vesko-Brena ");

    // An hour counts when its record is there and its checksum holds.
    std::array<bool, kReportHours> valid{};
    int first = kReportHours, last = 0, missing = kReportHours;
    for (int h = 0; h < kReportHours; ++h) {
        const auto& slot = job.hourSlots[h];
        valid[h] = slot && *slot < int(index.size()) && ValidCS(image, index[*slot].offset);
        if (!valid[h]) continue;
        first = std::min(first, h);
        last = std::max(last, h + 1);
        --missing;
    }
    block.Set("A8", job.dayLine);
    block.Set("B8", HourText(first));
    block.Set("B9", HourText(last));
    block.Set("A11", std::int64_t(missing));

    const PackedStamp clock = PackStamp(image.timer.data() + ClockStampAt(image.model));
    const std::string day = job.dayLine.substr(0, 2);
    for (int h = 0; h < kReportHours; ++h) {
        if (step) step();
        const int row = kFirstRow + h;
        // Hours before the meter's clock are past: the template marks them as such.
        std::uint8_t stamp[4];
        UnpackStamp(job.dayKey, stamp);
        stamp[0] = ByteToBcd(h);
        if (PackStamp(stamp) < clock) block.Set(row, Column("B"), std::int64_t(1));
        if (!valid[h]) continue;

        const DecodedValues v = ReportRecord(job, *job.hourSlots[h]);
        block.Set(row, Column("A"), std::int64_t(1));
        block.Set(row, Column("AT"), day);
        block.Set(row, Column("AU"), TwoDigits(h + 1));
        WriteRecordCells(block, row, v, kHourlyDashes);
        block.Set(row, Column("AQ"), v.flagsText);
    }
    return block;
}

}  // namespace quorlex
