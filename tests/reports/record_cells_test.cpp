// The cells of one record: the near-zero rule with each report's dash texts, and the mass and
// volume balances.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "report_images.h"
#include "reports/report_parts.h"

namespace quorlex {
namespace {

// Tests WriteRecordCells, which writes one decoded record into one row of a ValueBlock. The
// DashTexts argument picks the text that replaces a value within 0.001 of zero. The cases show its
// four entries go to heat, mass and volume, temperature, and pressure cells, in that order:
// kHourly and kDaily differ only in padding. Mass and volume balances put the channel 1−2
// difference on the larger channel's side and a dash on the other. ValueBlock naming and bounds
// are checked last.
constexpr DashTexts kHourly{"---", "---    ", "---    ", "---"};
constexpr DashTexts kDaily{"---       ", "---       ", "---     ", "---"};

// Picks which DecodedValues array Put writes. Put writes only element 0, the first channel or
// position.
enum class Field { HeatInc, MassInc, VolumeInc, Temp, Press };

struct NearZeroCase {
    const char* name;
    Field field;
    double value;
    bool daily;
    std::vector<std::string> cells;  // every cell the value goes to
    CellValue expected;
};

void Put(DecodedValues& v, Field field, double value) {
    switch (field) {
        case Field::HeatInc:
            v.heatInc[0] = value;
            break;
        case Field::MassInc:
            v.massInc[0] = value;
            break;
        case Field::VolumeInc:
            v.volumeInc[0] = value;
            break;
        case Field::Temp:
            v.temp[0] = value;
            break;
        case Field::Press:
            v.press[0] = value;
            break;
    }
}

class NearZeroTest : public ::testing::TestWithParam<NearZeroCase> {};

TEST_P(NearZeroTest, ShowsTheDashTextOfItsCellOrTheNumber) {
    const NearZeroCase& c = GetParam();
    // Every other field stays at its default, so only the field under test can produce a dash.
    DecodedValues v;
    // The second channel stays far off, so the balances take no part.
    v.massInc[1] = v.volumeInc[1] = 50.0;
    Put(v, c.field, c.value);
    ValueBlock block;
    // The same record goes to row 20 in every case. Only the dash set changes between daily and
    // hourly cases.
    WriteRecordCells(block, 20, v, c.daily ? kDaily : kHourly);
    for (const std::string& cell : c.cells) EXPECT_EQ(block.At(cell), c.expected) << cell;
}

// Stands for a damaged reading: the NaN case expects the dash text, not a number.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cells, NearZeroTest,
    ::testing::Values(
        NearZeroCase{"HourlyHeatOf0_0005", Field::HeatInc, 0.0005, false, {"G20"}, "---"},
        NearZeroCase{"HourlyMassOfMinus0_0009", Field::MassInc, -0.0009, false, {"O20"}, "---    "},
        NearZeroCase{"HourlyVolumeAtTheLimit",
                     Field::VolumeInc,
                     double(0.000999f),
                     false,
                     {"BP20", "BB20"},
                     "---    "},
        NearZeroCase{
            "HourlyTemperatureInBothColumns", Field::Temp, 0.0, false, {"S20", "W20"}, "---    "},
        NearZeroCase{"HourlyPressure", Field::Press, 0.0001, false, {"AA20"}, "---"},
        NearZeroCase{
            "DailyVolumeOf0_0004", Field::VolumeInc, 0.0004, true, {"BB20", "BP20"}, "---       "},
        NearZeroCase{"DailyHeat", Field::HeatInc, 0.0, true, {"G20"}, "---       "},
        NearZeroCase{"DailyTemperature", Field::Temp, -0.0002, true, {"S20", "W20"}, "---     "},
        NearZeroCase{"DailyPressure", Field::Press, 0.0, true, {"AA20"}, "---"},
        NearZeroCase{"JustAboveTheLimitIsANumber", Field::HeatInc, 0.001, false, {"G20"}, 0.001},
        NearZeroCase{"NegativeBeyondTheLimitIsANumber", Field::MassInc, -0.5, true, {"O20"}, -0.5},
        NearZeroCase{
            "ADamagedValueIsNoNumber", Field::Temp, kNaN, true, {"S20", "W20"}, "---     "}),
    [](const auto& info) { return std::string(info.param.name); });

// massSecondSide is AX and massFirstSide is AY. The volume balance in BU/BV is expected to match
// them.
struct BalanceCase {
    const char* name;
    double channel1, channel2;
    CellValue massSecondSide, massFirstSide;  // AX, AY
};

class BalanceTest : public ::testing::TestWithParam<BalanceCase> {};

TEST_P(BalanceTest, TheLargerChannelsSideShowsTheDifference) {
    const BalanceCase& c = GetParam();
    DecodedValues v;
    // Channels 3 and 4 are zero, so only channels 1 and 2 form the balance.
    v.massInc = {c.channel1, c.channel2, 0, 0};
    v.volumeInc = {c.channel1, c.channel2, 0, 0};
    ValueBlock block;
    WriteRecordCells(block, 30, v, kHourly);
    EXPECT_EQ(block.At("AX30"), c.massSecondSide);
    EXPECT_EQ(block.At("AY30"), c.massFirstSide);
    // The volume balance follows the same rule.
    EXPECT_EQ(block.At("BU30"), c.massSecondSide);
    EXPECT_EQ(block.At("BV30"), c.massFirstSide);
}

INSTANTIATE_TEST_SUITE_P(
    Balances, BalanceTest,
    ::testing::Values(BalanceCase{"SupplyLarger", 12.5, 10.0, "---    ", 2.5},
                      BalanceCase{"ReturnLarger", 10.0, 12.5, 2.5, "---    "},
                      BalanceCase{"EqualIsNearZeroOnBothSides", 7.0, 7.0, "---    ", "---    "},
                      BalanceCase{"DifferenceNearZero", 7.0005, 7.0, "---    ", "---    "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordCells, PositionsGoToTheirFourColumnsAndCountersToTheirSix) {
    DecodedValues v;
    v.heat = {1, 2, 3, 4};
    v.mass = {5, 6, 7, 8};
    v.volume = {9, 10, 11, 12};
    for (int k = 0; k < kTimeCounters; ++k) {
        v.timeTotal[k] = 100 + k;
        v.timeInc[k] = 200 + k;
    }
    ValueBlock block;
    WriteRecordCells(block, 15, v, kDaily);
    // Heat positions fill C..F, mass K..N and volume BK..BN, and BA repeats volume position 1. The
    // six time totals fill AE..AJ (AJ = 100 + 5) and the increments AK..AP.
    testing::ExpectCells(block, {{"C15", CellValue(1.0)},
                                 {"F15", CellValue(4.0)},
                                 {"K15", CellValue(5.0)},
                                 {"N15", CellValue(8.0)},
                                 {"BK15", CellValue(9.0)},
                                 {"BN15", CellValue(12.0)},
                                 {"BA15", CellValue(9.0)},
                                 {"AE15", CellValue(100.0)},
                                 {"AJ15", CellValue(105.0)},
                                 {"AK15", CellValue(200.0)},
                                 {"AP15", CellValue(205.0)}});
    // No flags text and no other row.
    testing::ExpectCells(block, {{"AQ15", CellValue()}, {"C16", CellValue()}});
}

TEST(ValueBlock, NamesCellsAndRefusesCellsOutsideIt) {
    // Columns count in base 26 from A = 1: BV = 2 × 26 + 22 = 74 and CB = 3 × 26 + 2 = 80.
    EXPECT_EQ(CellName(1, 1), "A1");
    EXPECT_EQ(CellName(38, Column("BV")), "BV38");
    EXPECT_EQ(CellName(80, 80), "CB80");
    EXPECT_EQ(Column("CB"), 80);
    ValueBlock block;
    block.Set("BV38", std::string("x"));
    EXPECT_EQ(block.At(38, 74), CellValue(std::string("x")));
    // The block is 80 × 80: row 81 and column CC (81) throw, as does a name without a row.
    EXPECT_THROW(block.Set(81, 1, 1.0), std::out_of_range);
    EXPECT_THROW(block.Set("CC1", 1.0), std::out_of_range);
    EXPECT_THROW(block.At("A"), std::out_of_range);
}

}  // namespace
}  // namespace quorlex
