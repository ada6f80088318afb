/*
 * Checks the text lines that ScanDump builds from an image. Each of the hourly, daily and monthly
 * areas gets a heading, one line for each record with a bad checksum (numbered from 1 within its
 * area), and the counts of valid, damaged and empty slots. A start and end of the period come
 * last, taken from the dates the records hold, damaged ones included. The tests build images slot
 * by slot with PutRecord and damage records by flipping one bit. One test also checks that the
 * scan leaves the flash unchanged.
 */
#include "stats/scan_report.h"

#include <gtest/gtest.h>

#include "test_images.h"

namespace quorlex {
namespace {

using testing::PutRecord;
using Lines = std::vector<std::string>;

Lines CountLines(int valid, int damaged, int empty) {
    return {"Правильных записей (D+ CS+):" + std::to_string(valid),
            "Неверных записей   (D+ CS-):" + std::to_string(damaged),
            "Пустых записей     (D- CS?):" + std::to_string(empty)};
}

Lines Join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(ScanReport, GoldenTextOfASmallImage) {
    StatImage image = testing::EmptyImage(Model::Brena);
    // Flipping a bit of slot 2 damages its checksum, and it is reported as record #3. Its date,
    // 18.03, still sets the period's end. The hourly counts add to 864 slots, so slot 864 is the
    // first daily one.
    PutRecord(image, 0, {10, 17, 3, 8});
    PutRecord(image, 2, {11, 18, 3, 8});
    testing::RecordAt(image, 2)[100] ^= 0x04;
    PutRecord(image, 864, {0, 17, 3, 8});
    const StatImage before = image;
    EXPECT_EQ(ScanDump(image),
              Join({{"--- Часовые записи ---", "", "Неверная контрольная сумма: запись #3", ""},
                    CountLines(1, 1, 862),
                    {"", "--- Суточные записи ---", "", ""},
                    CountLines(1, 0, 367),
                    {"", "", "--- Месячные записи ---", "", ""},
                    CountLines(0, 0, 128),
                    {"", "Начало периода: 17.03.2008", "Конец периода:  18.03.2008"}}));
    EXPECT_EQ(image.flash, before.flash);
}

TEST(ScanReport, TwentyDaysOfHourlyRecords) {
    StatImage image = testing::EmptyImage(Model::Brena);
    // Hour n % 24 on day 1 + n / 24 fills 20 days: n = 479 is hour 23 of day 20. That leaves 864 -
    // 480 = 384 empty hourly slots.
    for (int n = 0; n < 480; ++n) PutRecord(image, n, {n % 24, 1 + n / 24, 4, 12});
    const Lines lines = ScanDump(image);
    EXPECT_EQ(Lines(lines.begin() + 3, lines.begin() + 6), CountLines(480, 0, 384));
    EXPECT_EQ(lines[lines.size() - 2], "Начало периода: 01.04.2012");
    EXPECT_EQ(lines.back(), "Конец периода:  20.04.2012");
}

TEST(ScanReport, DamagedRecordsAreNumberedWithinTheirAreaAndWidenThePeriod) {
    StatImage image = testing::EmptyImage(Model::Orla);
    // For Orla the hourly area has 1536 slots and the daily area starts there. Daily slot 4 is
    // reported as #5 and monthly slot 120 as #121. The scan covers 121 monthly slots from 1920, so
    // the date of slot 121 is never read.
    PutRecord(image, 1536 + 4, {0, 5, 1, 9});
    PutRecord(image, 1920 + 120, {0, 1, 12, 9});  // the last monthly slot scanned
    PutRecord(image, 1920 + 121, {0, 1, 1, 20});  // beyond the scan
    testing::RecordAt(image, 1536 + 4)[9] ^= 0x80;
    testing::RecordAt(image, 1920 + 120)[9] ^= 0x80;
    const Lines lines = ScanDump(image);
    const Lines expectedTail =
        Join({{"", "--- Месячные записи ---", "", "Неверная контрольная сумма: запись #121", ""},
              CountLines(0, 1, 120),
              {"", "Начало периода: 05.01.2009", "Конец периода:  01.12.2009"}});
    EXPECT_EQ(Lines(lines.end() - expectedTail.size(), lines.end()), expectedTail);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Неверная контрольная сумма: запись #5"),
              lines.end());
    EXPECT_EQ(Lines(lines.begin() + 3, lines.begin() + 6), CountLines(0, 0, 1536));
}

// With no plausible date, both labels end with nothing after them.
TEST(ScanReport, NoPlausibleDateLeavesThePeriodEmpty) {
    const Lines lines = ScanDump(testing::EmptyImage(Model::Orla));
    EXPECT_EQ(lines[lines.size() - 2], "Начало периода: ");
    EXPECT_EQ(lines.back(), "Конец периода:  ");
}

// A date is shown as the record holds it, even day 31 of February.
TEST(ScanReport, DayBeyondItsMonthIsShownAsFound) {
    StatImage image = testing::EmptyImage(Model::Brena);
    PutRecord(image, 0, {0, 31, 2, 8});
    const Lines lines = ScanDump(image);
    EXPECT_EQ(lines[lines.size() - 2], "Начало периода: 31.02.2008");
    EXPECT_EQ(lines.back(), "Конец периода:  31.02.2008");
}

}  // namespace
}  // namespace quorlex
