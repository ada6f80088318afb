/*
 * Walks the sorted slots of each archive area in slot order and classifies each record by its
 * stamp date and checksum. It adds a line for each damaged record. ScanDump frames each area with
 * a title and three count lines. One Period shared by all three areas keeps the earliest and
 * latest date key, and those are written as the period's start and end.
 */
#include "stats/scan_report.h"

#include <algorithm>
#include <cstdio>

#include "conversions/conversions.h"
#include "stats/record.h"

namespace quorlex {

namespace {

// Each scanned slot adds to exactly one count, so the three add up to the area's sorted slot
// count.
struct AreaCounts {
    int valid = 0;
    int damaged = 0;
    int empty = 0;
};

struct Period {
    PackedStamp first = kInvalidKey;  // stays above every plausible stamp until one is seen
    PackedStamp last = 0;
    bool found = false;
};

AreaCounts ScanArea(const StatImage& image, const AreaSlots& area, Period& period,
                    std::vector<std::string>& out) {
    const ModelLayout& layout = LayoutOf(image.model);
    AreaCounts counts;
    for (int n = 0; n < area.sorted; ++n) {
        const std::size_t offset = layout.offset(area.first + n);
        const std::uint8_t* stamp = image.flash.data() + offset;
        // A slot whose date does not check out counts as empty without its checksum being read,
        // hence "D- CS?".
        if (!ValidStampDate(stamp[1], stamp[2], stamp[3])) {
            ++counts.empty;
            continue;
        }
        // A damaged record still tells the period: only its date was judged.
        const PackedStamp key = PackStamp(stamp) & 0xFFFFFF00u;
        period.first = std::min(period.first, key);
        period.last = std::max(period.last, key);
        period.found = true;
        if (ValidCS(image, offset)) {
            ++counts.valid;
        } else {
            ++counts.damaged;
            // Record numbers count from 1 within the area: slot n = 0 is "#1".
            out.push_back("Неверная контрольная сумма: запись #" + std::to_string(n + 1));
        }
    }
    return counts;
}

// Written from the stamp's digits, so that a day beyond its month (31.02) is shown as found.
std::string PeriodDate(PackedStamp key) {
    char text[16];
    // The year is 2000 plus the stamp's two BCD digits: a year byte of 0x24 gives 2024.
    std::snprintf(text, sizeof text, "%02u.%02u.%04u", unsigned(BcdToByte(StampDay(key))),
                  unsigned(BcdToByte(StampMonth(key))), 2000u + BcdToByte(StampYear(key)));
    return text;
}

}  // namespace

std::vector<std::string> ScanDump(const StatImage& image) {
    static constexpr const char* kTitles[kAreaCount] = {
        "--- Часовые записи ---", "--- Суточные записи ---", "--- Месячные записи ---"};
    const ModelLayout& layout = LayoutOf(image.model);
    std::vector<std::string> out;
    Period period;
    for (int a = 0; a < kAreaCount; ++a) {
        // Every area after the first is set off by a blank line before its title and after its
        // counts.
        if (a > 0) out.emplace_back();
        out.push_back(kTitles[a]);
        out.emplace_back();
        const AreaCounts counts = ScanArea(image, layout.areas[a], period, out);
        out.emplace_back();
        out.push_back("Правильных записей (D+ CS+):" + std::to_string(counts.valid));
        out.push_back("Неверных записей   (D+ CS-):" + std::to_string(counts.damaged));
        out.push_back("Пустых записей     (D- CS?):" + std::to_string(counts.empty));
        if (a > 0) out.emplace_back();
    }
    // With no dated record in any area, both period lines end after their labels.
    out.push_back("Начало периода: " + (period.found ? PeriodDate(period.first) : ""));
    out.push_back("Конец периода:  " + (period.found ? PeriodDate(period.last) : ""));
    return out;
}

}  // namespace quorlex
