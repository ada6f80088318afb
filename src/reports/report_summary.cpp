// Rows 8 to 12 of the daily and monthly reports: the meter's clock when it was read and its
// current totals, from the timer region.
#include <cstdio>

#include "reports/report_parts.h"
#include "reports/timer_values.h"

namespace quorlex {

namespace {

constexpr double kSecondsPerHour = 3600.0;
constexpr double kJoulesPerCalorie = 1.163;

namespace brena_now {
constexpr std::size_t kMinutes = 1155, kHours = 1156, kDay = 1157, kMonth = 1158, kYear = 1159;
constexpr std::size_t kScaleCode = 762;  // + channel - 1
// Current totals: float fraction and whole part, + 4 (channel - 1).
constexpr std::size_t kVolumeFloat = 768, kVolumeInt = 792;
constexpr std::size_t kMassFloat = 816, kMassInt = 840;
constexpr std::size_t kHeatFloat = 864, kHeatInt = 888;
constexpr std::size_t kNormalTime = 1028;  // "Tнар." seconds, + 4 (system - 1)
}  // namespace brena_now

namespace orla_now {
constexpr std::size_t kHours = 512, kDay = 513, kMonth = 514, kYear = 515;
constexpr std::size_t kVolumeFloat = 520, kMassFloat = 536, kHeatFloat = 552;
constexpr std::size_t kVolumeInt = 568, kMassInt = 584, kHeatInt = 600;  // heat per system
constexpr std::size_t kNormalTime = 620;  // "Tнар." seconds, + 4 (system - 1)
}  // namespace orla_now

// The two BCD digits of each byte printed as single digits: 17.03.2008.
std::string ClockDate(const TimerValues& t, std::size_t day, std::size_t month, std::size_t year) {
    const std::uint8_t d = t.byte(day), m = t.byte(month), y = t.byte(year);
    char text[32];
    std::snprintf(text, sizeof text, "%.1d%.1d.%.1d%.1d.20%.1d%.1d", d >> 4, d & 15, m >> 4, m & 15,
                  y >> 4, y & 15);
    return text;
}

std::string ClockTime(std::uint8_t hours, std::optional<std::uint8_t> minutes) {
    char text[16];
    if (minutes)
        std::snprintf(text, sizeof text, "%.1d%.1d:%.1d%.1d", hours >> 4, hours & 15, *minutes >> 4,
                      *minutes & 15);
    else
        std::snprintf(text, sizeof text, "%.1d%.1d:00", hours >> 4, hours & 15);
    return text;
}

void WriteBrenaSummary(ValueBlock& block, const TimerValues& t, const SystemInfo& sys, int s) {
    using namespace brena_now;
    block.Set("E8", ClockDate(t, kDay, kMonth, kYear));
    block.Set("F8", ClockTime(t.byte(kHours), t.byte(kMinutes)));
    constexpr std::string_view kColumns[3] = {"E", "F", "G"};
    for (int n = 0; n < 3; ++n) {
        const int c = sys.flowChannels[n];
        if (c == 0) continue;
        const int j = c - 1;
        const std::uint8_t code = t.byte(kScaleCode + j);
        const double volumeDivisor = VolumeDivisor(code);
        const int col = Column(kColumns[n]);
        if (n == 0) {
            const double heatDivisor = double(HeatDivisor(code)) * kJoulesPerCalorie;
            block.Set(9, col, Number(t.total(kHeatInt + 4 * j, kHeatFloat + 4 * j) / heatDivisor));
        }
        block.Set(10, col, Number(t.total(kMassInt + 4 * j, kMassFloat + 4 * j) / volumeDivisor));
        block.Set(12, col,
                  Number(t.total(kVolumeInt + 4 * j, kVolumeFloat + 4 * j) / volumeDivisor));
    }
    block.Set("E11", Number(t.u32(kNormalTime + 4 * (s - 1)) / kSecondsPerHour));
}

// A Vesko-Orla's mass cells are written for all three positions: an empty one reads the
// place of channel 0, as the meter's own software shows it.
void WriteOrlaSummary(ValueBlock& block, const TimerValues& t, const SystemInfo& sys, int s) {
    using namespace orla_now;
    block.Set("E8", ClockDate(t, kDay, kMonth, kYear));
    block.Set("F8", ClockTime(t.byte(kHours), std::nullopt));
    block.Set("E9", Number(t.total(kHeatInt + 4 * (s - 1), kHeatFloat + 4 * (s - 1))));
    constexpr std::string_view kCells[3] = {"E10", "F10", "G10"};
    for (int n = 0; n < 3; ++n) {
        const int j = sys.flowChannels[n] - 1;
        block.Set(kCells[n], Number(t.total(kMassInt + 4 * j, kMassFloat + 4 * j)));
    }
    const int j = sys.flowChannels[0] - 1;
    block.Set("BA10", Number(t.total(kVolumeInt + 4 * j, kVolumeFloat + 4 * j)));
    block.Set("E11", Number(t.u32(kNormalTime + 4 * (s - 1)) / kSecondsPerHour));
}

}  // namespace

void WriteSummary(ValueBlock& block, const ReportJob& job) {
    const TimerValues timer(job.image());
    const SystemInfo& sys = job.devInfo().system(job.system);
    if (job.image().model == Model::Orla)
        WriteOrlaSummary(block, timer, sys, job.system);
    else
        WriteBrenaSummary(block, timer, sys, job.system);
}

}  // namespace quorlex
