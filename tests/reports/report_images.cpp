/*
 * Builds the statistics windows and report jobs that the report tests read. GeneratedImage runs
 * the fixture builder over a model's default meter and reads the result back as an image.
 * OneSystemBrena fills an empty Brena timer by hand. Window hands either image to a
 * StatWindowModel, then sets its data type and its period. JobOf asks that window for its report.
 */
#include "report_images.h"

#include <gtest/gtest.h>

#include "stats/timer_layout.h"

namespace quorlex::testing {

void ExpectCells(const ValueBlock& block,
                 std::initializer_list<std::pair<const char*, CellValue>> cells) {
    // Each mismatch is reported with its cell name; cells not listed are not checked.
    for (const auto& [cell, value] : cells) EXPECT_EQ(block.At(cell), value) << cell;
}

StatImage GeneratedImage(Model model, int days) {
    fixtures::MeterConfig config =
        model == Model::Orla ? fixtures::DefaultOrla() : fixtures::DefaultBrena();
    fixtures::SetRunningDays(config, days);
    return fixtures::ImageAsRead(fixtures::BuildMeter(config));
}

StatImage OneSystemBrena(std::uint8_t type, std::uint8_t flowMask) {
    StatImage image = EmptyImage(Model::Brena);
    std::uint8_t* t = image.timer.data();
    t[brena_timer::kSystemCount] = 1;
    t[brena_timer::kType] = type;
    t[brena_timer::kFlowMask] = flowMask;
    WriteU32BE(t + brena_timer::kSerialNumber, 4321);
    const std::uint8_t clock[6] = {0x30, 0x05, 0x14, 0x17, 0x03, 0x08};  // s, min, h, d, m, y
    // The six clock bytes go to timer offset 1154 in the order the comment above gives.
    std::copy(clock, clock + 6, t + 1154);
    return image;
}

StatWindowModel Window(StatImage image, DataType type, Date begin, Date end, bool hideFirst) {
    // The window is built with the period's first day before Fill, and the data type is set before
    // the period.
    StatWindowModel window(begin, {.hideFirst = hideFirst, .oldBrena = false});
    window.Fill(std::move(image));
    window.SetDataType(type);
    window.SetPeriod(begin, end);
    return window;
}

ReportJob JobOf(const StatWindowModel& window, bool hideFirst) {
    const auto job = PrepareReport(window, hideFirst);
    EXPECT_TRUE(job.has_value()) << "no list line selected";
    // When there is no job, the test is already marked failed, and an empty ReportJob lets the
    // caller go on without a crash.
    return job ? *job : ReportJob{};
}

}  // namespace quorlex::testing
