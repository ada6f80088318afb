/*
 * Fills a window model with the image and checks that its record index has one entry per slot of
 * the model's layout, then decodes every record slot for one system. It also runs the scan dump,
 * one statistics table, the technical information and the current readings, and finally builds a
 * report for each data type. Every result is discarded except where a Require checks its size or
 * that its numbers are finite. The bits of choice pick the settings, the system, the table's field
 * and the area.
 */
#include "decode_everything.h"

#include <chrono>
#include <cmath>

#include "fuzz_target.h"
#include "reports/report_blocks.h"
#include "shell/app_settings.h"
#include "stats/current_readings.h"
#include "stats/scan_report.h"
#include "stats/stat_table.h"
#include "stats/stat_window_model.h"
#include "stats/tech_info.h"

namespace quorlex::fuzz {

namespace {

// The order matters twice: BuildReports walks the types in this order, and choice % 3 indexes into
// it to pick the table's area.
constexpr DataType kDataTypes[] = {DataType::Hourly, DataType::Daily, DataType::Monthly};

// Visits every position from first to first + count - 1 in each area of the model's layout.
// Nothing is kept; only a fault inside a decode would be found.
void DecodeRecords(const StatWindowModel& window, int system) {
    for (const AreaSlots& area : LayoutOf(window.model()).areas)
        for (int position = area.first; position < area.first + area.count; ++position)
            window.DecodeRecord(position, system);
}

void BuildReports(StatWindowModel& window, const AppSettings& settings, bool hideFirst) {
    for (const DataType type : kDataTypes) {
        window.SetDataType(type);
        const int lines = int(window.lines().size());
        // An hourly report of the first day; a daily or monthly one of the longest period.
        std::vector<int> selection;
        for (int line = 0; line < lines && (type != DataType::Hourly || line < 1); ++line)
            selection.push_back(line);
        window.SelectLines(selection);
        window.SetPeriodFromSelection();
        window.SetPeriod(window.begDate(), window.endDate());
        // A cell outside the block throws; a damaged value is never handed on as a number.
        if (const auto job = PrepareReport(window, hideFirst)) {
            const ValueBlock block = BuildReportBlock(*job, settings, {});
            // The block's cells are numbered from 1 to kRows and kColumns inclusive.
            for (int row = 1; row <= ValueBlock::kRows; ++row)
                for (int column = 1; column <= ValueBlock::kColumns; ++column)
                    if (const auto* number = std::get_if<double>(&block.At(row, column)))
                        Require(std::isfinite(*number));
        }
    }
}

}  // namespace

void DecodeEverything(const StatImage& image, std::uint8_t choice) {
    const bool hideFirst = choice & 0x01;
    const bool oldBrena = choice & 0x02;
    // Bits 2 and up pick the system, and bits 5 and up pick the table field. Both always fall in
    // 1..kMaxSystems. The two ranges overlap in bits 5 to 7, so the two picks are not independent.
    const int system = 1 + (choice >> 2) % kMaxSystems;
    const int tableIndex = 1 + (choice >> 5) % kMaxSystems;

    // A fixed today keeps the window's lists and periods the same for the same image on every run
    // and replay.
    const Date today{std::chrono::year{2008}, std::chrono::March, std::chrono::day{17}};
    StatWindowModel window(today, {.hideFirst = hideFirst, .oldBrena = oldBrena});
    window.Fill(image);
    Require(window.recordIndex().size() == std::size_t(LayoutOf(image.model).slotCount));
    window.SelectSystem(system);
    DecodeRecords(window, system);

    ScanDump(image);
    const Area area = AreaOf(kDataTypes[choice % 3]);
    // The table has one more cell row than the area's listed records. An index above the model's
    // table count is skipped, not built.
    if (tableIndex <= StatTableIndexCount(image.model)) {
        const TextGrid table = StatTable(image, area, tableIndex);
        Require(table.cells.size() == std::size_t(LayoutOf(image.model).area(area).listed) + 1);
    }
    AppSettings settings = DefaultAppSettings();
    settings.hideFirst = hideFirst;
    settings.oldBrena = oldBrena;
    const auto typeNames = SystemTypeNames(settings, image.model);
    // Both decoders read the timer region, naming the system types from the settings built above.
    const TechInfo tech = DecodeTechInfo(image.timer.data(), image.model, typeNames);
    Require(tech.grid.cells.size() == std::size_t(kTechRows));
    const CurrentReadings current =
        DecodeCurrentReadings(image.timer.data(), image.model, typeNames);
    Require(current.cells.size() == std::size_t(kCurrentRows));

    BuildReports(window, settings, hideFirst);
}

}  // namespace quorlex::fuzz
