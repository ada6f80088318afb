// The statistics window's selection period by period, and the consumption chart drawn from
// it: which record stands for each hour, day or month, and where the chart leaves a gap.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <set>

#include "case_names.h"
#include "fixtures/fixture_builder.h"
#include "stats/consumption_chart.h"
#include "stats/period_slots.h"
#include "stats/record_layout.h"
#include "test_images.h"

namespace quorlex {
namespace {

using namespace std::chrono;
using testing::PutRecord;

// The slot the hand-built image below uses for its daily records. Slots 0 to 2 hold its hourly
// ones, and positions come back as these slot numbers.
constexpr int kBrenaDaily = 864;

Date D(int y, unsigned m, unsigned d) { return Date{year{y}, month{m}, day{d}}; }
// Goes through sys_days, so adding days crosses month and year ends. AddDays(D(2008, 3, 16), -59)
// is 17.01.08.
Date AddDays(Date date, int n) { return Date{sys_days{date} + days{n}}; }

// Fills a window built for a fixed date. The tests then choose the data type, the period or the
// lines on the filled window.
StatWindowModel Window(StatImage image, StatWindowSettings settings = {}) {
    StatWindowModel window(D(2024, 6, 1), settings);
    window.Fill(std::move(image));
    return window;
}

// The window showing the data type over the period, its lines selected as the pickers do.
StatWindowModel WindowOver(StatImage image, DataType type, Date beg, Date end,
                           StatWindowSettings settings = {}) {
    StatWindowModel window = Window(std::move(image), settings);
    window.SetDataType(type);
    window.SetPeriod(beg, end);
    return window;
}

// The slot of the area whose record closes the period of the key (hour byte ignored).
int SlotClosing(const StatImage& image, Area area, PackedStamp key) {
    const AreaSlots& slots = LayoutOf(image.model).area(area);
    for (int s = slots.first; s < slots.first + slots.count; ++s)
        if ((PackStamp(image.record(s) + SortStampOf(image.model)) & 0xFFFFFF00u) == key) return s;
    // With no match the test fails, and the area's first slot is returned so the caller can carry
    // on.
    ADD_FAILURE() << "no record closes " << std::hex << key;
    return slots.first;
}

void BreakRecord(StatImage& image, Area area, Date day) {
    // Spoiling the checksum makes the window treat that record as damaged.
    fixtures::BreakChecksum(
        fixtures::RecordAt(image.flash, image.model, SlotClosing(image, area, DateToKey(day))));
}

// Default meters run to 17.03.08 14:05 (Vesko-Brena) and 03.11.08 09:41 (Vesko-Orla): the
// newest daily record closes the day before, the newest hourly one the hour before.
struct MeterCase {
    const char* name;
    Model model;
    Date lastDay;      // of the daily records
    // 14 for a clock at 14:05 means that hours 0 to 13 have closed records.
    int hoursOfClock;  // hourly records of the clock's day
};
const MeterCase kMeters[] = {{"Brena", Model::Brena, D(2008, 3, 16), 14},
                             {"Orla", Model::Orla, D(2008, 11, 2), 9}};

class PeriodOfMeterTest : public ::testing::TestWithParam<MeterCase> {
protected:
    // Sixty days of records, so the oldest daily record closes Last() − 59.
    StatImage Image() const { return fixtures::DefaultImage(GetParam().model, 60); }
    Date Last() const { return GetParam().lastDay; }
};
INSTANTIATE_TEST_SUITE_P(Period, PeriodOfMeterTest, ::testing::ValuesIn(kMeters), testing::RowName);

TEST_P(PeriodOfMeterTest, EachDayOfThePeriodHasTheRecordThatClosesIt) {
    // Ten days, ending on the newest closed day.
    const Date beg = AddDays(Last(), -9);
    const StatWindowModel window = WindowOver(Image(), DataType::Daily, beg, Last());
    const SelectedPeriod period = SelectPeriod(window);
    EXPECT_EQ(period.type, DataType::Daily);
    EXPECT_EQ(period.areaBase, LayoutOf(GetParam().model).area(Area::Daily).first);
    ASSERT_EQ(period.parts.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const PeriodSlot& slot = period.parts[i];
        EXPECT_EQ(slot.key, DateToKey(AddDays(beg, i))) << i;
        ASSERT_TRUE(slot.position) << i;
        // The position indexes recordIndex, whose entry there carries the same key as the slot.
        EXPECT_EQ(window.recordIndex()[*slot.position].key, slot.key) << i;
    }
}

TEST_P(PeriodOfMeterTest, ADamagedRecordLeavesItsDayEmpty) {
    StatImage image = Image();
    // The broken day is the third of the five shown, so only index 2 has no position.
    BreakRecord(image, Area::Daily, AddDays(Last(), -2));
    const StatWindowModel window =
        WindowOver(std::move(image), DataType::Daily, AddDays(Last(), -4), Last());
    const SelectedPeriod period = SelectPeriod(window);
    ASSERT_EQ(period.parts.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(period.parts[i].position.has_value(), i != 2) << i;
}

TEST_P(PeriodOfMeterTest, DaysBeforeTheFirstRecordAreEmptySlots) {
    const Date first = AddDays(Last(), -59);
    // Three days before the oldest record and two from it: slots 0 to 2 are empty and slot 3 is
    // the area's first record.
    const StatWindowModel window =
        WindowOver(Image(), DataType::Daily, AddDays(first, -3), AddDays(first, 1));
    const SelectedPeriod period = SelectPeriod(window);
    ASSERT_EQ(period.parts.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(period.parts[i].position.has_value(), i >= 3) << i;
    // The oldest daily record sits at the first slot of its area.
    EXPECT_EQ(period.parts[3].position, period.areaBase);
}

TEST_P(PeriodOfMeterTest, TheSelectedDayHas24HoursOfWhichTheClocksDayHasTheFirstOnes) {
    StatWindowModel window = Window(Image());
    window.SetDataType(DataType::Hourly);
    // The last hourly line is the clock's own day, Last() + 1, whose hours are still being
    // recorded.
    const int lastLine = int(window.lines().size()) - 1;
    window.SelectLines({lastLine});
    const SelectedPeriod period = SelectPeriod(window);
    ASSERT_EQ(period.parts.size(), 24u);
    const PackedStamp dayKey = DateToKey(AddDays(Last(), 1));
    for (int h = 0; h < 24; ++h) {
        const PeriodSlot& slot = period.parts[h];
        // Each hour slot is the day's key with the hour in BCD in the low byte, so hour 13 adds
        // 0x13.
        EXPECT_EQ(slot.key, dayKey | ByteToBcd(h)) << h;
        // The Vesko-Brena clock at 14:05 gives records for hours 0 to 13 and none for hours 14 to
        // 23.
        EXPECT_EQ(slot.position.has_value(), h < GetParam().hoursOfClock) << h;
        if (slot.position) {
            EXPECT_EQ(window.recordIndex()[*slot.position].key, slot.key) << h;
        }
    }
}

TEST_P(PeriodOfMeterTest, NothingSelectedGivesNoSlots) {
    StatWindowModel window = Window(Image());
    // Choosing a type without choosing lines, or using a window that was never filled, gives no
    // slots.
    EXPECT_TRUE(SelectPeriod(window).parts.empty());
    window.SetDataType(DataType::Hourly);
    EXPECT_TRUE(SelectPeriod(window).parts.empty());
    EXPECT_TRUE(SelectPeriod(StatWindowModel(D(2008, 3, 17))).parts.empty());
}

TEST_P(PeriodOfMeterTest, HideFirstLeavesTheAreasFirstRecordOut) {
    const Date first = AddDays(Last(), -59);
    // With hideFirst, the area's first record is not used, so the first day has no position even
    // though a record closes it.
    const StatWindowModel window = WindowOver(Image(), DataType::Daily, first, AddDays(first, 2),
                                              StatWindowSettings{.hideFirst = true});
    const SelectedPeriod period = SelectPeriod(window);
    ASSERT_EQ(period.parts.size(), 3u);
    EXPECT_FALSE(period.parts[0].position);
    EXPECT_EQ(period.parts[1].position, period.areaBase + 1);
    EXPECT_EQ(period.parts[2].position, period.areaBase + 2);
}

TEST(Period, MonthsRunFromTheStartsMonthToTheEndsMonth) {
    // 400 days up to 17.03.08: monthly records close the months from February 2007 on.
    const StatWindowModel window = WindowOver(fixtures::DefaultImage(Model::Brena, 400),
                                              DataType::Monthly, D(2007, 11, 1), D(2008, 2, 1));
    const SelectedPeriod period = SelectPeriod(window);
    ASSERT_EQ(period.parts.size(), 4u);
    const Date starts[] = {D(2007, 11, 1), D(2007, 12, 1), D(2008, 1, 1), D(2008, 2, 1)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(period.parts[i].key, DateToKey(starts[i])) << i;
        ASSERT_TRUE(period.parts[i].position) << i;
        const PackedStamp key = window.recordIndex()[*period.parts[i].position].key;
        // Each month's slot is keyed by the month's first day. The record chosen for it matches
        // the key with the two low bytes dropped, that is, on year and month, whatever day the
        // record carries.
        EXPECT_EQ(key & 0xFFFF0000u, DateToKey(starts[i]) & 0xFFFF0000u) << i;
    }
}

TEST(Period, AMonthlyPeriodEndsWithTheYearsARecordCanCarry) {
    // An end in 2150 is cut at the last year a record can carry. January 2008 to December 2099 is
    // 92 years of 12 months.
    const StatWindowModel window = WindowOver(fixtures::DefaultImage(Model::Brena, 400),
                                              DataType::Monthly, D(2008, 1, 1), D(2150, 1, 1));
    const SelectedPeriod period = SelectPeriod(window);
    ASSERT_EQ(period.parts.size(), std::size_t(92 * 12));
    EXPECT_EQ(period.parts.back().key, DateToKey(D(2099, 12, 1)));
    EXPECT_TRUE(period.parts[0].position);
    // The clock is in March 2008, so no monthly record closes that month.
    EXPECT_FALSE(period.parts[2].position);  // March 2008 is not closed yet
}

TEST(Period, TheFirstRecordOfAnHourAndTheLastOfADayStand) {
    StatImage image = testing::EmptyImage(Model::Brena);
    // Stamps read as hour, day, month, year.
    PutRecord(image, 0, {4, 17, 3, 8});
    PutRecord(image, 1, {5, 17, 3, 8});
    PutRecord(image, 2, {5, 17, 3, 8});  // the clock was set back: hour 5 again
    PutRecord(image, kBrenaDaily, {0, 17, 3, 8});
    PutRecord(image, kBrenaDaily + 1, {0, 17, 3, 8});
    StatWindowModel daily = WindowOver(image, DataType::Daily, D(2008, 3, 17), D(2008, 3, 17));
    ASSERT_EQ(SelectPeriod(daily).parts.size(), 1u);
    // When two daily records carry the same day, the later slot stands.
    EXPECT_EQ(SelectPeriod(daily).parts[0].position, kBrenaDaily + 1);

    StatWindowModel hourly = WindowOver(image, DataType::Hourly, D(2008, 3, 17), D(2008, 3, 17));
    const SelectedPeriod period = SelectPeriod(hourly);
    ASSERT_EQ(period.parts.size(), 24u);
    // When two records carry hour 5, the first one stands. Hour 6 has no record.
    EXPECT_EQ(period.parts[4].position, 0);
    EXPECT_EQ(period.parts[5].position, 1);
    EXPECT_FALSE(period.parts[6].position);
}

// --- the chart -------------------------------------------------------------------------------

DecodedValues Decoded(const StatWindowModel& window, int position, int system, int areaBase) {
    // Decodes one record for a system, relative to the area's first slot, as the chart should show
    // it.
    return DecodeRecord(window.image(), window.devInfo(), window.recordIndex(), position, system,
                        areaBase);
}

struct ChartCase {
    const char* name;
    Model model;
    int system;
    // The series names expected for each quantity, in order.
    std::vector<std::string> heat, mass, volume, temperatures;
};
class ChartCellsTest : public ::testing::TestWithParam<ChartCase> {};
INSTANTIATE_TEST_SUITE_P(
    Chart, ChartCellsTest,
    ::testing::Values(
        // Vesko-Brena: heating on channels 1 and 2, hot water on 3 and 4 (its positions 1, 2),
        // a flow meter on 5 with a programmed temperature.
        ChartCase{"BrenaHeating",
                  Model::Brena,
                  1,
                  {"ΔQ1", "ΔQ2"},
                  {"ΔM1", "ΔM2"},
                  {"ΔV1", "ΔV2"},
                  {"t1", "t2"}},
        ChartCase{"BrenaHotWater",
                  Model::Brena,
                  2,
                  {"ΔQ1", "ΔQ2"},
                  {"ΔM1", "ΔM2"},
                  {"ΔV1", "ΔV2"},
                  {"t1", "t2"}},
        ChartCase{"BrenaFlowMeter", Model::Brena, 3, {"ΔQ1"}, {"ΔM1"}, {"ΔV1"}, {"t1"}},
        // Vesko-Orla: heat is the system's; an open system (type 10) on two flow channels.
        ChartCase{"OrlaOpen",
                  Model::Orla,
                  1,
                  {"ΔQ1"},
                  {"ΔM1", "ΔM2"},
                  {"ΔV1", "ΔV2"},
                  {"t1", "t2", "t3"}},
        ChartCase{"OrlaFlowMeter", Model::Orla, 3, {"ΔQ1"}, {"ΔM1"}, {"ΔV1"}, {}}),
    testing::RowName);

std::vector<std::string> Names(const std::vector<ChartSeries>& series) {
    std::vector<std::string> names;
    for (const ChartSeries& s : series) names.push_back(s.name);
    return names;
}

TEST_P(ChartCellsTest, BarsAreTheIncrementsAndLinesTheTemperaturesOfEachRecord) {
    const ChartCase& c = GetParam();
    StatImage image = fixtures::DefaultImage(c.model, 60);
    const Date last = c.model == Model::Orla ? D(2008, 11, 2) : D(2008, 3, 16);
    // Seven days, ending on the model's newest closed day.
    StatWindowModel window = WindowOver(std::move(image), DataType::Daily, AddDays(last, -6), last);
    window.SelectSystem(c.system);
    const ConsumptionChart chart = BuildConsumptionChart(window);
    EXPECT_EQ(chart.system, c.system);
    EXPECT_EQ(Names(chart.barsOf(ChartQuantity::Heat)), c.heat);
    EXPECT_EQ(Names(chart.barsOf(ChartQuantity::Mass)), c.mass);
    EXPECT_EQ(Names(chart.barsOf(ChartQuantity::Volume)), c.volume);
    EXPECT_EQ(Names(chart.temperatures), c.temperatures);
    ASSERT_EQ(chart.categories.size(), 7u);

    const SelectedPeriod period = SelectPeriod(window);
    // The name's last character, less one, indexes the decoded arrays: "ΔM2" reads index 1. Every
    // name here ends in a single digit.
    const auto positionOf = [](const ChartSeries& s) {
        return std::stoi(s.name.substr(s.name.size() - 1)) - 1;
    };
    for (std::size_t i = 0; i < 7; ++i) {
        ASSERT_TRUE(period.parts[i].position);
        EXPECT_FALSE(chart.missing[i]);
        const DecodedValues v =
            Decoded(window, *period.parts[i].position, c.system, period.areaBase);
        for (const ChartSeries& s : chart.barsOf(ChartQuantity::Heat))
            EXPECT_EQ(s.values[i], v.heatInc[positionOf(s)]) << s.name << " " << i;
        for (const ChartSeries& s : chart.barsOf(ChartQuantity::Mass))
            EXPECT_EQ(s.values[i], v.massInc[positionOf(s)]) << s.name << " " << i;
        for (const ChartSeries& s : chart.barsOf(ChartQuantity::Volume))
            EXPECT_EQ(s.values[i], v.volumeInc[positionOf(s)]) << s.name << " " << i;
        for (const ChartSeries& s : chart.temperatures)
            EXPECT_EQ(s.values[i], v.temp[positionOf(s)]) << s.name << " " << i;
    }
    // A day's increment of a running meter is a positive amount, not a total.
    EXPECT_GT(*chart.barsOf(ChartQuantity::Mass)[0].values[3], 0.0);
    EXPECT_LT(*chart.barsOf(ChartQuantity::Mass)[0].values[3],
              Decoded(window, *period.parts[3].position, c.system, period.areaBase).mass[0]);
}

// Every series of the chart has no value at the category.
void ExpectGap(const ConsumptionChart& chart, std::size_t i) {
    // Covers every bar series of every quantity and every temperature line.
    for (const auto& series : chart.bars)
        for (const ChartSeries& s : series) EXPECT_FALSE(s.values[i]) << s.name << " " << i;
    for (const ChartSeries& s : chart.temperatures) EXPECT_FALSE(s.values[i]) << s.name << " " << i;
}

TEST(Chart, AMissingRecordIsAGapNotAZero) {
    StatImage image = fixtures::DefaultImage(Model::Brena, 60);
    // 12.03 is the third of the five days, which is index 2.
    BreakRecord(image, Area::Daily, D(2008, 3, 12));
    const StatWindowModel window =
        WindowOver(std::move(image), DataType::Daily, D(2008, 3, 10), D(2008, 3, 14));
    const ConsumptionChart chart = BuildConsumptionChart(window);
    EXPECT_EQ(chart.missing, (std::vector<bool>{false, false, true, false, false}));
    ExpectGap(chart, 2);
    // The neighbouring days keep their values: heat on 11.03 and temperature on 13.03.
    EXPECT_TRUE(chart.barsOf(ChartQuantity::Heat)[0].values[1]);
    EXPECT_TRUE(chart.temperatures[0].values[3]);
}

TEST(Chart, TheAreasFirstRecordHasTemperaturesButNoIncrements) {
    // The first daily record closes 17.01.08: 60 days up to 16.03.08.
    const StatWindowModel window = WindowOver(fixtures::DefaultImage(Model::Brena, 60),
                                              DataType::Daily, D(2008, 1, 15), D(2008, 1, 18));
    const ConsumptionChart chart = BuildConsumptionChart(window);
    // Categories 0 and 1 fall before the oldest record. Category 2 is that record's day, with
    // temperatures but no increment, since no earlier record exists to subtract. Increments start
    // at category 3.
    EXPECT_EQ(chart.missing, (std::vector<bool>{true, true, false, false}));
    for (const auto& series : chart.bars) {
        ASSERT_FALSE(series.empty());
        for (const ChartSeries& s : series) {
            EXPECT_FALSE(s.values[2]) << s.name;
            EXPECT_TRUE(s.values[3]) << s.name;
        }
    }
    EXPECT_TRUE(chart.temperatures[0].values[2]);
}

TEST(Chart, ADamagedValueIsAGapOfItsSeriesAlone) {
    StatImage image = fixtures::DefaultImage(Model::Brena, 60);
    const int slot = SlotClosing(image, Area::Daily, DateToKey(D(2008, 3, 12)));
    const auto record = fixtures::RecordAt(image.flash, Model::Brena, slot);
    // The heat of channel 1 in that record, and so its increment and the next day's.
    WriteF32BE(record.data() + brena_record::kHeatFloat, std::numeric_limits<float>::quiet_NaN());
    // Resealing restores the checksum, so the record counts as whole and only that one value is
    // damaged.
    fixtures::SealRecord(record, Model::Brena);
    const StatWindowModel window =
        WindowOver(std::move(image), DataType::Daily, D(2008, 3, 11), D(2008, 3, 14));
    const ConsumptionChart chart = BuildConsumptionChart(window);
    // No category is missing, because every record is intact.
    EXPECT_EQ(chart.missing, (std::vector<bool>(4, false)));
    const ChartSeries& q1 = chart.barsOf(ChartQuantity::Heat)[0];
    EXPECT_EQ(q1.values[0].has_value(), true);
    // The NaN spoils the increment of 12.03 and that of 13.03, which subtracts it. 11.03 and 14.03
    // keep their values.
    EXPECT_FALSE(q1.values[1]);
    EXPECT_FALSE(q1.values[2]);
    EXPECT_TRUE(q1.values[3]);
    // The other series of that day keep their values.
    EXPECT_TRUE(chart.barsOf(ChartQuantity::Heat)[1].values[1]);
    EXPECT_TRUE(chart.barsOf(ChartQuantity::Mass)[0].values[1]);
}

struct LabelCase {
    const char* name;
    DataType type;
    Date beg, end;
    std::vector<std::string> first;  // the first two labels
    const char* last;
    // The text of the whole period, as the chart shows it.
    const char* period;
};
class ChartLabelsTest : public ::testing::TestWithParam<LabelCase> {};
TEST_P(ChartLabelsTest, LabelEachPeriod) {
    const LabelCase& c = GetParam();
    StatWindowModel window =
        WindowOver(fixtures::DefaultImage(Model::Brena, 400), c.type, c.beg, c.end);
    // The second-to-last hourly line is the day before the clock's, 16.03.08.
    if (c.type == DataType::Hourly) window.SelectLines({int(window.lines().size()) - 2});
    const ConsumptionChart chart = BuildConsumptionChart(window);
    ASSERT_GE(chart.categories.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(chart.categories.begin(), chart.categories.begin() + 2),
              c.first);
    EXPECT_EQ(chart.categories.back(), c.last);
    // There is one missing flag per category.
    EXPECT_EQ(chart.missing.size(), chart.categories.size());
    EXPECT_EQ(chart.period, c.period);
}
// The hourly case shows the day before the clock's day: 16.03.08.
const LabelCase kLabelCases[] = {
    {"Hourly", DataType::Hourly, D(2008, 3, 16), D(2008, 3, 16), {"00", "01"}, "23", "16.03.2008"},
    {"Daily",
     DataType::Daily,
     D(2008, 2, 28),
     D(2008, 3, 2),
     {"28.02", "29.02"},
     "02.03",
     "28.02.2008 – 02.03.2008"},
    {"Monthly",
     DataType::Monthly,
     D(2007, 12, 1),
     D(2008, 2, 1),
     {"12.2007", "01.2008"},
     "02.2008",
     "12.2007 – 02.2008"}};
INSTANTIATE_TEST_SUITE_P(Chart, ChartLabelsTest, ::testing::ValuesIn(kLabelCases),
                         testing::RowName);

TEST(Chart, ALongestDailyPeriodHasALabelForEachDay) {
    // 32 days from the 15th: the 15th comes twice, in two months.
    const StatWindowModel window = WindowOver(fixtures::DefaultImage(Model::Brena, 60),
                                              DataType::Daily, D(2008, 1, 15), D(2008, 2, 20));
    const ConsumptionChart chart = BuildConsumptionChart(window);
    // From 15.01 to 20.02, the period stops after 32 days, at 15.02. The labels carry the month,
    // so the two 15ths differ.
    ASSERT_EQ(chart.categories.size(), 32u);
    EXPECT_EQ(chart.categories.front(), "15.01");
    EXPECT_EQ(chart.categories.back(), "15.02");
    EXPECT_EQ(std::set<std::string>(chart.categories.begin(), chart.categories.end()).size(), 32u);
}

TEST(Chart, FollowsTheSystemAndTheDataType) {
    StatWindowModel window = WindowOver(fixtures::DefaultImage(Model::Brena, 60), DataType::Daily,
                                        D(2008, 3, 10), D(2008, 3, 12));
    const ConsumptionChart heating = BuildConsumptionChart(window);
    window.SelectSystem(2);
    const ConsumptionChart hotWater = BuildConsumptionChart(window);
    EXPECT_EQ(hotWater.system, 2);
    // System 2 gives different mass bars over the same days.
    EXPECT_NE(heating.barsOf(ChartQuantity::Mass)[0].values,
              hotWater.barsOf(ChartQuantity::Mass)[0].values);
    // Going to hourly keeps the first selected day: its 24 hours.
    window.SetDataType(DataType::Hourly);
    const ConsumptionChart hours = BuildConsumptionChart(window);
    EXPECT_EQ(hours.type, DataType::Hourly);
    EXPECT_EQ(hours.categories.size(), 24u);
    // All 24 hours of 10.03.08 have records.
    EXPECT_EQ(hours.missing, std::vector<bool>(24, false));
}

TEST(Chart, AnEmptySelectionHasNoCategories) {
    // The window is filled, but nothing is selected.
    const ConsumptionChart chart =
        BuildConsumptionChart(Window(fixtures::DefaultImage(Model::Orla, 10)));
    EXPECT_TRUE(chart.categories.empty());
    EXPECT_TRUE(chart.missing.empty());
    // The temperature series exist even with no categories, each holding no values.
    ASSERT_FALSE(chart.temperatures.empty());
    EXPECT_TRUE(chart.temperatures[0].values.empty());
}

}  // namespace
}  // namespace quorlex
