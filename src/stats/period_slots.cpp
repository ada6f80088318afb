#include "stats/period_slots.h"

#include <algorithm>
#include <chrono>

namespace quorlex {

namespace {

using namespace std::chrono;

constexpr int kHoursOfDay = 24;
constexpr PackedStamp kHourMask = 0xFFFFFF00u;
constexpr year kFirstRecordYear{2000}, kLastRecordYear{2099};

// A record that may stand for its period: inside the index, with a good checksum, and not
// the area's first one when "HideFirst" hides it.
bool Usable(const StatWindowModel& window, int areaBase, int position) {
    const RecordIndex& index = window.recordIndex();
    if (position < 0 || std::size_t(position) >= index.size()) return false;
    if (window.settings().hideFirst && position == areaBase) return false;
    return ValidCS(window.image(), index[position].offset);
}

// The hour of a key, 0..23; none for a byte that is no BCD hour of the day.
std::optional<int> HourOf(PackedStamp key) {
    const std::uint8_t bcd = key & 0xFF;
    if ((bcd >> 4) > 9 || (bcd & 0x0F) > 9 || BcdToByte(bcd) >= kHoursOfDay) return std::nullopt;
    return BcdToByte(bcd);
}

void FillHours(const StatWindowModel& window, SelectedPeriod& period) {
    const PackedStamp dayKey = window.LineKey(window.selectedLines().front());
    for (int h = 0; h < kHoursOfDay; ++h) period.parts.push_back({dayKey | ByteToBcd(h), {}});
    const RecordIndex& index = window.recordIndex();
    const AreaSlots& area = LayoutOf(window.model()).area(Area::Hourly);
    for (int pos = area.first; pos < area.first + area.sorted; ++pos) {
        if (!Usable(window, period.areaBase, pos)) continue;
        const PackedStamp key = index[pos].key;
        const std::optional<int> hour = HourOf(key);
        // A clock set back writes an hour twice: its first record stands.
        if ((key & kHourMask) != dayKey || !hour || period.parts[*hour].position) continue;
        period.parts[*hour].position = pos;
    }
}

int MonthsBetween(year_month from, year_month to) { return int((to - from).count()); }

// The slot of each day or month of the period; then each entry of the area takes the slot
// of its date, a later entry the place of an earlier one.
void FillDaysOrMonths(const StatWindowModel& window, SelectedPeriod& period) {
    const bool monthly = period.type == DataType::Monthly;
    const sys_days firstDay =
        std::max(sys_days{window.begDate()}, sys_days{kFirstRecordYear / 1 / 1});
    const sys_days lastDay =
        std::min(sys_days{window.endDate()}, sys_days{kLastRecordYear / 12 / 31});
    if (lastDay < firstDay) return;
    const Date first{firstDay}, last{lastDay};
    const year_month firstMonth = first.year() / first.month();
    const int count = monthly ? MonthsBetween(firstMonth, last.year() / last.month()) + 1
                              : int((lastDay - firstDay).count()) + 1;
    for (int i = 0; i < count; ++i) {
        const Date start = monthly ? Date{(firstMonth + months{i}) / 1} : Date{firstDay + days{i}};
        period.parts.push_back({DateToKey(start), {}});
    }

    const std::vector<std::optional<Date>>& dates = window.entryDates();
    for (std::size_t k = 0; k < dates.size(); ++k) {
        if (!dates[k]) continue;
        const int slot = monthly ? MonthsBetween(firstMonth, dates[k]->year() / dates[k]->month())
                                 : int((sys_days{*dates[k]} - firstDay).count());
        const int position = period.areaBase + int(k);
        if (slot < 0 || slot >= count || !Usable(window, period.areaBase, position)) continue;
        period.parts[slot].position = position;
    }
}

}  // namespace

SelectedPeriod SelectPeriod(const StatWindowModel& window) {
    SelectedPeriod period;
    period.type = window.dataType();
    period.system = window.currentSystem();
    period.areaBase = LayoutOf(window.model()).area(AreaOf(period.type)).first;
    if (!window.hasData() || window.selectedLines().empty()) return period;
    if (period.type == DataType::Hourly)
        FillHours(window, period);
    else
        FillDaysOrMonths(window, period);
    return period;
}

}  // namespace quorlex
