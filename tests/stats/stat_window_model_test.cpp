/*
 * Drives StatWindowModel through its list of archive dates, its period pickers and its system
 * buttons, on Brena and Orla images built slot by slot. A window is made with a fixed today and
 * filled once with an image. It is then steered with SetDataType, SetPeriod, SelectLines and
 * SetPeriodFromSelection, and its lines, selection and pickers are read back after each step.
 * Records carry BCD stamps of hour, day, month and year, so a two-digit year reads as 20yy. New
 * settings take effect only at the next fill, and the area base set with SetAreaBase changes how a
 * record's increments are decoded.
 */
#include "stats/stat_window_model.h"

#include <gtest/gtest.h>

#include "case_names.h"
#include "test_images.h"

namespace quorlex {
namespace {

using namespace std::chrono;
using testing::PutRecord;
using testing::Stamp;

// First slot of each model's daily and monthly areas. Hourly slots start at 0, so a Brena's 864
// hourly slots end where its daily area begins, and its 368 daily slots end at 1232. An Orla's
// 1536 hourly and 384 daily slots likewise end at 1920.
constexpr int kBrenaDaily = 864, kBrenaMonthly = 1232, kOrlaDaily = 1536, kOrlaMonthly = 1920;

// Builds a calendar date from plain numbers; month and day are unsigned because the chrono types
// take them that way.
Date D(int y, unsigned m, unsigned d) { return Date{year{y}, month{m}, day{d}}; }
// A fixed today, so the pickers' starting values never depend on the clock.
const Date kToday = D(2024, 6, 1);

// Consecutive hours from a start, one per slot of the hourly area.
void PutHours(StatImage& image, Stamp start, int hours) {
    // The stamp is kept in BCD, in the order hour, day, month, year, and turned back into plain
    // numbers for each PutRecord.
    std::uint8_t stamp[4];
    testing::WriteStamp(stamp, start);
    for (int n = 0; n < hours; ++n) {
        PutRecord(
            image, n,
            {BcdToByte(stamp[0]), BcdToByte(stamp[1]), BcdToByte(stamp[2]), BcdToByte(stamp[3])});
        // After 23 o'clock the hour wraps to 0 and NextDay moves the BCD day, month and year on,
        // so 24 hours from midnight fill exactly one day.
        if (stamp[0] == 0x23) {
            stamp[0] = 0;
            NextDay(stamp);
        } else {
            // A BCD byte can't simply be incremented, since 0x09 + 1 would give 0x0A; the hour
            // goes through its plain value, 9 + 1 = 10, and back to 0x10.
            stamp[0] = ByteToBcd(BcdToByte(stamp[0]) + 1);
        }
    }
}

// Daily records from a start day, in reverse slot order to show that the list is in time order.
void PutDays(StatImage& image, int firstSlot, Stamp start, int days) {
    std::uint8_t stamp[4];
    testing::WriteStamp(stamp, start);
    for (int n = 0; n < days; ++n) {
        // Day n goes to slot firstSlot + days − 1 − n. With four days the first day lands in
        // firstSlot + 3 and the last in firstSlot.
        PutRecord(image, firstSlot + days - 1 - n,
                  {0, BcdToByte(stamp[1]), BcdToByte(stamp[2]), BcdToByte(stamp[3])});
        NextDay(stamp);
    }
}

// Takes the image by value and moves it into Fill, so the caller hands its image over; the window
// is built on kToday with the given settings.
StatWindowModel Filled(StatImage image, StatWindowSettings settings = {}) {
    StatWindowModel window(kToday, settings);
    window.Fill(std::move(image));
    return window;
}

// A window that was never filled has no model and lists nothing, and it keeps the daily type,
// system 1 and both pickers on today.
TEST(StatWindow, EmptyWindowStartsDailyOnSystemOneAndToday) {
    StatWindowModel window(kToday);
    EXPECT_FALSE(window.hasData());
    EXPECT_EQ(window.model(), Model::None);
    EXPECT_EQ(window.dataType(), DataType::Daily);
    EXPECT_EQ(window.currentSystem(), 1);
    EXPECT_EQ(window.begDate(), kToday);
    EXPECT_EQ(window.endDate(), kToday);
    // No device information yet: the six system buttons stay as they were made.
    constexpr std::array<bool, 6> kAllSix{true, true, true, true, true, true};
    EXPECT_EQ(window.systemButtonsVisible(), kAllSix);
    window.SetDataType(DataType::Hourly);  // nothing to list, nothing fails
    EXPECT_TRUE(window.lines().empty());
    EXPECT_TRUE(window.recordIndex().empty());
    EXPECT_EQ(window.systemButtonsVisible(), kAllSix);
}

TEST(StatWindow, DayOfHourlyRecordsIsOneLine) {
    StatImage image = testing::EmptyImage(Model::Brena);
    PutHours(image, {0, 17, 3, 8}, 24);
    StatWindowModel window = Filled(std::move(image));
    EXPECT_TRUE(window.hasData());
    window.SetDataType(DataType::Hourly);
    EXPECT_EQ(window.lines(), std::vector<std::string>{"17.03.08"});
    // 24 hours from 00:00 on 17.03.08 make one line. Its key packs year, month, day and hour as
    // BCD bytes 08 03 17 00 into 0x08031700.
    EXPECT_EQ(window.listKeys(), std::vector<PackedStamp>{0x08031700u});
    // The hourly list allows a single selection and no end date, and keeps no per-entry dates.
    EXPECT_FALSE(window.multiSelect());
    EXPECT_FALSE(window.endDateEnabled());
    EXPECT_TRUE(window.entryDates().empty());
}

// hours is the size of the model's hourly area, which is filled completely; lines is the number of
// days those hours touch.
struct FullAreaCase {
    const char* name;
    Model model;
    int hours, startHour;
    std::size_t lines;
};
class FullHourlyAreaTest : public ::testing::TestWithParam<FullAreaCase> {};
TEST_P(FullHourlyAreaTest, ListsOneLinePerDay) {
    StatImage image = testing::EmptyImage(GetParam().model);
    PutHours(image, {GetParam().startHour, 30, 12, 7}, GetParam().hours);
    StatWindowModel window = Filled(std::move(image));
    window.SetDataType(DataType::Hourly);
    EXPECT_EQ(window.lines().size(), GetParam().lines);
    // Orla dates are written with slashes, Brena dates with dots.
    EXPECT_EQ(window.lines().front(), GetParam().model == Model::Orla ? "30/12/07" : "30.12.07");
}
// 864 hours are exactly 36 days from midnight, but starting at 05:00 the last 5 hours spill into a
// 37th day. An Orla's 1536 hours give 64 days, or 65 when starting at 13:00.
INSTANTIATE_TEST_SUITE_P(
    StatWindow, FullHourlyAreaTest,
    ::testing::Values(FullAreaCase{"BrenaFromMidnight", Model::Brena, 864, 0, 36},
                      FullAreaCase{"BrenaFrom5", Model::Brena, 864, 5, 37},
                      FullAreaCase{"OrlaFromMidnight", Model::Orla, 1536, 0, 64},
                      FullAreaCase{"OrlaFrom13", Model::Orla, 1536, 13, 65}),
    testing::RowName);

TEST(StatWindow, DailyListInTimeOrderWithDates) {
    StatImage image = testing::EmptyImage(Model::Orla);
    PutDays(image, kOrlaDaily, {0, 27, 2, 8}, 4);
    const StatWindowModel window = Filled(std::move(image));
    // PutDays wrote the days in reverse slot order, yet the lines come out oldest first; 2008 is a
    // leap year, which gives 29/02.
    EXPECT_EQ(window.lines(),
              (std::vector<std::string>{"27/02/08", "28/02/08", "29/02/08", "01/03/08"}));
    EXPECT_TRUE(window.multiSelect());
    EXPECT_TRUE(window.endDateEnabled());
    // entryDates is indexed by line, not by slot, and holds 384 entries, one per Orla daily slot.
    // The entries past the four lines are empty.
    ASSERT_EQ(window.entryDates().size(), 384u);
    EXPECT_EQ(window.entryDates()[2], D(2008, 2, 29));
    EXPECT_EQ(window.entryDates()[4], std::nullopt);
}

TEST(StatWindow, BrenaDayWithBadChecksumIsNotListed) {
    StatImage image = testing::EmptyImage(Model::Brena);
    PutDays(image, kBrenaDaily, {0, 1, 3, 8}, 3);
    // A record whose sort stamp is a day but whose record stamp is damaged is invalid.
    testing::WriteStamps(image, kBrenaDaily + 5, {0, 0, 0, 0}, {0, 9, 3, 8});
    // Sealed so that the checksum holds: this record is dropped for its zeroed record stamp, not
    // for its sum.
    testing::Seal(image, kBrenaDaily + 5);
    testing::RecordAt(image, kBrenaDaily + 1)[30] ^= 0x10;  // 02.03.08 damaged
    const StatWindowModel window = Filled(std::move(image));
    // Only the two intact days are listed, and entryDates follows the lines, so index 1 is
    // 03.03.08.
    EXPECT_EQ(window.lines(), (std::vector<std::string>{"01.03.08", "03.03.08"}));
    EXPECT_EQ(window.entryDates()[0], D(2008, 3, 1));
    EXPECT_EQ(window.entryDates()[1], D(2008, 3, 3));
}

TEST(StatWindow, NoCalendarDateIsListedButHasNoDate) {
    StatImage image = testing::EmptyImage(Model::Brena);
    PutRecord(image, kBrenaDaily, {0, 28, 2, 8});
    PutRecord(image, kBrenaDaily + 1, {0, 31, 2, 8});
    StatWindowModel window = Filled(std::move(image));
    // 31.02.08 is listed as written, but it has no calendar date behind it.
    EXPECT_EQ(window.lines(), (std::vector<std::string>{"28.02.08", "31.02.08"}));
    EXPECT_EQ(window.entryDates()[1], std::nullopt);

    window.SetPeriod(D(2008, 1, 1), D(2008, 1, 2));
    window.SelectLines({1});
    window.SetPeriodFromSelection();  // the impossible day leaves both pickers
    EXPECT_EQ(window.begDate(), D(2008, 1, 1));
    EXPECT_EQ(window.endDate(), D(2008, 1, 2));
    window.SelectLines({0, 1});
    window.SetPeriodFromSelection();
    EXPECT_EQ(window.begDate(), D(2008, 2, 28));
    // With both lines selected, only 28.02.08 yields a date. The start moves to it, while the end
    // keeps 2008-01-02 even though that now lies before the start.
    EXPECT_EQ(window.endDate(), D(2008, 1, 2));
}

TEST(StatWindow, OrlaMonthlyListsAtMost120AndNeverSlotsBeyond121) {
    StatImage image = testing::EmptyImage(Model::Orla);
    // Slot 2045 is the 126th monthly slot, past the 120 that are listed, so its record never
    // shows. Slot 1923 is the fourth monthly slot and does show.
    PutRecord(image, 2045, {0, 1, 1, 5});
    PutRecord(image, kOrlaMonthly + 3, {0, 1, 2, 9});
    StatWindowModel window = Filled(std::move(image));
    window.SetDataType(DataType::Monthly);
    EXPECT_EQ(window.lines(), std::vector<std::string>{"01/02/09"});
    EXPECT_EQ(window.entryDates().size(), 120u);
}

TEST(StatWindow, MonthlyLineCarriesTheDayTheMeterWrote) {
    StatImage image = testing::EmptyImage(Model::Brena);
    PutRecord(image, kBrenaMonthly, {0, 2, 4, 11});
    StatWindowModel window = Filled(std::move(image));
    window.SetDataType(DataType::Monthly);
    // The line shows day 02 as stored, not the first of the month.
    EXPECT_EQ(window.lines(), std::vector<std::string>{"02.04.11"});
}

TEST(StatWindow, HideFirstShiftsLinesAgainstKeys) {
    StatImage image = testing::EmptyImage(Model::Brena);
    PutDays(image, kBrenaDaily, {0, 10, 5, 11}, 4);
    // hideFirst drops the oldest line, 10.05.11, from the list, while listKeys still holds all
    // four keys.
    StatWindowModel window = Filled(std::move(image), {.hideFirst = true});
    EXPECT_EQ(window.lines(), (std::vector<std::string>{"11.05.11", "12.05.11", "13.05.11"}));
    EXPECT_EQ(window.listKeys().size(), 4u);
    EXPECT_EQ(window.LineKey(0), 0x11051100u);
    window.SelectLines({0});
    window.SetPeriodFromSelection();
    EXPECT_EQ(window.begDate(), D(2011, 5, 11));
    EXPECT_EQ(window.endDate(), D(2011, 5, 11));

    window.SetPeriod(D(2011, 5, 12), D(2011, 5, 20));
    // The period 12.05 to 20.05 selects the shown lines of 12.05 and 13.05, at indexes 1 and 2.
    EXPECT_EQ(window.selection(), (std::vector<bool>{false, true, true}));

    // The hourly list shows every day.
    window.SetDataType(DataType::Hourly);
    EXPECT_TRUE(window.lines().empty());  // no hourly records
}

TEST(StatWindow, ChangedSettingsApplyFromTheNextFill) {
    StatImage image = testing::EmptyImage(Model::Brena);
    PutDays(image, kBrenaDaily, {0, 10, 5, 11}, 4);
    StatWindowModel window = Filled(std::move(image));
    // SetSettings only stores the new settings; the list is not refilled.
    window.SetSettings({.hideFirst = true});
    // The list on show keeps the keys it was filled with.
    EXPECT_EQ(window.lines().size(), 4u);
    EXPECT_EQ(window.LineKey(0), 0x11051000u);
    window.SelectLines({0});
    window.SetPeriodFromSelection();
    EXPECT_EQ(window.begDate(), D(2011, 5, 10));

    // FillList rebuilds the lines from the data already held, and now hides the first day.
    window.FillList();
    EXPECT_EQ(window.lines().front(), "11.05.11");
    EXPECT_EQ(window.LineKey(0), 0x11051100u);
    EXPECT_EQ(window.LineKey(2), 0x11051300u);
    EXPECT_EQ(window.LineKey(3), kInvalidKey);  // no such line
}

struct PeriodCase {
    const char* name;
    DataType type;
    // expectedEnd is where the end picker must land after SetPeriod.
    Date beg, end, expectedEnd;
};
class PeriodTest : public ::testing::TestWithParam<PeriodCase> {};
TEST_P(PeriodTest, EndFollowsStart) {
    StatWindowModel window(kToday);
    window.SetDataType(GetParam().type);
    window.SetPeriod(GetParam().beg, GetParam().end);
    EXPECT_EQ(window.begDate(), GetParam().beg);
    EXPECT_EQ(window.endDate(), GetParam().expectedEnd);
}
// Daily and hourly periods are capped at 31 days, so 2008-01-01 to 2008-02-15 ends on 2008-02-01.
// A monthly period keeps its end, and any end before the start is moved onto the start.
INSTANTIATE_TEST_SUITE_P(
    StatWindow, PeriodTest,
    ::testing::Values(PeriodCase{"DailyLongerThan31DaysIsCut", DataType::Daily, D(2008, 1, 1),
                                 D(2008, 2, 15), D(2008, 2, 1)},
                      PeriodCase{"HourlyLongerThan31DaysIsCut", DataType::Hourly, D(2008, 1, 1),
                                 D(2008, 2, 15), D(2008, 2, 1)},
                      PeriodCase{"MonthlyIsNotCut", DataType::Monthly, D(2008, 1, 1),
                                 D(2008, 2, 15), D(2008, 2, 15)},
                      PeriodCase{"Daily31DaysIsKept", DataType::Daily, D(2008, 1, 1), D(2008, 2, 1),
                                 D(2008, 2, 1)},
                      PeriodCase{"DailyEndBeforeStartMovesToIt", DataType::Daily, D(2008, 2, 10),
                                 D(2008, 2, 1), D(2008, 2, 10)},
                      PeriodCase{"MonthlyEndBeforeStartMovesToIt", DataType::Monthly, D(2009, 5, 1),
                                 D(2008, 2, 1), D(2009, 5, 1)}),
    testing::RowName);

TEST(StatWindow, PeriodSelectsDailyLinesBetweenBothDates) {
    StatImage image = testing::EmptyImage(Model::Brena);
    PutDays(image, kBrenaDaily, {0, 30, 12, 10}, 5);  // 30.12.10 .. 03.01.11
    StatWindowModel window = Filled(std::move(image));
    window.SetPeriod(D(2010, 12, 31), D(2011, 1, 2));
    EXPECT_EQ(window.selectedLines(), (std::vector<int>{1, 2, 3}));
    window.SetPeriod(D(2012, 1, 1), D(2012, 1, 2));
    EXPECT_TRUE(window.selectedLines().empty());
    // The same days a century later are no days of this meter.
    window.SetPeriod(D(2110, 12, 31), D(2111, 1, 2));
    EXPECT_TRUE(window.selectedLines().empty());
    window.SetDataType(DataType::Monthly);
    window.SetPeriod(D(2011, 1, 1), D(2150, 1, 1));
    EXPECT_TRUE(window.selectedLines().empty());  // no monthly records
}

TEST(StatWindow, PeriodEndingBeyondTheCenturyKeepsItsStart) {
    StatImage image = testing::EmptyImage(Model::Brena);
    PutRecord(image, kBrenaMonthly, {0, 1, 2, 99});
    PutRecord(image, kBrenaMonthly + 1, {0, 1, 3, 99});
    StatWindowModel window = Filled(std::move(image));
    window.SetDataType(DataType::Monthly);
    window.SetPeriod(D(2099, 3, 1), D(2100, 6, 1));
    EXPECT_EQ(window.selectedLines(), std::vector<int>{1});
}

TEST(StatWindow, HourlyStartBeforeTheCenturySelectsNothing) {
    StatImage image = testing::EmptyImage(Model::Brena);
    PutHours(image, {0, 1, 3, 99}, 24);
    StatWindowModel window = Filled(std::move(image));
    window.SetDataType(DataType::Hourly);
    window.SetPeriod(D(2099, 3, 1), D(2099, 3, 1));
    // 24 hours on 01.03.99 form one line. A start in 2099 selects it, while a start in 1999
    // selects nothing.
    EXPECT_EQ(window.selectedLines(), std::vector<int>{0});
    window.SetPeriod(D(1999, 3, 1), D(1999, 3, 1));
    EXPECT_TRUE(window.selectedLines().empty());
}

TEST(StatWindow, SelectedDailyLinesFillThePickers) {
    StatImage image = testing::EmptyImage(Model::Brena);
    PutDays(image, kBrenaDaily, {0, 20, 3, 11}, 10);
    StatWindowModel window = Filled(std::move(image));
    window.SelectLines({6, 2, 4});
    window.SetPeriodFromSelection();
    EXPECT_EQ(window.begDate(), D(2011, 3, 22));
    EXPECT_EQ(window.endDate(), D(2011, 3, 26));
    window.SelectLines({});
    window.SetPeriodFromSelection();  // nothing selected: the pickers stay
    EXPECT_EQ(window.begDate(), D(2011, 3, 22));
}

TEST(StatWindow, HourlyListSelectsTheStartDayOnly) {
    StatImage image = testing::EmptyImage(Model::Orla);
    PutHours(image, {0, 1, 3, 8}, 72);
    StatWindowModel window = Filled(std::move(image));
    window.SetDataType(DataType::Hourly);
    window.SetPeriod(D(2008, 3, 2), D(2008, 3, 3));
    // 72 hours from 01.03.08 give three lines, and the period 02.03 to 03.03 selects only the line
    // of its start day.
    EXPECT_EQ(window.selection(), (std::vector<bool>{false, true, false}));
    window.SelectLines({0, 2});  // a single-selection list keeps the last
    EXPECT_EQ(window.selectedLines(), std::vector<int>{2});
    window.SetPeriodFromSelection();
    // The pickers take the one line that was kept, 03.03.08.
    EXPECT_EQ(window.begDate(), D(2008, 3, 3));
    window.SetPeriod(D(2009, 1, 1), D(2009, 1, 1));
    EXPECT_TRUE(window.selectedLines().empty());
}

TEST(StatWindow, GoingFromDailyToHourlyKeepsTheSelectedDay) {
    StatImage image = testing::EmptyImage(Model::Brena);
    PutHours(image, {0, 1, 3, 8}, 96);
    PutDays(image, kBrenaDaily, {0, 1, 3, 8}, 4);
    StatWindowModel window = Filled(std::move(image));
    window.SelectLines({2, 3});
    window.SetPeriodFromSelection();
    window.SetDataType(DataType::Hourly);
    // Leaving daily for hourly remembers the start day as text and selects the hourly line of that
    // day, index 2 of four.
    EXPECT_EQ(window.rememberedDay(), "03.03.08");
    EXPECT_EQ(window.dataType(), DataType::Hourly);
    EXPECT_EQ(window.selectedLines(), std::vector<int>{2});
    EXPECT_EQ(window.begDate(), D(2008, 3, 3));

    // From hourly nothing is remembered.
    window.SetDataType(DataType::Monthly);
    EXPECT_EQ(window.rememberedDay(), "");
}

TEST(StatWindow, SystemButtonsFollowActiveSystemsAndReports) {
    StatImage image = testing::EmptyImage(Model::Brena);
    // Timer byte 0 is the number of systems, here three, so buttons 1 to 3 are shown.
    image.timer[0] = 3;
    StatWindowModel window = Filled(std::move(image));
    EXPECT_EQ(window.systemButtonsVisible(),
              (std::array<bool, 6>{true, true, true, false, false, false}));
    window.SelectSystem(2);
    EXPECT_EQ(window.currentSystem(), 2);
    // While a report is being built, SelectSystem is ignored.
    window.SetReportBusy(true);
    window.SelectSystem(3);
    EXPECT_EQ(window.currentSystem(), 2);
    window.SetReportBusy(false);
    window.SelectSystem(3);
    EXPECT_EQ(window.currentSystem(), 3);
    // A system number past the six buttons is ignored as well.
    window.SelectSystem(9);
    EXPECT_EQ(window.currentSystem(), 3);
}

TEST(StatWindow, FlashOnlyImageListsDatesWithoutSystems) {
    StatImage image = testing::EmptyImage(Model::Brena);
    PutDays(image, kBrenaDaily, {0, 1, 3, 8}, 2);
    const StatWindowModel window = Filled(std::move(image));
    EXPECT_EQ(window.lines().size(), 2u);
    // A timer area of zeros still lists dates but shows no buttons, unlike a window with no data,
    // which keeps all six.
    EXPECT_EQ(window.systemButtonsVisible(), (std::array<bool, 6>{}));
}

TEST(StatWindow, DecodesWithItsAreaBase) {
    StatImage image = testing::EmptyImage(Model::Brena);
    // One system on flow channel 1: byte 0 is the system count and byte 7 the flow channel mask.
    image.timer[0] = 1;
    image.timer[7] = 0x01;
    PutDays(image, kBrenaDaily, {0, 1, 3, 8}, 2);
    // Offset 28 holds the first volume counter: the older day in slot 865 reads 10, the newer day
    // in slot 864 reads 25.
    WriteU32BE(testing::RecordAt(image, kBrenaDaily + 1) + 28, 10);  // the older day
    WriteU32BE(testing::RecordAt(image, kBrenaDaily) + 28, 25);
    // The counters were written after PutDays, so both records are sealed again; otherwise their
    // checksums would fail and the records would drop out.
    testing::Seal(image, kBrenaDaily);
    testing::Seal(image, kBrenaDaily + 1);
    StatWindowModel window = Filled(std::move(image));
    window.SetAreaBase(kBrenaDaily);
    // With the base at the area's first slot, index position 865 decodes to an increment of 25 −
    // 10 = 15. With the base one slot later, the same position gives the whole counter, 25.
    EXPECT_EQ(window.DecodeRecord(kBrenaDaily + 1, 1).volumeInc[0], 15.0);
    window.SetAreaBase(kBrenaDaily + 1);
    EXPECT_EQ(window.DecodeRecord(kBrenaDaily + 1, 1).volumeInc[0], 25.0);
}

}  // namespace
}  // namespace quorlex
