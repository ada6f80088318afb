/*
 * Tests how single flash records are checked and decoded for the Vesko-Brena and Vesko-Orla
 * models. Each test builds an empty image, writes configuration bytes into `timer` and stamped
 * records into flash, then uses `Decode`. `Decode` seals every used slot, sorts the image with
 * `ISortStatData` and reads `DevInfo` with `GetDevInfo`. `DecodeRecord` then reads an index
 * position, so decoding needs the sealed image, its index and the device info in that order. The
 * expected totals, increments, channel values and flag strings are worked out from the raw bytes
 * each test writes.
 */
#include "stats/record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "case_names.h"
#include "stats/record_index.h"
#include "test_images.h"

namespace quorlex {
namespace {

using testing::PutRecord;
using testing::RecordAt;
using testing::Seal;

// Index positions where the daily areas begin; record_index_test puts Vesko-Brena's daily area at
// slot 864.
constexpr int kBrenaDaily = 864, kOrlaDaily = 1536;

// A case name from a label and a number in hex: ("Sum", 0x1FF, 3) gives "Sum1FF".
std::string HexName(const char* label, unsigned value, int digits) {
    char text[32];
    // `%0*X` takes its width from `digits` and pads with zeros in uppercase hex, so ("Error",
    // 0x01, 2) gives "Error01".
    std::snprintf(text, sizeof text, "%s%0*X", label, digits, value);
    return text;
}

// --- validity -------------------------------------------------------------------------------

struct ChecksumCase {
    Model model;
    int sum;  // of all bytes of the record
    bool valid;
};
class ChecksumTest : public ::testing::TestWithParam<ChecksumCase> {};
// The rest of slot 10 stays zero, so the bytes written from offset 20 alone set the record's sum.
TEST_P(ChecksumTest, TheEightBitSumDecides) {
    StatImage image = testing::EmptyImage(GetParam().model);
    std::uint8_t* r = RecordAt(image, 10);
    // The sum is spread over bytes of at most 0xFF. For 0x1FF this writes 0xFF, 0xFF and 0x01 at
    // bytes 20 to 22. A sum of 0 writes nothing.
    for (int left = GetParam().sum, i = 20; left > 0; ++i) {
        r[i] = std::uint8_t(std::min(left, 0xFF));
        left -= r[i];
    }
    // `offset(10)` turns the slot number into the byte offset that `ValidCS` expects.
    EXPECT_EQ(ValidCS(image, LayoutOf(image.model).offset(10)), GetParam().valid);
}
// Vesko-Brena passes only when the eight-bit sum is 0x00, and Vesko-Orla only when it is 0xFF.
// Each case is tried on both sides of the 0x100 carry, so only the low byte counts.
INSTANTIATE_TEST_SUITE_P(Record, ChecksumTest,
                         ::testing::Values(ChecksumCase{Model::Brena, 0x100, true},
                                           ChecksumCase{Model::Brena, 0x000, true},
                                           ChecksumCase{Model::Brena, 0x001, false},
                                           ChecksumCase{Model::Brena, 0x0FF, false},
                                           ChecksumCase{Model::Orla, 0x1FF, true},
                                           ChecksumCase{Model::Orla, 0x0FF, true},
                                           ChecksumCase{Model::Orla, 0x000, false},
                                           ChecksumCase{Model::Orla, 0x100, false}),
                         [](const auto& info) {
                             return testing::ModelCaseName(info.param.model) + "_" +
                                    HexName("Sum", info.param.sum, 3);
                         });

struct StampCase {
    const char* name;
    std::uint8_t day, month, year;
    bool valid;
};
class ValidRecordTest : public ::testing::TestWithParam<StampCase> {};
// `Seal` makes the checksum pass first, so only the date bytes decide `ValidRecord`.
TEST_P(ValidRecordTest, NeedsPlausibleDateAndChecksum) {
    for (const Model model : {Model::Brena, Model::Orla}) {
        StatImage image = testing::EmptyImage(model);
        std::uint8_t* r = RecordAt(image, 3);
        r[0] = 0x47;  // the hour is not judged
        r[1] = GetParam().day;
        r[2] = GetParam().month;
        r[3] = GetParam().year;
        // The stamp bytes are written before sealing, because sealing after them keeps the sum
        // right.
        Seal(image, 3);
        const std::size_t offset = LayoutOf(model).offset(3);
        EXPECT_TRUE(ValidCS(image, offset));
        EXPECT_EQ(ValidRecord(image, offset), GetParam().valid);
        r[50] ^= 0x01;  // one byte altered
        // Once the checksum fails, even a plausible date is rejected.
        EXPECT_FALSE(ValidRecord(image, offset));
    }
}
// The day and month bytes are written as hex-coded decimals. 0x32 and 0x13 are rejected and 0x1A
// passes, so the day check is not a strict per-digit test. Year 0x99 passes, and an all-zero date
// fails.
INSTANTIATE_TEST_SUITE_P(Record, ValidRecordTest,
                         ::testing::Values(StampCase{"Ordinary", 0x17, 0x03, 0x08, true},
                                           StampCase{"Day32", 0x32, 0x03, 0x08, false},
                                           StampCase{"Month13", 0x17, 0x13, 0x08, false},
                                           StampCase{"Year99", 0x17, 0x03, 0x99, true},
                                           StampCase{"DayNibbleA", 0x1A, 0x03, 0x08, true},
                                           StampCase{"AllZero", 0x00, 0x00, 0x00, false}),
                         testing::RowName);

TEST(Record, SumIsTheEightBitSumOfEveryByteOfTheRecord) {
    for (const Model model : {Model::Brena, Model::Orla}) {
        StatImage image = testing::EmptyImage(model);
        // A linear congruential generator fills the whole flash with repeatable pseudo-random
        // bytes. Bits 16 to 23 of each state become one byte.
        std::uint32_t seed = 7;
        for (std::uint8_t& byte : image.flash)
            byte = std::uint8_t((seed = seed * 1103515245 + 12345) >> 16);
        const int size = LayoutOf(model).recordSize;
        // Includes the first and last slots, so the offset arithmetic is checked at both ends of
        // the flash.
        for (const int slot : {0, 1, 100, LayoutOf(model).slotCount - 1}) {
            const std::size_t offset = LayoutOf(model).offset(slot);
            // A `uint8_t` accumulator wraps mod 256, which is exactly the eight-bit sum.
            std::uint8_t sum = 0;
            for (int i = 0; i < size; ++i) sum += image.flash[offset + i];
            EXPECT_EQ(RecordSum(image, offset), sum) << ModelName(model) << " slot " << slot;
        }
    }
}

TEST(Record, EmptySlotsAreNeverValid) {
    const StatImage brena = testing::EmptyImage(Model::Brena),
                    orla = testing::EmptyImage(Model::Orla);
    EXPECT_TRUE(ValidCS(brena, 0));  // all zeros sum to 0x00 but fail the date
    EXPECT_FALSE(ValidRecord(brena, 0));
    // The zero sum of an empty Vesko-Orla slot is not the 0xFF that this model needs.
    EXPECT_FALSE(ValidCS(orla, 0));
    EXPECT_FALSE(ValidRecord(orla, 0));
}

TEST(Record, OffsetsOutsideTheFlashAreInvalid) {
    const StatImage image = testing::EmptyImage(Model::Orla);
    // Only 255 bytes remain here, fewer than one 256-byte Vesko-Orla record, so the record would
    // run past the flash.
    EXPECT_FALSE(ValidCS(image, kFlashSize - 255));
    EXPECT_FALSE(ValidRecord(image, kFlashSize));
}

// --- Vesko-Brena decoding ---------------------------------------------------------------------

namespace brena {
// Byte offsets of fields within a Vesko-Brena record. The tests step 4 bytes per channel or system
// in the 32-bit fields and 1 byte per channel from `kScale`.
constexpr std::size_t kVolumeFloat = 4, kVolumeInt = 28, kMassFloat = 52, kMassInt = 76,
                      kHeatFloat = 100, kHeatInt = 124, kWork = 156, kTnar = 160, kTmin = 184,
                      kTdt = 232, kTtn = 256, kScale = 280, kTemp = 286, kPress = 314, kError = 362;
}  // namespace brena

// Writes system `system` (1-based) into the configuration bytes. Byte 0 is the system count, and
// four tables start at 1, 7, 13 and 19 with one byte per system: type, flow mask, temperature mask
// and pressure mask.
void ConfigureBrena(StatImage& image, int system, std::uint8_t type, std::uint8_t flowMask,
                    std::uint8_t tempMask = 0, std::uint8_t pressMask = 0) {
    // Uses `max` so that configuring system 1 after system 2 does not lower the count.
    image.timer[0] = std::max<std::uint8_t>(image.timer[0], std::uint8_t(system));
    image.timer[1 + system - 1] = type;
    image.timer[7 + system - 1] = flowMask;
    image.timer[13 + system - 1] = tempMask;
    image.timer[19 + system - 1] = pressMask;
}

// A Vesko-Brena daily record of 1..3 March 2008 in the given slot of the daily area.
std::uint8_t* BrenaDay(StatImage& image, int n) {
    // Hour 0 of day 1+n in March 2008, so later `n` give later keys and sort later within the
    // daily area.
    PutRecord(image, kBrenaDaily + n, {0, 1 + n, 3, 8});
    return RecordAt(image, kBrenaDaily + n);
}

// Holds the sealed image together with the index and device info built from it, so repeated `at`
// calls decode against the same state.
struct Decoded {
    StatImage image;
    RecordIndex index;
    DevInfo info;
    // `position` is an index position, not a slot. `areaBase` is where the area starts, and a
    // record at that position has no predecessor, so its increment equals its total.
    DecodedValues at(int position, int system, int areaBase) const {
        return DecodeRecord(image, info, index, position, system, areaBase);
    }
};

Decoded Decode(StatImage image) {
    // Reseals every slot whose day byte is set, because tests change record bytes after
    // `PutRecord` and those records would otherwise fail the checksum.
    for (int slot = 0; slot < LayoutOf(image.model).slotCount; ++slot) {
        if (RecordAt(image, slot)[1] != 0) Seal(image, slot);
    }
    // The index is built after the move, so its offsets describe `d.image`, the copy being
    // decoded.
    Decoded d{std::move(image), {}, {}};
    d.index = ISortStatData(d.image);
    d.info = GetDevInfo(d.image, false);
    return d;
}

TEST(BrenaDecode, ScaleCodesDivideTheTotals) {
    StatImage image = testing::EmptyImage(Model::Brena);
    // Configures system 1 with type 0 and flow mask 0x01, which means flow channel 1.
    ConfigureBrena(image, 1, 0, 0x01);
    std::uint8_t* r = BrenaDay(image, 0);
    // Scale code 3 divides by 10 here: volume (1234 + 0.5) / 10 = 123.45 and mass 2000 / 10 = 200.
    r[brena::kScale] = 3;
    WriteU32BE(r + brena::kVolumeInt, 1234);
    WriteF32BE(r + brena::kVolumeFloat, 0.5f);
    WriteU32BE(r + brena::kMassInt, 2000);
    WriteU32BE(r + brena::kHeatInt, 1163);
    const DecodedValues v = Decode(std::move(image)).at(kBrenaDaily, 1, kBrenaDaily);
    EXPECT_DOUBLE_EQ(v.volume[0], 123.45);
    EXPECT_DOUBLE_EQ(v.mass[0], 200.0);
    EXPECT_NEAR(v.heat[0], 10.0, 1e-12);  // 1163 / (100 * 1.163) Gcal
    // The first record of its area is its own increment.
    EXPECT_DOUBLE_EQ(v.volumeInc[0], v.volume[0]);
    EXPECT_DOUBLE_EQ(v.massInc[0], v.mass[0]);
    EXPECT_DOUBLE_EQ(v.heatInc[0], v.heat[0]);
    EXPECT_EQ(v.volume[1], 0.0);  // an empty position stays zero
}

TEST(BrenaDecode, IncrementsUseThePreviousRecordScaledByTheCurrentCode) {
    StatImage image = testing::EmptyImage(Model::Brena);
    ConfigureBrena(image, 1, 0, 0x02);  // flow channel 2
    std::uint8_t* first = BrenaDay(image, 0);
    first[brena::kScale + 1] = 4;  // by its own code this would be 1 Gcal
    // The +4 selects flow channel 2, matching mask 0x02.
    WriteU32BE(first + brena::kHeatInt + 4, 1163);
    WriteU32BE(first + brena::kVolumeInt + 4, 1000);
    std::uint8_t* second = BrenaDay(image, 1);
    second[brena::kScale + 1] = 3;
    WriteU32BE(second + brena::kHeatInt + 4, 2326);
    WriteU32BE(second + brena::kVolumeInt + 4, 1500);
    const Decoded d = Decode(std::move(image));
    // Day 2 sorts after day 1, so position kBrenaDaily + 1 is the second record, and day 1 is its
    // predecessor.
    const DecodedValues v = d.at(kBrenaDaily + 1, 1, kBrenaDaily);
    // The current code 3 applies to both records: 2326 / 116.3 = 20 Gcal now and 1163 / 116.3 = 10
    // Gcal before, so the increment is 10. Volume gives 1500 / 10 − 1000 / 10 = 50.
    EXPECT_NEAR(v.heat[0], 20.0, 1e-9);
    EXPECT_NEAR(v.heatInc[0], 10.0, 1e-9);
    EXPECT_DOUBLE_EQ(v.volume[0], 150.0);
    EXPECT_DOUBLE_EQ(v.volumeInc[0], 50.0);
    // The same record read as the first of an area counts from zero.
    EXPECT_DOUBLE_EQ(d.at(kBrenaDaily + 1, 1, kBrenaDaily + 1).volumeInc[0], 150.0);
}

TEST(BrenaDecode, LinkedSystemAddsItsFirstFlowChannel) {
    StatImage image = testing::EmptyImage(Model::Brena);
    ConfigureBrena(image, 1, 8, 0x01);
    ConfigureBrena(image, 2, 0, 0x0C);
    // Together with type 8 on system 1, this byte makes system 1 list channel 3, the first flow
    // channel of system 2, after its own channel.
    image.timer[1160] = 2;
    std::uint8_t* r = BrenaDay(image, 0);
    WriteU32BE(r + brena::kMassInt + 0, 11);
    WriteU32BE(r + brena::kMassInt + 8, 33);   // channel 3
    WriteU32BE(r + brena::kMassInt + 12, 44);  // channel 4, not linked
    const DecodedValues v = Decode(std::move(image)).at(kBrenaDaily, 1, kBrenaDaily);
    EXPECT_EQ(v.mass[0], 11.0);
    EXPECT_EQ(v.mass[1], 33.0);
    // Channel 4 is also in system 2's mask, but only the first channel is added.
    EXPECT_EQ(v.mass[2], 0.0);
}

TEST(BrenaDecode, TemperaturesAndPressuresFromRecordOrProgrammedValues) {
    StatImage image = testing::EmptyImage(Model::Brena);
    // Temperature channels 2 and 8, pressure channels 1 and 7.
    ConfigureBrena(image, 1, 0, 0x01, 0x82, 0x41);
    WriteF32BE(image.timer.data() + 64, 55.5f);  // programmed temperature 8
    WriteF32BE(image.timer.data() + 140, 0.6f);  // programmed pressure 7
    std::uint8_t* r = BrenaDay(image, 0);
    WriteF32BE(r + brena::kTemp + 4, 70.25f);
    WriteF32BE(r + brena::kTemp + 28, 99.0f);  // no temperature 8 in the record: not read
    WriteF32BE(r + brena::kPress, 0.45f);
    const DecodedValues v = Decode(std::move(image)).at(kBrenaDaily, 1, kBrenaDaily);
    // Temperature channel 2 is read from the record: kTemp + 4 is the second 4-byte slot.
    EXPECT_DOUBLE_EQ(v.temp[0], 70.25);
    // Temperature 8 comes from the programmed value at `timer` offset 64, not from the 99 written
    // in the record.
    EXPECT_DOUBLE_EQ(v.temp[1], 55.5);
    EXPECT_EQ(v.temp[2], 0.0);
    // The value is compared with the float widened to double, because 0.45f is not exactly 0.45.
    EXPECT_DOUBLE_EQ(v.press[0], double(0.45f));
    EXPECT_DOUBLE_EQ(v.press[1], double(0.6f));
}

TEST(BrenaDecode, TimeCountersInHoursAndResetCountsFromZero) {
    StatImage image = testing::EmptyImage(Model::Brena);
    ConfigureBrena(image, 1, 0, 0x01);
    ConfigureBrena(image, 2, 0, 0x02);
    std::uint8_t* first = BrenaDay(image, 0);
    WriteU32BE(first + brena::kWork, 3600);
    WriteU32BE(first + brena::kTnar + 4, 4000);  // system 2
    WriteU32BE(first + brena::kTtn + 4, 360);
    std::uint8_t* second = BrenaDay(image, 1);
    WriteU32BE(second + brena::kWork, 7200);
    WriteU32BE(second + brena::kTnar + 4, 100);  // went back: a reset
    WriteU32BE(second + brena::kTtn + 4, 720);
    // Decodes system 2. `kWork` is read without a per-system step, so operating time is the same
    // for every system.
    const DecodedValues v = Decode(std::move(image)).at(kBrenaDaily + 1, 2, kBrenaDaily);
    // 7200 s / 3600 = 2 h in total, and 1 h more than the previous record's 3600 s.
    EXPECT_DOUBLE_EQ(v.timeTotal[kTrab], 2.0);
    EXPECT_DOUBLE_EQ(v.timeInc[kTrab], 1.0);
    // The Tnar counter fell from 4000 to 100, so it is treated as a reset and the whole 100 s
    // counts as the increment.
    EXPECT_DOUBLE_EQ(v.timeTotal[kTnar], 100 / 3600.0);
    EXPECT_DOUBLE_EQ(v.timeInc[kTnar], 100 / 3600.0);
    EXPECT_DOUBLE_EQ(v.timeTotal[kTtn], 0.2);
    EXPECT_DOUBLE_EQ(v.timeInc[kTtn], 0.1);
}

struct FlagsCase {
    std::uint8_t errorByte;
    std::uint32_t tnarSeconds;  // of a first hourly record: its increment
    const char* flags;
};
class BrenaFlagsTest : public ::testing::TestWithParam<FlagsCase> {};
// Slot 0 is the first hourly record, and `kError + 1` and `kTnar + 4` are the bytes of system 2.
TEST_P(BrenaFlagsTest, ErrorBitsAndTheTimeCondition) {
    StatImage image = testing::EmptyImage(Model::Brena);
    ConfigureBrena(image, 1, 0, 0x01);
    ConfigureBrena(image, 2, 0, 0x02);
    PutRecord(image, 0, {10, 17, 3, 8});
    std::uint8_t* r = RecordAt(image, 0);
    r[brena::kError + 1] = GetParam().errorByte;
    WriteU32BE(r + brena::kTnar + 4, GetParam().tnarSeconds);
    EXPECT_EQ(Decode(std::move(image)).at(0, 2, 0).flagsText, GetParam().flags);
}
// Each error bit sets one of characters 1 to 8. It also sets one summary character: bits 0x01 and
// 0x02 set character 12, bits 0x04 and 0x08 set 11, bit 0x10 sets 10, and bits 0x20 to 0x80 set 9.
// An hour of only 1800 s also sets character 9. For example, 0xB5 gives 101011011111.
INSTANTIATE_TEST_SUITE_P(
    BrenaDecode, BrenaFlagsTest,
    ::testing::Values(FlagsCase{0x00, 3600, "000000000000"}, FlagsCase{0x00, 1800, "000000001000"},
                      FlagsCase{0x01, 3600, "100000000001"}, FlagsCase{0x02, 3600, "010000000001"},
                      FlagsCase{0x04, 3600, "001000000010"}, FlagsCase{0x08, 3600, "000100000010"},
                      FlagsCase{0x10, 3600, "000010000100"}, FlagsCase{0x20, 3600, "000001001000"},
                      FlagsCase{0x40, 3600, "000000101000"}, FlagsCase{0x80, 3600, "000000011000"},
                      FlagsCase{0xB5, 3600, "101011011111"}),
    [](const auto& info) {
        return HexName("Error", info.param.errorByte, 2) + "_Tnar" +
               std::to_string(info.param.tnarSeconds);
    });

// Daily time is summed over the increments of the counted-time fields. The first record counts 20
// h + 4 h = 24 h. The second counts (40 − 20) h + 0 h + 3 h = 23 h, which sets the time flag.
TEST(BrenaDecode, DailyRecordsNeedNearlyADayOfCountedTime) {
    StatImage image = testing::EmptyImage(Model::Brena);
    ConfigureBrena(image, 1, 0, 0x01);
    std::uint8_t* full = BrenaDay(image, 0);
    WriteU32BE(full + brena::kTnar, 20 * 3600);
    WriteU32BE(full + brena::kTmin, 4 * 3600);
    std::uint8_t* shortDay = BrenaDay(image, 1);
    WriteU32BE(shortDay + brena::kTnar, 40 * 3600);
    WriteU32BE(shortDay + brena::kTmin, 4 * 3600);
    WriteU32BE(shortDay + brena::kTdt, 3 * 3600);  // 23 hours counted in the day
    const Decoded d = Decode(std::move(image));
    EXPECT_EQ(d.at(kBrenaDaily, 1, kBrenaDaily).flagsText, "000000000000");
    EXPECT_EQ(d.at(kBrenaDaily + 1, 1, kBrenaDaily).flagsText, "000000001000");
}

TEST(BrenaDecode, InactiveSystemGivesAnAllZeroBlock) {
    StatImage image = testing::EmptyImage(Model::Brena);
    ConfigureBrena(image, 1, 0, 0x01);
    std::uint8_t* r = BrenaDay(image, 0);
    WriteU32BE(r + brena::kWork, 7200);
    WriteU32BE(r + brena::kTnar + 4, 7200);
    r[brena::kError + 1] = 0xFF;
    WriteU32BE(r + brena::kVolumeInt, 5);
    const Decoded d = Decode(std::move(image));
    // System 2 has data in the record but is not configured. Systems 0 and 7 are outside the range
    // of systems. All three decode to a block that is zero everywhere.
    for (const int system : {2, 0, 7}) {
        const DecodedValues v = d.at(kBrenaDaily, system, kBrenaDaily);
        EXPECT_EQ(v.flagsText, "000000000000") << system;
        // A value-initialised `DecodedValues` serves as the all-zero reference.
        EXPECT_EQ(v.timeTotal, (DecodedValues{}.timeTotal));
        EXPECT_EQ(v.timeInc, (DecodedValues{}.timeInc));
        EXPECT_EQ(v.volume, (DecodedValues{}.volume));
    }
    // System 1 still decodes. With scale code 0, the raw 5 comes through unchanged.
    EXPECT_DOUBLE_EQ(d.at(kBrenaDaily, 1, kBrenaDaily).volume[0], 5.0);
}

TEST(BrenaDecode, PositionsOutsideTheIndexDecodeToZero) {
    StatImage image = testing::EmptyImage(Model::Brena);
    ConfigureBrena(image, 1, 0, 0x01);
    const Decoded d = Decode(std::move(image));
    // Position −1 lies before the index, and 1360 is one past the 1360 Vesko-Brena entries.
    EXPECT_EQ(d.at(-1, 1, 0).flagsText, "000000000000");
    EXPECT_EQ(d.at(1360, 1, 0).timeTotal[kTrab], 0.0);
}

TEST(BrenaDecode, DamagedFloatStaysNotANumber) {
    StatImage image = testing::EmptyImage(Model::Brena);
    ConfigureBrena(image, 1, 0, 0x01, 0x01);
    std::uint8_t* r = BrenaDay(image, 0);
    // 0x7FC00000 is an IEEE 754 quiet NaN. The decoded temperature must keep it rather than turn
    // it into zero.
    WriteU32BE(r + brena::kTemp, 0x7FC00000u);
    // All bits set is also a NaN, and adding the integer volume part keeps the total NaN.
    WriteU32BE(r + brena::kVolumeFloat, 0xFFFFFFFFu);
    const DecodedValues v = Decode(std::move(image)).at(kBrenaDaily, 1, kBrenaDaily);
    EXPECT_TRUE(std::isnan(v.temp[0]));
    EXPECT_TRUE(std::isnan(v.volume[0]));
}

// --- Vesko-Orla decoding ----------------------------------------------------------------------

void ConfigureOrla(StatImage& image, int system, std::uint8_t type,
                   std::initializer_list<std::uint8_t> flowZeroBased) {
    image.timer[0] = std::max<std::uint8_t>(image.timer[0], std::uint8_t(system));
    // Each system has a 64-byte configuration block from `timer` offset 1536. It holds the type at
    // byte 0 and zero-based flow channel numbers from byte 5.
    const std::size_t block = 1536 + 64 * (system - 1);
    image.timer[block] = type;
    int k = 0;
    for (const std::uint8_t c : flowZeroBased) image.timer[block + 5 + k++] = c;
}

TEST(OrlaDecode, TotalsWithoutDivisorsTemperaturesAndPressuresPerSystem) {
    StatImage image = testing::EmptyImage(Model::Orla);
    ConfigureOrla(image, 1, 3, {0});
    ConfigureOrla(image, 2, 10, {1, 3});  // two flow, three temperature channels
    PutRecord(image, kOrlaDaily, {0, 17, 3, 8});
    std::uint8_t* r = RecordAt(image, kOrlaDaily);
    WriteU32BE(r + 0x58 + 4, 500);  // heat of system 2
    WriteF32BE(r + 0x28 + 4, 0.25f);
    WriteU32BE(r + 0x48 + 4, 70);   // mass of channel 2
    WriteU32BE(r + 0x38 + 12, 90);  // volume of channel 4
    WriteF32BE(r + 0x08 + 12, 0.5f);
    WriteU16BE(r + 0xC8 + 6, std::uint16_t(-1234));  // temperature 1 of system 2
    WriteU16BE(r + 0xC8 + 10, 6550);                 // temperature 3
    r[0xE0 + 3] = 45;                                // pressure 1 of system 2
    r[0xE0 + 5] = 60;
    WriteU32BE(r + 0x68, 7200);  // the operating time is not decoded for Vesko-Orla
    // Vesko-Orla totals are the integer part plus the float part with no scale divisor: heat is
    // 500 + 0.25 = 500.25. As the first record of its area, it is also its own increment.
    const DecodedValues v = Decode(std::move(image)).at(kOrlaDaily, 2, kOrlaDaily);
    EXPECT_DOUBLE_EQ(v.heat[0], 500.25);
    EXPECT_DOUBLE_EQ(v.heatInc[0], 500.25);
    EXPECT_EQ(v.heat[1], 0.0);
    EXPECT_DOUBLE_EQ(v.mass[0], 70.0);
    // Channel 4 volume is 90 + 0.5.
    EXPECT_DOUBLE_EQ(v.volume[1], 90.5);
    // Temperatures are signed 16-bit values in hundredths: −1234 gives −12.34 and 6550 gives 65.5.
    // System 2's first temperature is the fourth 16-bit field.
    EXPECT_DOUBLE_EQ(v.temp[0], -12.34);
    EXPECT_DOUBLE_EQ(v.temp[2], 65.5);
    // Pressures are single bytes in hundredths: 45 gives 0.45.
    EXPECT_DOUBLE_EQ(v.press[0], 0.45);
    EXPECT_DOUBLE_EQ(v.press[2], 0.6);
    // Type 10 has three temperature channels, so the fourth stays zero.
    EXPECT_EQ(v.temp[3], 0.0);
    EXPECT_EQ(v.timeTotal[kTrab], 0.0);
}

TEST(OrlaDecode, TypeOutsideTheTableHasNoChannels) {
    StatImage image = testing::EmptyImage(Model::Orla);
    // Type 200 yields no channels, even though a flow list is configured.
    ConfigureOrla(image, 1, 200, {0, 1, 2});
    PutRecord(image, kOrlaDaily, {0, 17, 3, 8});
    std::uint8_t* r = RecordAt(image, kOrlaDaily);
    WriteU32BE(r + 0x48, 70);
    WriteU16BE(r + 0xC8, 2000);
    const DecodedValues v = Decode(std::move(image)).at(kOrlaDaily, 1, kOrlaDaily);
    EXPECT_EQ(v.mass[0], 0.0);
    EXPECT_EQ(v.temp[0], 0.0);
}

TEST(OrlaDecode, ChannelNumbersBeyondTheMeterAreLeftEmpty) {
    StatImage image = testing::EmptyImage(Model::Orla);
    // Zero-based 4 and 255 both decode to zero, and only channel 1 is read.
    ConfigureOrla(image, 1, 12, {0, 4, 255});  // channels 1, 5 and 256
    PutRecord(image, kOrlaDaily, {0, 17, 3, 8});
    WriteU32BE(RecordAt(image, kOrlaDaily) + 0x48, 70);
    const DecodedValues v = Decode(std::move(image)).at(kOrlaDaily, 1, kOrlaDaily);
    EXPECT_DOUBLE_EQ(v.mass[0], 70.0);
    EXPECT_EQ(v.mass[1], 0.0);
    EXPECT_EQ(v.mass[2], 0.0);
}

struct OrlaFlagsCase {
    std::uint8_t errorByte;
    std::uint16_t errorWord;
    const char* flags;
};
class OrlaFlagsTest : public ::testing::TestWithParam<OrlaFlagsCase> {};
TEST_P(OrlaFlagsTest, ErrorByteAndWord) {
    StatImage image = testing::EmptyImage(Model::Orla);
    ConfigureOrla(image, 1, 0, {0});
    ConfigureOrla(image, 2, 0, {1});
    PutRecord(image, 0, {10, 17, 3, 8});
    std::uint8_t* r = RecordAt(image, 0);
    // A full 3600 s hour for system 2 keeps the time flag off, so only the error bits show.
    WriteU32BE(r + 0x6C + 4, 3600);  // a full hour counted for system 2
    r[0xBC + 1] = GetParam().errorByte;
    WriteU16BE(r + 0xC0 + 2, GetParam().errorWord);
    EXPECT_EQ(Decode(std::move(image)).at(0, 2, 0).flagsText, GetParam().flags);
}
// Bits 0x01, 0x02 and 0x04 of the byte set characters 1, 2 and 5 plus character 12. Bits 0x08,
// 0x10 and 0x20 set characters 3, 4 and 6 plus 11. Bit 0x40 sets only character 10, and bit 0x80
// sets nothing. In the word, 0x8000 and 0x0100 set character 9, and 0x7E00 sets nothing.
INSTANTIATE_TEST_SUITE_P(
    OrlaDecode, OrlaFlagsTest,
    ::testing::Values(
        OrlaFlagsCase{0x00, 0x0000, "000000000000"}, OrlaFlagsCase{0x01, 0x0000, "100000000001"},
        OrlaFlagsCase{0x02, 0x0000, "010000000001"}, OrlaFlagsCase{0x04, 0x0000, "000010000001"},
        OrlaFlagsCase{0x08, 0x0000, "001000000010"}, OrlaFlagsCase{0x10, 0x0000, "000100000010"},
        OrlaFlagsCase{0x20, 0x0000, "000001000010"}, OrlaFlagsCase{0x40, 0x0000, "000000000100"},
        OrlaFlagsCase{0x80, 0x0000, "000000000000"}, OrlaFlagsCase{0x00, 0x8000, "000000001000"},
        OrlaFlagsCase{0x00, 0x0100, "000000001000"}, OrlaFlagsCase{0x00, 0x7E00, "000000000000"}),
    [](const auto& info) {
        return HexName("Error", info.param.errorByte, 2) +
               HexName("_Word", info.param.errorWord, 4);
    });

TEST(OrlaDecode, ShortHourSetsTheTimeFlag) {
    StatImage image = testing::EmptyImage(Model::Orla);
    ConfigureOrla(image, 1, 0, {0});
    PutRecord(image, 0, {10, 17, 3, 8});
    PutRecord(image, 1, {11, 17, 3, 8});
    WriteU32BE(RecordAt(image, 0) + 0x6C, 3600);
    // The increment is 5400 − 3600 = 1800 s = 0.5 h, short of a full hour, so the second record
    // raises character 9.
    WriteU32BE(RecordAt(image, 1) + 0x6C, 5400);  // half an hour more
    const Decoded d = Decode(std::move(image));
    EXPECT_EQ(d.at(0, 1, 0).flagsText, "000000000000");
    EXPECT_EQ(d.at(1, 1, 0).flagsText, "000000001000");
    EXPECT_DOUBLE_EQ(d.at(1, 1, 0).timeInc[kTnar], 0.5);
}

}  // namespace
}  // namespace quorlex
