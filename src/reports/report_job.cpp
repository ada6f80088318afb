#include "reports/report_job.h"

#include <algorithm>
#include <chrono>

#include "stats/record_layout.h"

namespace quorlex {

namespace {

std::size_t SortStampAt(Model model) {
    return model == Model::Orla ? orla_record::kSortStamp : brena_record::kSortStamp;
}

// The hour of a sort stamp, 0..23; none for a byte that is no BCD hour of the day.
std::optional<int> HourOf(std::uint8_t bcd) {
    if ((bcd >> 4) > 9 || (bcd & 0x0F) > 9 || BcdToByte(bcd) > 23) return std::nullopt;
    return BcdToByte(bcd);
}

// The first record of each hour of the day in index order; later ones of the same hour (a
// clock change) are left out.
void FillHourSlots(const StatWindowModel& window, bool hideFirst, ReportJob& job) {
    const StatImage& image = window.image();
    const RecordIndex& index = window.recordIndex();
    const AreaSlots& area = LayoutOf(image.model).area(Area::Hourly);
    for (int pos = area.first; pos < area.first + area.count && pos < int(index.size()); ++pos) {
        const std::uint32_t offset = index[pos].offset;
        if (offset > kFlashSize - std::size_t(LayoutOf(image.model).recordSize)) continue;
        std::uint8_t stamp[4];
        std::copy_n(image.flash.data() + offset + SortStampAt(image.model), 4, stamp);
        const std::optional<int> hour = HourOf(stamp[0]);
        stamp[0] = 0;
        if (!ValidStampDate(stamp[1], stamp[2], stamp[3]) || PackStamp(stamp) != job.dayKey)
            continue;
        if (!hour || job.hourSlots[*hour] || (hideFirst && pos == 0)) continue;
        job.hourSlots[*hour] = pos;
    }
}

}  // namespace

std::optional<ReportJob> PrepareReport(const StatWindowModel& window, bool hideFirst) {
    const std::vector<int> lines = window.selectedLines();
    if (lines.empty()) return std::nullopt;

    ReportJob job;
    job.window = &window;
    job.type = window.dataType();
    job.system = window.currentSystem();
    job.areaBase = LayoutOf(window.model()).area(AreaOf(job.type)).first;

    if (job.type == DataType::Hourly) {
        job.dayLine = window.lines()[lines.front()];
        job.dayKey = window.LineKey(lines.front());
        FillHourSlots(window, hideFirst, job);
        return job;
    }

    job.begin = window.begDate();
    job.end = std::max(window.endDate(), job.begin);
    if (job.type == DataType::Daily) {
        const Date longest{std::chrono::sys_days{job.begin} + std::chrono::days{kLongestReport}};
        job.end = std::min(job.end, longest);
    }
    job.entryDates = window.entryDates();
    return job;
}

}  // namespace quorlex
