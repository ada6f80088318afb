// The hourly report's value block: the hour table, the heading of the day and each hour's row.
#include <gtest/gtest.h>

#include "report_images.h"
#include "reports/report_blocks.h"
#include "stats/record_layout.h"

namespace quorlex {
namespace {

using testing::Day;

// Returns a placeholder for a cell that holds no text, so EXPECT_EQ reports a mismatch instead of
// throwing.
std::string Text(const ValueBlock& block, const char* cell) {
    const auto* text = std::get_if<std::string>(&block.At(cell));
    return text ? *text : "<not a text>";
}

// A Vesko-Brena day (05.03.08) whose records have the sort-stamp hours given; each record's
// volume total of channel 1 is its slot number, so that a test can tell records apart.
StatImage DayWithHours(std::initializer_list<int> hours) {
    // PutRecord writes only the sort-stamp hour and the date parts; slot numbers follow the order
    // of the list.
    StatImage image = testing::OneSystemBrena(0);
    int slot = 0;
    for (const int hour : hours) {
        testing::PutRecord(image, slot, {hour, 5, 3, 8});
        // The total is 1000 plus the slot, so no two records in one image share a total.
        WriteU32BE(testing::RecordAt(image, slot) + brena_record::kVolumeInt, 1000 + slot);
        // Sealing follows every change to a record. A record changed after sealing counts as
        // missing, as the checksum test shows.
        testing::Seal(image, slot);
        ++slot;
    }
    return image;
}

ValueBlock HourlyBlock(const StatWindowModel& window, bool hideFirst = false) {
    AppSettings settings = DefaultAppSettings();
    // The flag goes both into the settings and into the job, since both take part in building the
    // block.
    settings.hideFirst = hideFirst ? 1 : 0;
    return BuildReportBlock(testing::JobOf(window, hideFirst), settings, {});
}

// The hours 7 to 15 give nine records. That is 24 - 9 = 15 missing hours, and the range runs from
// the first hour, 07:00, to the end of the last, 16:00.
TEST(HourlyReport, ADayOfRecordsFrom8To16GivesItsFirstAndLastHourAndTheMissingCount) {
    const auto window = testing::Window(DayWithHours({7, 8, 9, 10, 11, 12, 13, 14, 15}),
                                        DataType::Hourly, Day(2008, 3, 5), Day(2008, 3, 5));
    const ValueBlock block = HourlyBlock(window);
    EXPECT_EQ(Text(block, "A8"), "05.03.08");
    EXPECT_EQ(Text(block, "B8"), "07:00");
    EXPECT_EQ(Text(block, "B9"), "16:00");
    EXPECT_EQ(block.At("A11"), CellValue(std::int64_t(15)));
    // Hour 07-08 is row 22: present; hour 06-07 (row 21) is not.
    EXPECT_EQ(block.At("A22"), CellValue(std::int64_t(1)));
    // AU holds the hour's end as two digits: the 07 o'clock row shows "08".
    EXPECT_EQ(Text(block, "AU22"), "08");
    EXPECT_EQ(Text(block, "AT22"), "05");
    EXPECT_EQ(block.At("A21"), CellValue());
    EXPECT_EQ(block.At("C21"), CellValue());
    EXPECT_EQ(block.At("A31"), CellValue());
}

TEST(HourlyReport, AnHourWhoseRecordFailsTheChecksumCountsAsMissing) {
    StatImage image = DayWithHours({10, 11});
    // Flipping one bit after sealing breaks the record's checksum.
    testing::RecordAt(image, 1)[100] ^= 1;  // the 11 o'clock record is damaged
    const auto window = testing::Window(image, DataType::Hourly, Day(2008, 3, 5), Day(2008, 3, 5));
    const ReportJob job = testing::JobOf(window);
    // The damaged record still has its slot in the job; it is left out only when the block is
    // built.
    EXPECT_TRUE(job.hourSlots[11].has_value());
    const ValueBlock block = HourlyBlock(window);
    EXPECT_EQ(Text(block, "B8"), "10:00");
    EXPECT_EQ(Text(block, "B9"), "11:00");
    // Only the 10 o'clock record is valid: 24 - 1 = 23 missing. The range ends at 11:00, and row
    // 26 (hour 11) stays empty.
    EXPECT_EQ(block.At("A11"), CellValue(std::int64_t(23)));
    EXPECT_EQ(block.At("A26"), CellValue());
}

TEST(HourlyReport, WithoutAValidHourTheRangeRunsFrom24To0) {
    const auto window =
        testing::Window(DayWithHours({12}), DataType::Hourly, Day(2008, 3, 5), Day(2008, 3, 5));
    ReportJob job = testing::JobOf(window);
    // Clears every slot, so no hour is valid: the first hour starts at 24, the last at 0, and 24
    // hours are counted missing.
    job.hourSlots = {};
    const ValueBlock block = BuildReportBlock(job, DefaultAppSettings(), {});
    EXPECT_EQ(Text(block, "B8"), "24:00");
    EXPECT_EQ(Text(block, "B9"), "00:00");
    EXPECT_EQ(block.At("A11"), CellValue(std::int64_t(24)));
}

TEST(HourlyReport, TheFirstRecordOfAnHourInIndexOrderIsUsed) {
    // Two records of 10 o'clock (a clock change): slot 1 comes first in the index.
    const auto window = testing::Window(DayWithHours({9, 10, 10}), DataType::Hourly,
                                        Day(2008, 3, 5), Day(2008, 3, 5));
    const ReportJob job = testing::JobOf(window);
    ASSERT_TRUE(job.hourSlots[10].has_value());
    // The slot chosen for 10 o'clock points at the record of slot 1, not slot 2.
    EXPECT_EQ(window.recordIndex()[*job.hourSlots[10]].offset, 1u * 384);
    EXPECT_EQ(job.hourSlots[11], std::nullopt);
    const ValueBlock block = HourlyBlock(window);
    const DecodedValues v = DecodeRecord(window.image(), window.devInfo(), window.recordIndex(),
                                         *job.hourSlots[10], 1, 0);
    EXPECT_EQ(block.At("BK25"), CellValue(v.volume[0]));
    // The hours 9 and 10 count once each, duplicates included: 24 - 2 = 22 missing. Row 25 (hour
    // 10) carries slot 1's volume.
    EXPECT_EQ(block.At("A11"), CellValue(std::int64_t(22)));
}

TEST(HourlyReport, HideFirstKeepsTheFirstIndexPositionOutOfTheReport) {
    const auto window = testing::Window(DayWithHours({7, 8, 9}), DataType::Hourly, Day(2008, 3, 5),
                                        Day(2008, 3, 5));
    const ValueBlock block = HourlyBlock(window, /*hideFirst=*/true);
    EXPECT_EQ(Text(block, "B8"), "08:00");
    // The first index position (07) is dropped, leaving 08 and 09: 22 missing, the range starts at
    // 08:00, and row 22 (hour 7) stays empty.
    EXPECT_EQ(block.At("A11"), CellValue(std::int64_t(22)));
    EXPECT_EQ(block.At("A22"), CellValue());
}

TEST(HourlyReport, TheAreasFirstRecordShowsNoUseOfItsHour) {
    const auto window = testing::Window(DayWithHours({7, 8, 9}), DataType::Hourly, Day(2008, 3, 5),
                                        Day(2008, 3, 5));
    const ValueBlock block = HourlyBlock(window);
    // No earlier record exists to take a difference from, so the first record's use columns show
    // dashes. The next hour's row, 23, has a number because it counts from 07:00.
    EXPECT_EQ(block.At("G22"), CellValue("---"));   // 07:00, the area's first record
    EXPECT_EQ(block.At("AK22"), CellValue("---"));
    EXPECT_TRUE(std::holds_alternative<double>(block.At("C22")));
    EXPECT_TRUE(std::holds_alternative<double>(block.At("AK23")));  // 08:00 counts from 07:00
}

TEST(HourlyReport, SortStampHoursOutsideTheDayAreSkipped) {
    StatImage image = DayWithHours({9});
    // Records in slots 1 and 2 are written for 9 o'clock and then get hour bytes outside 0–23, so
    // they are skipped.
    testing::PutRecord(image, 1, {9, 5, 3, 8});
    testing::RecordAt(image, 1)[373] = 0x24;  // hour "24"
    testing::Seal(image, 1);
    testing::PutRecord(image, 2, {9, 5, 3, 8});
    testing::RecordAt(image, 2)[373] = 0x1A;  // no BCD
    testing::Seal(image, 2);
    const auto window = testing::Window(image, DataType::Hourly, Day(2008, 3, 5), Day(2008, 3, 5));
    const ReportJob job = testing::JobOf(window);
    int filled = 0;
    for (const auto& slot : job.hourSlots) filled += slot.has_value();
    // Only slot 0, the valid 9 o'clock record, fills an hour.
    EXPECT_EQ(filled, 1);
}

// The day the meter was read (clock 17.03.08 14:05): rows of past hours are marked in B,
// the hour of the clock and those after it are not.
TEST(HourlyReport, OnTheReadingDayOnlyHoursBeforeTheMeterClockAreMarkedPast) {
    // A generated image whose reading day is the 17th; the B1 text keeps its trailing blank.
    const auto window = testing::Window(testing::GeneratedImage(Model::Brena, 30), DataType::Hourly,
                                        Day(2008, 3, 17), Day(2008, 3, 17));
    const ReportJob job = testing::JobOf(window);
    const ValueBlock block = HourlyBlock(window);
    EXPECT_EQ(Text(block, "B1"), "Vesko-Brena ");
    EXPECT_EQ(Text(block, "B8"), "00:00");
    EXPECT_EQ(Text(block, "B9"), "14:00");
    // Hours 0 to 13 are past: 14 present, 24 - 14 = 10 missing. The range ends at the clock's
    // hour, 14:00.
    EXPECT_EQ(block.At("A11"), CellValue(std::int64_t(10)));
    for (int row = 15; row <= 38; ++row) {
        // Rows 15 to 28 are hours 0 to 13, before the 14:05 clock; from row 29 on, nothing is
        // marked.
        const bool past = row < 15 + 14;
        EXPECT_EQ(block.At(row, Column("B")), past ? CellValue(std::int64_t(1)) : CellValue())
            << "row " << row;
        EXPECT_EQ(block.At(row, Column("A")), past ? CellValue(std::int64_t(1)) : CellValue())
            << "row " << row;
    }
    // A row carries its record's values where the layout puts them.
    const DecodedValues v = DecodeRecord(window.image(), window.devInfo(), window.recordIndex(),
                                         *job.hourSlots[3], 1, 0);
    EXPECT_EQ(block.At("C18"), CellValue(v.heat[0]));
    EXPECT_EQ(block.At("D18"), CellValue(v.heat[1]));
    EXPECT_EQ(block.At("K18"), CellValue(v.mass[0]));
    EXPECT_EQ(block.At("BK18"), CellValue(v.volume[0]));
    EXPECT_EQ(block.At("BA18"), CellValue(v.volume[0]));
    EXPECT_EQ(block.At("S18"), CellValue(double(v.temp[0])));
    EXPECT_EQ(block.At("W18"), CellValue(double(v.temp[0])));
    EXPECT_EQ(block.At("AA18"), CellValue(double(v.press[0])));
    EXPECT_EQ(block.At("AE18"), CellValue(v.timeTotal[0]));
    EXPECT_EQ(block.At("AP18"), CellValue(v.timeInc[5]));
    EXPECT_EQ(block.At("AQ18"), CellValue(v.flagsText));
    // The hour's end as two digits: hour 3 shows "04".
    EXPECT_EQ(Text(block, "AU18"), "04");
    // A two-channel system: positions 3 and 4 hold zero totals and dash texts.
    EXPECT_EQ(block.At("E18"), CellValue(0.0));
    EXPECT_EQ(Text(block, "I18"), "---");
    EXPECT_EQ(Text(block, "Q18"), "---    ");
    EXPECT_EQ(Text(block, "BR18"), "---    ");
    EXPECT_EQ(Text(block, "U18"), "---    ");
    EXPECT_EQ(Text(block, "AC18"), "---");
}

}  // namespace
}  // namespace quorlex
