// Statistics windows for report tests: generated meters, and small hand-made images whose
// few records and timer values a test can name exactly.
#pragma once

#include <chrono>

#include "conversions/conversions.h"
#include "fixtures/fixture_builder.h"
#include "reports/report_job.h"
#include "reports/value_block.h"
#include "stats/stat_window_model.h"
#include "test_images.h"

namespace quorlex::testing {

inline Date Day(int year, int month, int day) {
    return Date{std::chrono::year{year}, std::chrono::month(unsigned(month)),
                std::chrono::day(unsigned(day))};
}

// Expects each named cell of the block to hold its value.
void ExpectCells(const ValueBlock& block,
                 std::initializer_list<std::pair<const char*, CellValue>> cells);

// A generated meter (the builder's defaults) with the archives of the last days up to its clock.
StatImage GeneratedImage(Model model, int days);

// A Vesko-Brena with one system of the type whose flow positions are channels 1 and 2 (or 1
// only), no records yet, and its clock at 17.03.08 14:05.
StatImage OneSystemBrena(std::uint8_t type, std::uint8_t flowMask = 0x03);

// A window filled with the image, showing the data type, with the pickers on the period.
StatWindowModel Window(StatImage image, DataType type, Date begin, Date end,
                       bool hideFirst = false);

// The report the window asks for; the test fails when it asks for none.
ReportJob JobOf(const StatWindowModel& window, bool hideFirst = false);

}  // namespace quorlex::testing
