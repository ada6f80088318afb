// The table of raw archive records: one row per slot of an area, in slot order.
#include "stats/stat_table.h"

#include <gtest/gtest.h>

#include "conversions/conversions.h"
#include "fixtures/fixture_builder.h"
#include "stats/record_index.h"
#include "test_images.h"

namespace quorlex {
namespace {

using testing::EmptyImage;
using testing::RecordAt;

struct AreaShape {
    const char* name;
    Model model;
    Area area;
    std::size_t rows;  // slots + the heading row
    std::size_t columns;
};

class StatTableShapeTest : public ::testing::TestWithParam<AreaShape> {};
TEST_P(StatTableShapeTest, OneRowPerSlotOfTheArea) {
    const AreaShape shape = GetParam();
    const TextGrid table = StatTable(EmptyImage(shape.model), shape.area, 1);
    EXPECT_EQ(table.caption, "Статистические данные");
    ASSERT_EQ(table.cells.size(), shape.rows);
    for (const auto& row : table.cells) ASSERT_EQ(row.size(), shape.columns);
    EXPECT_EQ(table.cells[0][0], "№ п/п");
    EXPECT_EQ(table.cells[0][1], "Дата/время");
    EXPECT_EQ(table.cells[0].back(), "TestCS");
    EXPECT_EQ(table.cells[1][0], "1");
    EXPECT_EQ(table.cells.back()[0], std::to_string(shape.rows - 1));
}
INSTANTIATE_TEST_SUITE_P(
    StatTable, StatTableShapeTest,
    ::testing::Values(AreaShape{"BrenaHourly", Model::Brena, Area::Hourly, 865, 16},
                      AreaShape{"BrenaDaily", Model::Brena, Area::Daily, 369, 16},
                      AreaShape{"BrenaMonthly", Model::Brena, Area::Monthly, 129, 16},
                      AreaShape{"OrlaHourly", Model::Orla, Area::Hourly, 1537, 21},
                      AreaShape{"OrlaDaily", Model::Orla, Area::Daily, 385, 21},
                      // The table, like the list, shows 120 of the 128 monthly slots.
                      AreaShape{"OrlaMonthly", Model::Orla, Area::Monthly, 121, 21}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StatTable, EmptySlotsShowWhatTheirZeroBytesGive) {
    const TextGrid orla = StatTable(EmptyImage(Model::Orla), Area::Daily, 1);
    EXPECT_EQ(orla.cells[1][1], "00/00/00 00:00");
    EXPECT_EQ(orla.cells[1][2], "0.0000000");
    EXPECT_EQ(orla.cells[1][12], "0:00:00");
    EXPECT_EQ(orla.cells[1][18], "0000  00");
    EXPECT_EQ(orla.cells[1][19], "0");
    EXPECT_EQ(orla.cells[1][20], "1");  // zeros sum to 0, one short of a good 0xFF
    const TextGrid brena = StatTable(EmptyImage(Model::Brena), Area::Daily, 1);
    EXPECT_EQ(brena.cells[1][15], "0");  // a good sum although the date is no date
}

TEST(StatTable, StampBytesPrintAsStoredEvenPastBcd) {
    StatImage image = EmptyImage(Model::Brena);
    const std::uint8_t stamp[4] = {0x14, 0x17, 0x03, 0xA0};  // hour, day, month, year
    std::copy_n(stamp, 4, RecordAt(image, 864 + 2));
    const TextGrid table = StatTable(image, Area::Daily, 1);
    EXPECT_EQ(table.cells[3][1], "A0/03/17 14:00");
}

// Three daily slots of a Vesko-Brena whose "Tраб." and "Tнар." counters of index 2 run
// 7200 s, 10800 s, then back to 100 s.
StatImage CountingImage() {
    StatImage image = EmptyImage(Model::Brena);
    const std::uint32_t counters[3] = {7200, 10800, 100};
    for (int w = 0; w < 3; ++w) {
        std::uint8_t* r = RecordAt(image, 864 + w);
        WriteU32BE(r + 156, counters[w]);
        WriteU32BE(r + 160 + 4, counters[w]);
    }
    return image;
}

TEST(StatTable, CountersShowTheTimeSinceTheSlotBefore) {
    const TextGrid table = StatTable(CountingImage(), Area::Daily, 2);
    for (const int column : {8, 9}) {
        EXPECT_EQ(table.cells[1][column], "2:00:00") << column;  // the first slot: its own value
        EXPECT_EQ(table.cells[2][column], "1:00:00") << column;
        EXPECT_EQ(table.cells[3][column], "0:01:40") << column;  // went back: the new value
        EXPECT_EQ(table.cells[4][column], "0:00:00") << column;
    }
    // "Tнар." of index 1 is another counter; "Tраб." is always the first one.
    const TextGrid index1 = StatTable(CountingImage(), Area::Daily, 1);
    EXPECT_EQ(index1.cells[2][8], "1:00:00");
    EXPECT_EQ(index1.cells[2][9], "0:00:00");
}

TEST(StatTable, BrenaValuesOfTheIndexScaledByItsCode) {
    StatImage image = EmptyImage(Model::Brena);
    std::uint8_t* r = RecordAt(image, 0);
    const int s = 3;
    r[280 + s - 1] = 3;  // volume ÷ 10, heat ÷ 100
    WriteU32BE(r + 28 + 4 * (s - 1), 1234);
    WriteF32BE(r + 4 + 4 * (s - 1), 0.5f);
    WriteU32BE(r + 76 + 4 * (s - 1), 20);
    WriteU32BE(r + 124 + 4 * (s - 1), 1163);
    WriteF32BE(r + 286 + 4 * (s - 1), 65.5f);
    WriteF32BE(r + 314 + 4 * (s - 1), 0.62f);
    WriteF32BE(r + 338 + 4 * (s - 1), 2.25f);
    r[362 + s - 1] = 0x81;
    const TextGrid table = StatTable(image, Area::Hourly, s);
    const std::vector<std::string> expected = {"123.4500", "2.000000", "10.00000",
                                               "65.50000", "0.620000", "2.250000"};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(table.cells[1][2 + i], expected[i]) << table.cells[0][2 + i];
    EXPECT_EQ(table.cells[1][14], "129");
    // The sum of the bytes written, in decimal: nothing sealed this record.
    std::uint8_t sum = 0;
    for (int i = 0; i < 384; ++i) sum += r[i];
    EXPECT_EQ(table.cells[1][15], std::to_string(sum));
    EXPECT_EQ(StatTable(image, Area::Hourly, 1).cells[1][2], "0.0000000");
}

TEST(StatTable, OrlaValuesOfTheIndex) {
    StatImage image = EmptyImage(Model::Orla);
    const int s = 2;
    WriteF32BE(image.timer.data() + 204 + 4 * (s - 1), 20.0f);  // flow setting of channel 2
    testing::PutRecord(image, 0, {10, 31, 10, 8});
    std::uint8_t* r = RecordAt(image, 0);
    WriteU32BE(r + 0x38 + 4 * (s - 1), 2023);
    WriteF32BE(r + 0x08 + 4 * (s - 1), 0.25f);
    WriteU32BE(r + 0x58 + 4 * (s - 1), 200);
    WriteU16BE(r + 0xC8 + 6 * (s - 1), 4341);
    WriteU16BE(r + 0xC8 + 6 * (s - 1) + 2, std::uint16_t(-525));  // below zero
    r[0xE0 + 3 * (s - 1) + 2] = 61;
    WriteU16BE(r + 0xEC + 2 * (s - 1), 500);
    WriteU16BE(r + 0xC0 + 2 * (s - 1), 0x8001);
    r[0xBC + s - 1] = 0x05;
    r[0xF4] = 0xFB;
    testing::Seal(image, 0);
    const TextGrid table = StatTable(image, Area::Hourly, s);
    const std::vector<std::string>& row = table.cells[1];
    EXPECT_EQ(row[1], "08/10/31 10:00");
    EXPECT_EQ(row[2], "2023.250");
    EXPECT_EQ(row[4], "200.0000");
    EXPECT_EQ(row[5], "43.41000");
    EXPECT_EQ(row[6], "-5.25000");   // signed hundredths, as the records are decoded
    EXPECT_EQ(row[10], "0.610000");  // 0.61 counts one integer digit, as it rounds to 1
    EXPECT_EQ(row[11], "10.00000");  // 500 × 20 ÷ 1000
    EXPECT_EQ(row[18], "8001  05");
    EXPECT_EQ(row[19], "-5");
    EXPECT_EQ(row[20], "0");  // a good record
}

// 1716 × 2.4 ÷ 1000 is 4.1184: worked out in single precision step by step it drifts to
// 4.118401 in the last shown digit.
TEST(StatTable, OrlaFlowRateIsRoundedToSingleOnlyAtTheEnd) {
    StatImage image = EmptyImage(Model::Orla);
    WriteF32BE(image.timer.data() + 204, 2.4f);  // flow setting of channel 1
    testing::PutRecord(image, 0, {10, 31, 10, 8});
    WriteU16BE(RecordAt(image, 0) + 0xEC, 1716);
    testing::Seal(image, 0);
    EXPECT_EQ(StatTable(image, Area::Hourly, 1).cells[1][11], "4.118400");
}

TEST(StatTable, IndexesOfEachModel) {
    EXPECT_EQ(StatTableIndexCount(Model::Brena), 6);
    EXPECT_EQ(StatTableIndexCount(Model::None), 6);
    EXPECT_EQ(StatTableIndexCount(Model::Orla), 4);
}

struct FixtureArea {
    const char* name;
    Model model;
    Area area;
};

// On generated meters the table and the record decoding read the same fields: the totals of
// index 1 are those of system 1's first flow channel, which is channel 1 on both meters; a
// good record sums to 0 and a damaged one does not.
class StatTableFixtureTest : public ::testing::TestWithParam<FixtureArea> {};
TEST_P(StatTableFixtureTest, AgreesWithTheRecordDecoding) {
    const FixtureArea param = GetParam();
    StatImage image = fixtures::DefaultImage(param.model, 100);
    const AreaSlots& slots = LayoutOf(param.model).area(param.area);
    const int damaged = slots.first + 1;
    fixtures::BreakChecksum(fixtures::RecordAt(image.flash, param.model, damaged));
    const TextGrid table = StatTable(image, param.area, 1);
    const RecordIndex index = ISortStatData(image);
    const DevInfo info = GetDevInfo(image, false);
    ASSERT_EQ(info.system(1).flowChannels[0], 1);

    int checked = 0;
    for (int pos = slots.first; pos < slots.first + slots.listed; ++pos) {
        if (index[pos].key == kInvalidKey) continue;
        const int w = int(index[pos].offset / LayoutOf(param.model).recordSize) - slots.first;
        if (w >= slots.listed) continue;
        const std::vector<std::string>& row = table.cells[std::size_t(w) + 1];
        const DecodedValues v = DecodeRecord(image, info, index, pos, 1, slots.first);
        EXPECT_EQ(row[2], FormatDigits(7, float(v.volume[0]))) << "slot " << w;
        EXPECT_EQ(row[3], FormatDigits(7, float(v.mass[0]))) << "slot " << w;
        EXPECT_EQ(row.back(), "0") << "slot " << w;
        ++checked;
    }
    EXPECT_GT(checked, 1);
    EXPECT_NE(table.cells[std::size_t(damaged - slots.first) + 1].back(), "0");
}
INSTANTIATE_TEST_SUITE_P(StatTable, StatTableFixtureTest,
                         ::testing::Values(FixtureArea{"BrenaHourly", Model::Brena, Area::Hourly},
                                           FixtureArea{"BrenaDaily", Model::Brena, Area::Daily},
                                           FixtureArea{"BrenaMonthly", Model::Brena, Area::Monthly},
                                           FixtureArea{"OrlaHourly", Model::Orla, Area::Hourly},
                                           FixtureArea{"OrlaDaily", Model::Orla, Area::Daily},
                                           FixtureArea{"OrlaMonthly", Model::Orla, Area::Monthly}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorlex
