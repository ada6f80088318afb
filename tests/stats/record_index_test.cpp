#include "stats/record_index.h"

#include <gtest/gtest.h>

#include <chrono>

#include "case_names.h"
#include "stats/scan_report.h"
#include "test_images.h"

namespace quorlex {
namespace {

using testing::PutRecord;
using testing::RecordAt;

std::vector<int> SlotsOf(const StatImage& image, const RecordIndex& index, int first, int count) {
    std::vector<int> slots;
    for (int p = first; p < first + count; ++p)
        slots.push_back(int(index[p].offset / LayoutOf(image.model).recordSize));
    return slots;
}

TEST(RecordIndex, OneEntryPerSlotOfTheModel) {
    EXPECT_EQ(ISortStatData(testing::EmptyImage(Model::Brena)).size(), 1360u);
    EXPECT_EQ(ISortStatData(testing::EmptyImage(Model::Orla)).size(), 2048u);
    EXPECT_TRUE(ISortStatData(testing::EmptyImage(Model::None)).empty());
}

TEST(RecordIndex, SortsStablyWithInvalidRecordsLastInSlotOrder) {
    for (const Model model : {Model::Brena, Model::Orla}) {
        StatImage image = testing::EmptyImage(model);
        PutRecord(image, 2, {10, 17, 3, 8});
        PutRecord(image, 5, {10, 17, 3, 8});  // same stamp as slot 2: stays behind it
        PutRecord(image, 9, {9, 17, 3, 8});
        PutRecord(image, 7, {23, 16, 3, 8});
        PutRecord(image, 4, {0, 1, 1, 99});
        RecordAt(image, 4)[40] ^= 1;  // damaged: sorted behind the valid ones
        const RecordIndex index = ISortStatData(image);
        EXPECT_EQ(SlotsOf(image, index, 0, 7), (std::vector<int>{7, 9, 2, 5, 0, 1, 3}));
        EXPECT_EQ(index[0].key, 0x08031623u);  // hourly keys keep the hour
        EXPECT_EQ(index[4].key, kInvalidKey);
        EXPECT_EQ(SlotsOf(image, index, 4, 1), std::vector<int>{0});
        const int hourly = LayoutOf(model).area(Area::Hourly).count;
        EXPECT_EQ(SlotsOf(image, index, hourly - 2, 2), (std::vector<int>{hourly - 2, hourly - 1}));
    }
}

// A ring the meter wrote in time order comes as one or two runs of rising keys; anything else
// is sorted the long way. Either way the result is the stable sort by key.
struct RingCase {
    const char* name;
    std::vector<testing::Stamp> stamps;  // of hourly slots 0, 1, ...; {} (day 0) leaves one empty
    std::vector<int> order;              // the slots of the first index positions
};

class RecordIndexRing : public ::testing::TestWithParam<RingCase> {};

TEST_P(RecordIndexRing, IsTheStableSortByKey) {
    for (const Model model : {Model::Brena, Model::Orla}) {
        StatImage image = testing::EmptyImage(model);
        const RingCase& c = GetParam();
        for (std::size_t slot = 0; slot < c.stamps.size(); ++slot)
            if (c.stamps[slot].day != 0) PutRecord(image, int(slot), c.stamps[slot]);
        const RecordIndex index = ISortStatData(image);
        EXPECT_EQ(SlotsOf(image, index, 0, int(c.order.size())), c.order) << ModelName(model);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RecordIndexRing,
    ::testing::Values(
        RingCase{"InTimeOrder", {{10, 17, 3, 8}, {11, 17, 3, 8}, {12, 17, 3, 8}}, {0, 1, 2, 3}},
        RingCase{"WrappedNewestFirst",
                 {{10, 17, 3, 8}, {11, 17, 3, 8}, {22, 16, 3, 8}, {23, 16, 3, 8}},
                 {2, 3, 0, 1, 4}},
        RingCase{"EqualKeysOnBothSidesOfTheWrap",
                 {{10, 17, 3, 8}, {11, 17, 3, 8}, {10, 17, 3, 8}, {11, 17, 3, 8}},
                 {0, 2, 1, 3, 4}},
        RingCase{"EmptySlotsBetweenRecords",
                 {{10, 17, 3, 8}, {}, {9, 17, 3, 8}, {}, {8, 17, 3, 8}},
                 {4, 2, 0, 1, 3}},
        RingCase{"ThreeRuns",
                 {{12, 17, 3, 8}, {10, 17, 3, 8}, {11, 17, 3, 8}, {9, 17, 3, 8}},
                 {3, 1, 2, 0, 4}}),
    quorlex::testing::RowName);

// The stamp of the n-th hour from midnight of 01.03.08.
testing::Stamp HourAfterMarch1(int n) {
    using namespace std::chrono;
    const year_month_day day{sys_days{2008y / March / 1} + days{n / 24}};
    return {n % 24, int(unsigned(day.day())), int(unsigned(day.month())), int(day.year()) - 2000};
}

// A full hourly ring of a meter in service: the newest records at its start, the oldest after
// them; where the newest and the oldest hour share a key, slot order still decides.
TEST(RecordIndex, AFullRingIsInTimeOrder) {
    for (const Model model : {Model::Brena, Model::Orla}) {
        const int slots = LayoutOf(model).area(Area::Hourly).count, wrap = 100;
        for (const bool sameKeyAtTheWrap : {false, true}) {
            StatImage image = testing::EmptyImage(model);
            for (int slot = 0; slot < slots; ++slot)
                PutRecord(image, slot, HourAfterMarch1((slot - wrap + slots) % slots));
            if (sameKeyAtTheWrap) PutRecord(image, slots - 1, HourAfterMarch1(slots - wrap));
            const RecordIndex index = ISortStatData(image);
            std::vector<int> expected;
            for (int k = 0; k < slots; ++k) expected.push_back((wrap + k) % slots);
            if (sameKeyAtTheWrap) {  // slot 0 and the last slot: the same hour, in slot order
                expected.erase(expected.begin() + (slots - wrap - 1));
                expected.insert(expected.begin() + (slots - wrap), slots - 1);
            }
            EXPECT_EQ(SlotsOf(image, index, 0, slots), expected)
                << ModelName(model) << (sameKeyAtTheWrap ? ", same key at the wrap" : "");
        }
    }
}

TEST(RecordIndex, AreasAreSortedSeparatelyAndDaysLoseTheirHour) {
    StatImage image = testing::EmptyImage(Model::Brena);
    PutRecord(image, 864 + 3, {7, 2, 3, 8});
    PutRecord(image, 864 + 1, {5, 3, 3, 8});
    PutRecord(image, 1232 + 2, {0, 1, 2, 8});
    PutRecord(image, 10, {0, 1, 1, 7});  // an older hourly record stays in the hourly area
    const RecordIndex index = ISortStatData(image);
    EXPECT_EQ(SlotsOf(image, index, 864, 2), (std::vector<int>{867, 865}));
    EXPECT_EQ(index[864].key, 0x08030200u);
    EXPECT_EQ(index[1232].offset, 1234u * 384);
    EXPECT_EQ(index[0].offset, 10u * 384);
    EXPECT_EQ(index[1].key, kInvalidKey);
}

TEST(RecordIndex, BrenaFlashTailBelongsToNoArea) {
    StatImage image = testing::EmptyImage(Model::Brena);
    PutRecord(image, 1360, {0, 1, 2, 8});  // offset 522240, past the monthly area
    const RecordIndex index = ISortStatData(image);
    for (const IndexEntry& entry : index) {
        EXPECT_LT(entry.offset, 522240u);
        EXPECT_EQ(entry.key, kInvalidKey);
    }
    const std::vector<std::string> scan = ScanDump(image);
    EXPECT_EQ(scan[scan.size() - 2], "Начало периода: ");
}

TEST(RecordIndex, KeyIsTheSortStampNotTheRecordStamp) {
    StatImage image = testing::EmptyImage(Model::Orla);
    testing::WriteStamps(image, 0, {1, 5, 5, 9}, {1, 1, 1, 9});
    testing::WriteStamps(image, 1, {1, 1, 1, 9}, {1, 3, 1, 9});
    testing::Seal(image, 0);
    testing::Seal(image, 1);
    const RecordIndex index = ISortStatData(image);
    EXPECT_EQ(index[0].offset, 0u);
    EXPECT_EQ(index[0].key, 0x09010101u);
    EXPECT_EQ(index[1].key, 0x09010301u);
}

TEST(RecordIndex, OrlaSortsOnly121MonthlySlots) {
    StatImage image = testing::EmptyImage(Model::Orla);
    PutRecord(image, 2045, {0, 1, 1, 5});  // the oldest month, beyond the sorted slots
    PutRecord(image, 2040, {0, 1, 3, 9});
    PutRecord(image, 1920, {0, 1, 4, 9});
    const RecordIndex index = ISortStatData(image);
    EXPECT_EQ(index[1920].offset, 2040u * 256);
    EXPECT_EQ(index[1921].offset, 1920u * 256);
    EXPECT_EQ(index[1922].key, kInvalidKey);
    EXPECT_EQ(index[2040].key, kInvalidKey);
    // The unsorted slots keep slot order and their keys, valid or not.
    EXPECT_EQ(index[2045].offset, 2045u * 256);
    EXPECT_EQ(index[2045].key, 0x05010100u);
    EXPECT_EQ(index[2046].key, 0u);
}

}  // namespace
}  // namespace quorlex
