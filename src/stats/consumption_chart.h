// What the consumption chart of the statistics window draws, without the window: for the
// selected period and system, the increments of heat, mass and volume of each period (bars)
// and the temperatures (lines), one value per period of the selection. A period without a
// record has no value: the chart leaves a gap there, not a zero.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "stats/period_slots.h"

namespace quorlex {

enum class ChartQuantity { Heat, Mass, Volume };
inline constexpr int kChartQuantities = 3;

struct ChartSeries {
    std::string name;  // "ΔQ1", "ΔM2", "t1": the quantity and the system's position
    std::vector<std::optional<double>> values;  // one per category
};

struct ConsumptionChart {
    DataType type = DataType::Daily;
    int system = 1;
    // One label per period, each one different: the hour "00" to "23" (hourly), "dd.MM"
    // (daily), "MM.yyyy" (monthly).
    std::vector<std::string> categories;
    // The period as a whole: "dd.MM.yyyy" (hourly), "dd.MM.yyyy – dd.MM.yyyy" (daily),
    // "MM.yyyy – MM.yyyy" (monthly); one date when it starts and ends alike. Empty without
    // categories.
    std::string period;
    std::vector<bool> missing;  // the period has no record
    // Bars of each quantity (heat in Gcal, mass in t, volume in m³), one series per position
    // that the system uses.
    std::array<std::vector<ChartSeries>, kChartQuantities> bars;
    std::vector<ChartSeries> temperatures;  // °C

    const std::vector<ChartSeries>& barsOf(ChartQuantity q) const { return bars[int(q)]; }
};

// The chart of the window's selection (SelectPeriod). An increment has no value for the
// area's first record, which has no record before it to count from (decoding would give the
// total), and a damaged (non-finite) value has none either.
ConsumptionChart BuildConsumptionChart(const StatWindowModel& window);

}  // namespace quorlex
