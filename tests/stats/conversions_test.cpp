/*
 * Tests the helpers that work on four-byte BCD time stamps and on big-endian numbers. Stamps are
 * built from testing::Stamp with WriteStamp and compared as raw bytes. They are stepped a day
 * forward or back, checked for valid dates, packed into 32-bit keys and turned into calendar
 * dates. The BCD codec, byte order helpers, scale-code divisors and number formatting are checked
 * on their own.
 */
#include "conversions/conversions.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "case_names.h"
#include "test_images.h"

namespace quorlex {
namespace {

using testing::Stamp;
using namespace std::chrono;

// Writes a Stamp into four bytes in the layout the conversions read, so expected and actual stamps
// compare byte for byte.
std::array<std::uint8_t, 4> Bytes(Stamp s) {
    std::array<std::uint8_t, 4> b{};
    testing::WriteStamp(b.data(), s);
    return b;
}

struct DayStep {
    const char* name;
    // The Stamp fields are hour, day, month and two-digit year. For example, {7, 28, 2, 23} is 28
    // February of year 23 at hour 7.
    Stamp from, to;
};

class NextDayTest : public ::testing::TestWithParam<DayStep> {};
TEST_P(NextDayTest, AdvancesOneCalendarDayKeepingTheHour) {
    auto stamp = Bytes(GetParam().from);
    NextDay(stamp.data());
    EXPECT_EQ(stamp, Bytes(GetParam().to));
}
// Two-digit years stand for 2000 to 2099, so 24 and 00 are leap years and 99 rolls over to 00 at
// the year end. The hour never changes.
INSTANTIATE_TEST_SUITE_P(
    Conversions, NextDayTest,
    ::testing::Values(DayStep{"February28OfACommonYear", {7, 28, 2, 23}, {7, 1, 3, 23}},
                      DayStep{"February28OfALeapYear", {7, 28, 2, 24}, {7, 29, 2, 24}},
                      DayStep{"February29Of2000", {23, 29, 2, 0}, {23, 1, 3, 0}},
                      DayStep{"YearEnd99To00", {0, 31, 12, 99}, {0, 1, 1, 0}},
                      DayStep{"EndOfA30DayMonth", {5, 30, 4, 10}, {5, 1, 5, 10}},
                      DayStep{"MidMonth", {5, 15, 6, 10}, {5, 16, 6, 10}}),
    testing::RowName);

class PrevDayTest : public ::testing::TestWithParam<DayStep> {};
TEST_P(PrevDayTest, MovesBackOneCalendarDayKeepingTheHour) {
    auto stamp = Bytes(GetParam().from);
    PrevDay(stamp.data());
    EXPECT_EQ(stamp, Bytes(GetParam().to));
}
// Each step back mirrors a forward case, including 00 falling back to 99 at the year start.
INSTANTIATE_TEST_SUITE_P(
    Conversions, PrevDayTest,
    ::testing::Values(DayStep{"March1OfALeapYear", {9, 1, 3, 24}, {9, 29, 2, 24}},
                      DayStep{"March1OfACommonYear", {9, 1, 3, 23}, {9, 28, 2, 23}},
                      DayStep{"YearStart00To99", {0, 1, 1, 0}, {0, 31, 12, 99}},
                      DayStep{"AfterA30DayMonth", {0, 1, 5, 11}, {0, 30, 4, 11}},
                      DayStep{"MidMonth", {0, 17, 3, 8}, {0, 16, 3, 8}}),
    testing::RowName);

struct StampDateCase {
    const char* name;
    std::uint8_t day, month, year;
    bool valid;
};
class ValidStampDateTest : public ::testing::TestWithParam<StampDateCase> {};
// Each BCD byte is decoded without checking its nibbles and then range-checked: day 1 to 31, month
// 1 to 12, year 0 to 99. So 0x0A decodes to 10 and passes, 0xA0 decodes to 100 and fails, and 0xFF
// decodes to 165 and fails.
TEST_P(ValidStampDateTest, JudgesTheDecodedDigitsOnly) {
    const auto& c = GetParam();
    EXPECT_EQ(ValidStampDate(c.day, c.month, c.year), c.valid);
}
INSTANTIATE_TEST_SUITE_P(Conversions, ValidStampDateTest,
                         ::testing::Values(StampDateCase{"Ordinary", 0x17, 0x03, 0x08, true},
                                           StampDateCase{"Day0", 0x00, 0x03, 0x08, false},
                                           StampDateCase{"Day32", 0x32, 0x03, 0x08, false},
                                           StampDateCase{"Day31", 0x31, 0x03, 0x08, true},
                                           StampDateCase{"Month0", 0x01, 0x00, 0x08, false},
                                           StampDateCase{"Month13", 0x01, 0x13, 0x08, false},
                                           StampDateCase{"Year99", 0x01, 0x12, 0x99, true},
                                           StampDateCase{"YearNibbleA", 0x01, 0x01, 0x0A, true},
                                           StampDateCase{"DayNibbleA", 0x1A, 0x01, 0x08,
                                                         true},  // 0x1A decodes to 20
                                           // no check against the month
                                           StampDateCase{"February31", 0x31, 0x02, 0x08, true},
                                           StampDateCase{"Year100", 0x01, 0x01, 0xA0, false},
                                           StampDateCase{"AllOnes", 0xFF, 0xFF, 0xFF, false}),
                         testing::RowName);

// The result is the high nibble times ten plus the low nibble, so 0x1A gives 1*10 + 10 = 20.
TEST(Conversions, BcdDecodesWithoutCheckingNibbles) {
    EXPECT_EQ(BcdToByte(0x42), 42);
    EXPECT_EQ(BcdToByte(0x1A), 20);
    EXPECT_EQ(ByteToBcd(99), 0x99);
    EXPECT_EQ(ByteToBcd(7), 0x07);
}

// PackStamp keeps the BCD bytes and orders them year, month, day, hour from most to least
// significant, so numeric order is calendar order within the century. For example, 31.12.08 at
// hour 0 packs to 0x08123100. The latest possible date, 0x99123100, stays below kInvalidKey.
TEST(Conversions, PackedStampsOfDatesCompareInCalendarOrder) {
    const auto a = Bytes({0, 31, 12, 8}), b = Bytes({0, 1, 1, 9}), c = Bytes({0, 2, 1, 9});
    EXPECT_LT(PackStamp(a.data()), PackStamp(b.data()));
    EXPECT_LT(PackStamp(b.data()), PackStamp(c.data()));
    EXPECT_EQ(PackStamp(a.data()), 0x08123100u);
    EXPECT_LT(0x99123100u, kInvalidKey);
}

TEST(Conversions, StampToDateGivesNoDateForImpossibleDays) {
    // The year is read as 20yy, and the hour byte, 0x13 here, plays no part in the date.
    EXPECT_EQ(StampToDate(0x08031713u), Date(year{2008}, March, day{17}));
    EXPECT_EQ(StampToDate(0x08023100u), std::nullopt);  // 31.02.08
    EXPECT_EQ(StampToDate(0x08130100u), std::nullopt);  // month 13
    EXPECT_EQ(StampToDate(0x99122900u), Date(year{2099}, December, day{29}));
    EXPECT_EQ(StampToDate(kInvalidKey), std::nullopt);
}

TEST(Conversions, DateToKeyIsThePackedStampWithoutHour) {
    EXPECT_EQ(DateToKey(Date(year{2008}, March, day{17})), 0x08031700u);
    // Only two year digits are kept, so 2100 wraps to 00.
    EXPECT_EQ(DateToKey(Date(year{2100}, January, day{1})), 0x00010100u);
}

TEST(Conversions, SwapBytes32ReversesTheOrder) {
    std::array<std::uint8_t, 4> b{0x00, 0x03, 0x55, 0x86};
    SwapBytes32(b.data());
    EXPECT_EQ(b, (std::array<std::uint8_t, 4>{0x86, 0x55, 0x03, 0x00}));
}

TEST(Conversions, BigEndianNumbersRoundTrip) {
    std::uint8_t b[4];
    WriteU32BE(b, 0x01020304u);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(ReadU32BE(b), 0x01020304u);
    WriteU16BE(b, 0xFFFE);
    // 0xFFFE read back as a signed 16-bit number is -2. 2.5 is exact in float, so the float round
    // trip can compare with equality.
    EXPECT_EQ(ReadI16BE(b), -2);
    WriteF32BE(b, 2.5f);
    EXPECT_EQ(ReadF32BE(b), 2.5f);
}

struct DivisorCase {
    std::uint8_t code;
    float volume, heat;
};
class DivisorTest : public ::testing::TestWithParam<DivisorCase> {};
TEST_P(DivisorTest, ScaleCodesSelectDivisors) {
    // Codes 0 to 6 select the divisors in the rows, and codes 7 and 255 give 1 for both volume and
    // heat.
    EXPECT_EQ(VolumeDivisor(GetParam().code), GetParam().volume);
    EXPECT_EQ(HeatDivisor(GetParam().code), GetParam().heat);
}
INSTANTIATE_TEST_SUITE_P(Conversions, DivisorTest,
                         ::testing::Values(DivisorCase{0, 1, 1}, DivisorCase{1, 1, 1},
                                           DivisorCase{2, 1, 10}, DivisorCase{3, 10, 100},
                                           DivisorCase{4, 100, 1000}, DivisorCase{5, 1000, 10000},
                                           DivisorCase{6, 1, 100000}, DivisorCase{7, 1, 1},
                                           DivisorCase{255, 1, 1}),
                         [](const auto& info) { return "Code" + std::to_string(info.param.code); });

TEST(Conversions, FormatsFitTheWidthOrDecimals) {
    // FormatDigits keeps about width digits in all, so 123.456 gets four decimals and 1234.5678
    // gets three, rounded to 1234.568. NaN, like infinity in FormatFixed, prints as five dashes.
    // FormatFixed instead takes its first argument as the exact count of decimals.
    EXPECT_EQ(FormatDigits(7, 123.456f), "123.4560");
    EXPECT_EQ(FormatDigits(7, 1234.5678f), "1234.568");
    EXPECT_EQ(FormatDigits(7, std::numeric_limits<float>::quiet_NaN()), "-----");
    EXPECT_EQ(FormatDigits(3, 123456.0f), "123456");   // wider than the width: no decimals
    const std::string wide = FormatDigits(255, 1.5f);  // every decimal asked for is there
    EXPECT_EQ(wide.size(), 256u);                      // "1." and 254 decimals
    EXPECT_EQ(wide.substr(0, 4), "1.50");
    EXPECT_EQ(FormatFixed(3, 2.5f), "2.500");
    EXPECT_EQ(FormatFixed(2, std::numeric_limits<float>::infinity()), "-----");
}

}  // namespace
}  // namespace quorlex
