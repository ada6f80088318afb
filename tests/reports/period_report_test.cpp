// The daily and monthly reports' value blocks: the walk over the period, the rows of used
// records, the period cells and the summary of the meter's current totals.
#include <gtest/gtest.h>

#include "report_images.h"
#include "reports/report_blocks.h"
#include "stats/timer_layout.h"

namespace quorlex {
namespace {

using testing::Day;

// Tests the value blocks that BuildReportBlock makes for daily and monthly reports. Each test
// builds a stat window over a generated or hand-filled image, turns it into a ReportJob with
// testing::JobOf, builds the ValueBlock and checks cells by name. Column reads rows from..to of
// one column as text so a whole column can be compared at once: strings stay as they are, doubles
// are cut to int, int64 values are printed and any other cell becomes "". The summary tests write
// timer values at fixed offsets and check rows 8 to 12, and the monthly cases run over a table of
// period bounds.
std::vector<std::string> Column(const ValueBlock& block, const char* column, int from, int to) {
    std::vector<std::string> texts;
    for (int row = from; row <= to; ++row) {
        const CellValue& value = block.At(row, quorlex::Column(column));
        if (const auto* text = std::get_if<std::string>(&value))
            texts.push_back(*text);
        else if (const auto* number = std::get_if<double>(&value))
            texts.push_back(std::to_string(int(*number)));
        else if (const auto* integer = std::get_if<std::int64_t>(&value))
            texts.push_back(std::to_string(*integer));
        else
            texts.push_back("");
    }
    return texts;
}

// Passes hideFirst from the settings into the job, so the job and the settings given to
// BuildReportBlock agree. The empty last argument means no progress callback, while the steps test
// passes a counting one.
ValueBlock Block(const StatWindowModel& window,
                 const AppSettings& settings = DefaultAppSettings()) {
    return BuildReportBlock(testing::JobOf(window, settings.hideFirst != 0), settings, {});
}

class DailyReport : public ::testing::Test {
protected:
    // 60 days of a generated Vesko-Brena up to 17.03.08 14:05.
    static const StatImage& Image() {
        // A function-local static, so the 60-day image is generated once, on first use, and all
        // DailyReport tests share it read-only.
        static const StatImage image = testing::GeneratedImage(Model::Brena, 60);
        return image;
    }
};

TEST_F(DailyReport, ThePeriodsEndDayCountsWhole) {
    const auto window = testing::Window(Image(), DataType::Daily, Day(2008, 3, 1), Day(2008, 3, 3));
    const ValueBlock block = Block(window);
    // Row 15 is the first data row. Three days give three rows, and the empty row 18 shows that
    // the walk stops after the end day, which is included.
    EXPECT_EQ(Column(block, "AR", 15, 18),
              (std::vector<std::string>{"01.03", "02.03", "03.03", ""}));
    EXPECT_EQ(Column(block, "A", 15, 18),
              (std::vector<std::string>{"01.03", "02.03", "03.03", ""}));
    // AS holds each day's hours. The exact check below also pins the type: a daily AS cell is an
    // int64, while the monthly test expects doubles.
    EXPECT_EQ(Column(block, "AS", 15, 17), (std::vector<std::string>{"24", "24", "24"}));
    EXPECT_EQ(block.At("AS15"), CellValue(std::int64_t(24)));
    EXPECT_EQ(Column(block, "AT", 15, 15), std::vector<std::string>{"03"});
    EXPECT_EQ(Column(block, "AU", 15, 17), (std::vector<std::string>{"01", "02", "03"}));
    EXPECT_EQ(block.At("B1"), CellValue("Vesko-Brena"));
    // Row 8 holds the period as asked: begin in A8 and end in B8.
    EXPECT_EQ(block.At("A8"), CellValue("01.03.2008"));
    EXPECT_EQ(block.At("B8"), CellValue("03.03.2008"));
    // The day before the first record used, and the last one.
    EXPECT_EQ(block.At("C8"), CellValue("29.02.2008"));
    EXPECT_EQ(block.At("D8"), CellValue("03.03.2008"));
    // Daily rows have no flags and no hour columns.
    EXPECT_EQ(block.At("AQ15"), CellValue());
    EXPECT_EQ(block.At("B15"), CellValue());
}

TEST_F(DailyReport, ARowCarriesItsRecordDecodedAgainstThePreviousDay) {
    const auto window = testing::Window(Image(), DataType::Daily, Day(2008, 3, 1), Day(2008, 3, 3));
    const ReportJob job = testing::JobOf(window);
    const ValueBlock block = Block(window);
    int position = -1;
    // A record's position is areaBase plus its index in entryDates. Unused slots are nullopt and
    // never match.
    for (std::size_t k = 0; k < job.entryDates.size(); ++k)
        if (job.entryDates[k] == Day(2008, 3, 2)) position = job.areaBase + int(k);
    // Strictly greater: the area's first record has nothing before it to decode against.
    ASSERT_GT(position, job.areaBase);
    const DecodedValues v = DecodeRecord(window.image(), window.devInfo(), window.recordIndex(),
                                         position, 1, job.areaBase);
    // Row 16 is the period's second day, so each of its cells must equal the matching field of the
    // record decoded independently here.
    EXPECT_EQ(block.At("C16"), CellValue(v.heat[0]));
    EXPECT_EQ(block.At("G16"), CellValue(v.heatInc[0]));
    EXPECT_EQ(block.At("O16"), CellValue(v.massInc[0]));
    EXPECT_EQ(block.At("BP16"), CellValue(v.volumeInc[0]));
    EXPECT_EQ(block.At("AL16"), CellValue(v.timeInc[1]));
    // A daily increment is a day's worth: about 24 hours counted.
    EXPECT_NEAR(std::get<double>(block.At("AK16")), 24.0, 0.01);
}

TEST_F(DailyReport, APeriodLongerThan31DaysIsCutAfterItsBegin) {
    const auto window =
        testing::Window(Image(), DataType::Daily, Day(2008, 2, 1), Day(2008, 3, 15));
    const ValueBlock block = Block(window);
    EXPECT_EQ(block.At("B8"), CellValue("03.03.2008"));
    EXPECT_EQ(block.At("AR45"), CellValue("02.03"));
    EXPECT_EQ(block.At("AR46"), CellValue());
}

TEST_F(DailyReport, HideFirstKeepsTheAreasFirstEntryOut) {
    AppSettings settings = DefaultAppSettings();
    // Set here and on the window below: Block copies this flag into the job, and the window takes
    // its own.
    settings.hideFirst = 1;
    // The first daily entry is the oldest day, 17.01.08.
    const auto window = testing::Window(Image(), DataType::Daily, Day(2008, 1, 17),
                                        Day(2008, 1, 19), /*hideFirst=*/true);
    const ValueBlock block = Block(window, settings);
    // The hidden entry keeps its row, since AR still walks that day, but column A is empty for it.
    EXPECT_EQ(Column(block, "A", 15, 17), (std::vector<std::string>{"", "18.01", "19.01"}));
    // The first used record is now 18.01, so C8, the day before it, is 17.01.
    EXPECT_EQ(block.At("C8"), CellValue("17.01.2008"));
}

// The area's first record has none before it: its row keeps its totals, but its use of the
// day is unknown, not the totals themselves (which would make a day of thousands of hours).
TEST_F(DailyReport, TheAreasFirstRecordShowsNoUseOfItsDay) {
    const auto window = testing::Window(Image(), DataType::Daily, Day(2008, 1, 17),
                                        Day(2008, 1, 18));
    const ValueBlock block = Block(window);
    EXPECT_EQ(Column(block, "A", 15, 16), (std::vector<std::string>{"17.01", "18.01"}));
    // Heat, mass and volume increments, the time counters' increments and the balances.
    for (const char* column : {"G", "O", "BP", "BB", "AK", "AX", "AY", "BU", "BV"})
        EXPECT_TRUE(std::holds_alternative<std::string>(block.At(15, quorlex::Column(column))))
            << column;
    // The dash text depends on the column: AK gets the plain "---", while G gets the padded heat
    // text, the same one kDaily holds in record_cells_test.
    EXPECT_EQ(block.At("AK15"), CellValue("---"));
    EXPECT_EQ(block.At("G15"), CellValue("---       "));
    EXPECT_TRUE(std::holds_alternative<double>(block.At("C15")));   // the heat total
    EXPECT_TRUE(std::holds_alternative<double>(block.At("G16")));   // the next day's use
    EXPECT_TRUE(std::holds_alternative<double>(block.At("AK16")));
}

TEST(DailyReportWithoutRecords, ShowsTheRunningDatesStartingValues) {
    const auto window = testing::Window(testing::GeneratedImage(Model::Brena, 5), DataType::Daily,
                                        Day(2008, 3, 14), Day(2008, 3, 16));
    ReportJob job = testing::JobOf(window);
    // Clearing every entry date marks every slot unused while keeping the window's period, so no
    // row gets a record.
    std::fill(job.entryDates.begin(), job.entryDates.end(), std::nullopt);
    const ValueBlock block = BuildReportBlock(job, DefaultAppSettings(), {});
    // No record is used, so C8 and D8 keep the running dates' starting values. AR still lists the
    // period's days.
    EXPECT_EQ(block.At("C8"), CellValue("08.07.2082"));
    EXPECT_EQ(block.At("D8"), CellValue("30.12.1899"));
    EXPECT_EQ(block.At("AR15"), CellValue("14.03"));
    EXPECT_EQ(block.At("A15"), CellValue());
}

TEST(DailyReportSteps, OneProgressStepPerRecordOfThePeriod) {
    const auto window = testing::Window(testing::GeneratedImage(Model::Orla, 20), DataType::Daily,
                                        Day(2008, 10, 20), Day(2008, 10, 29));
    int steps = 0;
    // Oct 20 to 29 is ten days, one record each, and the callback runs once per record.
    BuildReportBlock(testing::JobOf(window), DefaultAppSettings(), [&] { ++steps; });
    EXPECT_EQ(steps, 10);
}

// The summary rows 8 to 12 from a timer region whose values the test writes.
TEST(ReportSummary, Vesko_BrenaCurrentTotalsOfTheSystemsFlowPositions) {
    StatImage image = testing::OneSystemBrena(0, 0x01);  // flow position 2 empty
    std::uint8_t* t = image.timer.data();
    t[762] = 2;  // scale code of channel 1
    // Each total is a big-endian u32 integer part with an f32 fraction beside it, added together:
    // 1163 + 0.5 = 1163.5, 2000 + 0.25 and 3000 + 0.75.
    WriteU32BE(t + 888, 1163);
    WriteF32BE(t + 864, 0.5f);
    WriteU32BE(t + 840, 2000);
    WriteF32BE(t + 816, 0.25f);
    WriteU32BE(t + 792, 3000);
    WriteF32BE(t + 768, 0.75f);
    // The time counter is in seconds here: 7200 / 3600 gives the 2.0 checked in E11, as 3600 × 5
    // gives 5.0 in the next test.
    WriteU32BE(t + 1028, 7200);
    // One record on the window's single day, so the period has a used record.
    testing::PutRecord(image, 864, {0, 5, 3, 8});
    const auto window = testing::Window(image, DataType::Daily, Day(2008, 3, 5), Day(2008, 3, 5));
    const ValueBlock block = Block(window);
    // F10 and F12 belong to flow position 2, which this system leaves empty, so they stay unset.
    testing::ExpectCells(block, {{"E8", CellValue("17.03.2008")},
                                 {"F8", CellValue("14:05")},
                                 {"E9", CellValue(1163.5 / (double(HeatDivisor(2)) * 1.163))},
                                 {"E10", CellValue(2000.25 / double(VolumeDivisor(2)))},
                                 {"E12", CellValue(3000.75 / double(VolumeDivisor(2)))},
                                 {"E11", CellValue(2.0)},
                                 {"F10", CellValue()},
                                 {"F12", CellValue()}});
}

TEST(ReportSummary, Vesko_OrlaWritesEveryMassPositionFromTheChannelsPlace) {
    StatImage image = testing::EmptyImage(Model::Orla);
    std::uint8_t* t = image.timer.data();
    t[0] = 1;
    // Type 3 with one flow channel, and that channel is number 2.
    t[1536] = 3;      // supply: one flow channel
    t[1536 + 5] = 1;  // channel 2
    const std::uint8_t clock[4] = {0x09, 0x03, 0x11, 0x08};
    std::copy(clock, clock + 4, t + 512);
    WriteU32BE(t + 600, 55);
    WriteF32BE(t + 552, 0.5f);
    // A position's mass is read at 584 plus 4 bytes per channel step. Channel 2 gives 700 + 0.25 =
    // 700.25 in E10.
    WriteU32BE(t + 584 + 4, 700);  // mass of channel 2
    WriteF32BE(t + 536 + 4, 0.25f);
    // Positions without a channel read 584 − 4, so F10 and G10 both show its 9.0.
    WriteU32BE(t + 584 - 4, 9);  // the place an empty position reads
    WriteU32BE(t + 568 + 4, 800);
    WriteU32BE(t + 620, 3600 * 5);
    testing::PutRecord(image, 1536, {0, 2, 11, 8});
    const auto window = testing::Window(image, DataType::Daily, Day(2008, 11, 2), Day(2008, 11, 2));
    const ValueBlock block = Block(window);
    testing::ExpectCells(block, {{"B1", CellValue("Vesko-Orla")},
                                 {"E8", CellValue("03.11.2008")},
                                 {"F8", CellValue("09:00")},
                                 {"E9", CellValue(55.5)},
                                 {"E10", CellValue(700.25)},
                                 {"F10", CellValue(9.0)},
                                 {"G10", CellValue(9.0)},
                                 {"BA10", CellValue(800.0)},
                                 {"E11", CellValue(5.0)}});
}

// Vesko-Brena monthly records of the first days of the months given (month, year).
StatImage Months(std::initializer_list<std::pair<int, int>> months) {
    // Records go into consecutive slots from 1232, one per pair. Each is dated the 1st of its
    // month, and year 8 yields the label year 2008.
    StatImage image = testing::OneSystemBrena(0);
    int slot = 1232;
    for (const auto& [month, year] : months) testing::PutRecord(image, slot++, {0, 1, month, year});
    return image;
}

// The name becomes the test's suffix through the generator at the end of INSTANTIATE_TEST_SUITE_P.
struct MonthlyCase {
    const char* name;
    Date begin, end;
    std::vector<std::string> labels;  // AR from row 15 on, up to the first empty one
};

class MonthlyPeriodTest : public ::testing::TestWithParam<MonthlyCase> {};

TEST_P(MonthlyPeriodTest, StepsOneMonthAtATimeFromTheRunningDate) {
    const MonthlyCase& c = GetParam();
    const auto window = testing::Window(Months({{1, 8}, {2, 8}, {3, 8}, {4, 8}}), DataType::Monthly,
                                        c.begin, c.end);
    const ValueBlock block = Block(window);
    // Reads one row past the expected labels, so the row after them must be empty. That proves the
    // walk stopped and did not just run off the table.
    std::vector<std::string> labels = Column(block, "AR", 15, 15 + int(c.labels.size()));
    EXPECT_EQ(labels.back(), "");
    labels.pop_back();
    EXPECT_EQ(labels, c.labels);
}

INSTANTIATE_TEST_SUITE_P(
    Periods, MonthlyPeriodTest,
    ::testing::Values(
        MonthlyCase{
            "MidJanuaryToMarch10", Day(2008, 1, 15), Day(2008, 3, 10), {"01.2008", "02.2008"}},
        // From the 31st: 29 February, then the 29th of each month, so April 29 still counts.
        MonthlyCase{"From31stJanuary",
                    Day(2008, 1, 31),
                    Day(2008, 4, 29),
                    {"01.2008", "02.2008", "03.2008", "04.2008"}},
        MonthlyCase{"OneMonth", Day(2008, 2, 1), Day(2008, 2, 1), {"02.2008"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Feb 2008 to Mar 2009 gives 14 rows, 15 to 28.
TEST(MonthlyReport, HoursOfTheMonthAndTheUsedRecordsRowNumber) {
    const auto window = testing::Window(Months({{2, 8}, {3, 8}}), DataType::Monthly,
                                        Day(2008, 2, 1), Day(2009, 3, 1));
    const ValueBlock block = Block(window);
    // Hours per month are days × 24: 29 × 24 = 696 for the leap February, 31 × 24 = 744 for March,
    // and 28 × 24 = 672 in row 27 for the next February. BZ numbers only the rows that used a
    // record, two here. C8 is the day before the first used record.
    testing::ExpectCells(block, {{"A13", CellValue("Среднемесячные")},
                                 {"AS15", CellValue(696.0)},
                                 {"AS16", CellValue(744.0)},
                                 {"AS27", CellValue(672.0)},
                                 {"A15", CellValue("02.2008")},
                                 {"BZ15", CellValue(std::int64_t(1))},
                                 {"BZ16", CellValue(std::int64_t(2))},
                                 {"BZ17", CellValue()},
                                 {"AT15", CellValue()},
                                 {"AR28", CellValue("03.2009")},
                                 {"C8", CellValue("31.01.2008")},
                                 {"D8", CellValue("01.03.2008")}});
}

}  // namespace
}  // namespace quorlex
