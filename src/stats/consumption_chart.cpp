/*
 * Builds the chart data from the window's selection: SelectPeriod gives the period's slots,
 * PositionsOf the positions the system uses, and each slot with a record is decoded with
 * DecodeRow. Every series is sized to the number of slots up front with empty values, so a slot
 * without a record, or an increment without a previous record, keeps its gap.
 */
#include "stats/consumption_chart.h"

#include <cmath>
#include <cstdio>

#include "stats/record_export.h"

namespace quorlex {

namespace {

// The date of a key as the period line shows it: the day, or the month.
std::string PeriodDate(PackedStamp key, DataType type) {
    // Two-digit day and month and a four-digit year, the year field plus 2000.
    char text[32];
    if (type == DataType::Monthly)
        std::snprintf(text, sizeof text, "%.2d.%.4d", BcdToByte(StampMonth(key)),
                      2000 + BcdToByte(StampYear(key)));
    else
        std::snprintf(text, sizeof text, "%.2d.%.2d.%.4d", BcdToByte(StampDay(key)),
                      BcdToByte(StampMonth(key)), 2000 + BcdToByte(StampYear(key)));
    return text;
}

// The hour, the day and month, or the month and year of a part of the period.
std::string CategoryLabel(PackedStamp key, DataType type) {
    // Monthly categories reuse the period date, "MM.yyyy".
    if (type == DataType::Monthly) return PeriodDate(key, type);
    char text[16];
    if (type == DataType::Hourly)
        std::snprintf(text, sizeof text, "%.2d", BcdToByte(key & 0xFF));
    else
        std::snprintf(text, sizeof text, "%.2d.%.2d", BcdToByte(StampDay(key)),
                      BcdToByte(StampMonth(key)));
    return text;
}

std::string PeriodText(const SelectedPeriod& period) {
    if (period.parts.empty()) return "";
    const std::string first = PeriodDate(period.parts.front().key, period.type);
    const std::string last = PeriodDate(period.parts.back().key, period.type);
    // One date when the first and last parts fall on the same date, as for an hourly period within
    // one day.
    return first == last ? first : first + " – " + last;
}

std::optional<double> Finite(double value) {
    // NaN and infinities give no value, hence a gap in the chart.
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

using Field = const std::array<double, kChannelSlots> DecodedValues::*;

// One series per position, named by the prefix and the position's number.
std::vector<ChartSeries> SeriesOf(const std::vector<int>& positions, const char* prefix,
                                  std::size_t categories) {
    // One series per position, named by prefix and the 1-based position, such as "ΔQ1" for
    // position 0, with one empty value per category.
    std::vector<ChartSeries> series;
    for (const int k : positions)
        series.push_back(
            {prefix + std::to_string(k + 1), std::vector<std::optional<double>>(categories)});
    return series;
}

void Put(std::vector<ChartSeries>& series, const std::vector<int>& positions, std::size_t slot,
         const DecodedValues& values, Field field) {
    // Series i belongs to positions[i], which holds because the series were made by SeriesOf from
    // the same positions.
    for (std::size_t i = 0; i < series.size(); ++i)
        series[i].values[slot] = Finite((values.*field)[positions[i]]);
}

}  // namespace

ConsumptionChart BuildConsumptionChart(const StatWindowModel& window) {
    const SelectedPeriod period = SelectPeriod(window);
    const UsedPositions used = PositionsOf(window.devInfo(), window.model(), period.system);
    const std::size_t n = period.parts.size();

    ConsumptionChart chart;
    chart.type = period.type;
    chart.system = period.system;
    chart.period = PeriodText(period);
    // Every part is missing until its record is found.
    chart.missing.assign(n, true);
    auto& heat = chart.bars[int(ChartQuantity::Heat)] = SeriesOf(used.heat, "ΔQ", n);
    // Mass and volume both use the flow positions, so they have the same number of series.
    auto& mass = chart.bars[int(ChartQuantity::Mass)] = SeriesOf(used.flow, "ΔM", n);
    auto& volume = chart.bars[int(ChartQuantity::Volume)] = SeriesOf(used.flow, "ΔV", n);
    chart.temperatures = SeriesOf(used.temp, "t", n);

    for (std::size_t i = 0; i < n; ++i) {
        const PeriodSlot& slot = period.parts[i];
        chart.categories.push_back(CategoryLabel(slot.key, period.type));
        // A part without a record keeps its label and its empty values.
        if (!slot.position) continue;
        chart.missing[i] = false;
        const RecordRow row = DecodeRow(window.image(), window.devInfo(), window.recordIndex(),
                                        *slot.position, period.system, period.areaBase);
        // Temperatures need no previous record; the increments that follow do.
        Put(chart.temperatures, used.temp, i, row.values, &DecodedValues::temp);
        if (!row.hasPrevious) continue;
        Put(heat, used.heat, i, row.values, &DecodedValues::heatInc);
        Put(mass, used.flow, i, row.values, &DecodedValues::massInc);
        Put(volume, used.flow, i, row.values, &DecodedValues::volumeInc);
    }
    return chart;
}

}  // namespace quorlex
