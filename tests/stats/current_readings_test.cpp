// The current-readings grid decoded from a timer region.
#include <gtest/gtest.h>

#include "conversions/conversions.h"
#include "stats/current_readings.h"

namespace quorlex {
namespace {

// Indexed by the system's type byte: type 4 decodes to "Открытая система" and type 5 to
// "Расходомер". The decoder takes this list from its caller.
const std::vector<std::string> kBrenaNames = {"Подача", "Обратка", "Р-Подача", "Зарезервировано",
                                              "Открытая система", "Расходомер", "Магистраль",
                                              "ГВС с циркуляцией", "Тупиковая ГВС", "Температура"};
// Indexed by the Vesko-Orla type byte: type 0 gives "Расходомер V" and type 12 gives "Источник".
const std::vector<std::string> kOrlaNames = {
    "Расходомер V", "Расходомер M", "Магистраль", "Подача", "Обратка", "Тупиковая ГВС",
    "Подпитка НСО", "Подпитка источника", "Р-Подача", "Зарезервировано", "Открытая система",
    "ГВС с циркуляцией", "Источник"};

// Row indices into the grid. Row 0 is the header holding "Система" and the system numbers, so
// kType starts at 1.
enum Row { kType = 1, kDate, kTime, kHeat, kM1, kM2, kM3, kT1, kT2, kT3, kP1, kP2, kP3, kTnar,
           kTmax, kTmin, kTdt, kTtn, kG1, kG2, kG3, kV1, kV2, kV3 };

// A zero-filled timer region of kTimerSize bytes, with big-endian writers for 32-bit floats and
// integers at byte offsets.
struct Timer {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kTimerSize, 0);
    void f32(std::size_t at, float v) { WriteF32BE(bytes.data() + at, v); }
    void u32(std::size_t at, std::uint32_t v) { WriteU32BE(bytes.data() + at, v); }
};

// One Vesko-Brena system of the type on flow channel 2 and temperature channel 1.
Timer BrenaTimer(std::uint8_t type) {
    Timer t;
    // Byte 0 is the number of systems and byte 1 + (s − 1) is the type of system s. System 1's
    // flow, temperature and pressure masks sit at 7, 13 and 19.
    t.bytes[0] = 1;
    t.bytes[1] = type;
    t.bytes[7] = 0x02;   // flow channel 2
    t.bytes[13] = 0x01;  // temperature channel 1
    // The serial number, which the caption shows as "№ 12345".
    t.u32(338, 12345);
    // A BCD clock, seconds first: 09 s, 05 min, 14 h, day 17, month 03, year 08. It is read back
    // as 14:05:09 and 17.03.08.
    const std::uint8_t clock[6] = {0x09, 0x05, 0x14, 0x17, 0x03, 0x08};
    std::copy(clock, clock + 6, t.bytes.begin() + 1154);
    t.bytes[762 + 1] = 3;  // channel 2: volume ÷ 10, heat ÷ 100
    // Each value is an integer total plus a float fraction, with one slot per channel at base + 4
    // × (channel − 1). Channel 2's volume is (1234 + 0.5) ÷ 10 = 123.450.
    t.f32(768 + 4, 0.5f);
    t.u32(792 + 4, 1234);
    t.f32(864 + 4, 0.0f);
    t.u32(888 + 4, 1163);
    t.f32(672 + 4, 2.25f);
    t.f32(512, 65.5f);
    // Counters are in seconds: 3725 s prints as 1:02:05 in row kTnar and 7200 s as 2:00:00 in row
    // kTmax.
    t.u32(1028, 3725);
    t.u32(1076, 7200);
    return t;
}

TEST(CurrentReadings, VeskoBrenaSystem) {
    const Timer t = BrenaTimer(4);
    const CurrentReadings r = DecodeCurrentReadings(t.bytes.data(), Model::Brena, kBrenaNames);
    EXPECT_EQ(r.caption, "Текущие показания - Vesko-Brena № 12345");
    EXPECT_EQ(r.cells[0][0], "Система");
    // Column s of row 0 names system s. Columns of systems that are not active still carry their
    // number.
    EXPECT_EQ(r.cells[0][6], "6");
    EXPECT_EQ(r.cells[kDate][0], "Дата");
    EXPECT_EQ(r.cells[kDate][1], "17.03.08");
    EXPECT_EQ(r.cells[kTime][1], "14:05:09");
    EXPECT_EQ(r.cells[kType][1], "Открытая система");
    EXPECT_EQ(r.cells[kHeat][1], "10.000");  // 1163 ÷ (100 × 1.163)
    EXPECT_EQ(r.cells[kV1][1], "123.450");   // (1234 + 0.5) ÷ 10
    EXPECT_EQ(r.cells[kG1][1], "2.25");
    EXPECT_EQ(r.cells[kT1][1], "65.50");
    EXPECT_EQ(r.cells[kTnar][1], "1:02:05");
    EXPECT_EQ(r.cells[kTmax][1], "2:00:00");
    EXPECT_EQ(r.cells[kM2][1], "---");  // no second flow position
    EXPECT_EQ(r.cells[kType][2], "---");  // no second system
}

TEST(CurrentReadings, VeskoBrenaFlowMeterShowsNoHeatAndProgrammedChannels) {
    Timer t = BrenaTimer(5);
    // Bit k − 1 of a mask is channel k. Temperature channel 8 reads its programmed value and, as
    // the second listed channel, fills row kT2.
    t.bytes[13] = 0x80 | 0x01;  // temperature channels 1 and 8
    t.bytes[19] = 0x40;         // pressure channel 7
    t.f32(64, 5.0f);            // programmed temperature 8
    t.f32(116 + 4 * 6, 0.3f);   // programmed pressure 7
    const CurrentReadings r = DecodeCurrentReadings(t.bytes.data(), Model::Brena, kBrenaNames);
    // Type 5 is the flow meter: it shows no heat, though its volume is still shown.
    EXPECT_EQ(r.cells[kHeat][1], "---");
    EXPECT_EQ(r.cells[kV1][1], "123.450");
    EXPECT_EQ(r.cells[kT2][1], "5.00");
    EXPECT_EQ(r.cells[kP1][1], "0.30");
}

TEST(CurrentReadings, VeskoBrenaFlowMaskBitsPastTheSixChannelsShowNothing) {
    Timer t = BrenaTimer(4);
    // Bits for channels 7 and 8 are set in the mask but have no place in the six-channel tables,
    // so only channel 2 shows.
    t.bytes[7] = 0x02 | 0x40 | 0x80;  // flow channels 2, 7 and 8
    // Adds a second system of type 4 whose only flow bit is channel 8.
    t.bytes[0] = 2;
    t.bytes[2] = 4;
    t.bytes[8] = 0x80;                 // system 2: flow channel 8 alone
    // The bytes where channels 7 and 8 would keep their totals and flow rates belong to
    // other fields.
    t.u32(840 + 4 * 6, 0x3F800000);
    // These writes fill the slots that channel 7 or 8 would index. The expectations show that none
    // of them reach the grid.
    t.u32(792 + 4 * 7, 777);
    t.f32(672 + 4 * 6, 9.5f);
    t.u32(888 + 4 * 7, 1163);
    const CurrentReadings r = DecodeCurrentReadings(t.bytes.data(), Model::Brena, kBrenaNames);
    EXPECT_EQ(r.cells[kV1][1], "123.450");
    for (const int row : {kM2, kM3, kG2, kG3, kV2, kV3}) EXPECT_EQ(r.cells[row][1], "---") << row;
    // System 2 keeps its type but shows no heat, mass, flow or volume, because it has no flow
    // channel among the six.
    for (const int row : {kHeat, kM1, kG1, kV1}) EXPECT_EQ(r.cells[row][2], "---") << row;
    EXPECT_EQ(r.cells[kType][2], "Открытая система");
}

TEST(CurrentReadings, VeskoOrlaByTypeCounts) {
    Timer t;
    t.bytes[0] = 2;
    t.u32(124, 20070915);
    // Vesko-Orla keeps its date at 513 to 515 (day, month, year) and its time at 2036, 2034 and
    // 2032 (hours, minutes, seconds), all in BCD.
    t.bytes[513] = 0x03; t.bytes[514] = 0x11; t.bytes[515] = 0x08;
    t.bytes[2032] = 0x12; t.bytes[2034] = 0x41; t.bytes[2036] = 0x09;
    // System blocks are 64 bytes long, starting at 1536, with the type at +0. Channel bytes count
    // from zero, so 1 at +5 means channel 2.
    t.bytes[1536] = 0;       // system 1: "Расходомер V", one flow, no temperatures
    t.bytes[1536 + 5] = 1;   // on flow channel 2
    t.bytes[1536 + 64] = 12; // system 2: "Источник", three of each
    // The mass of channel 2 is the total 100 plus the fraction 0.25, which gives 100.250.
    t.f32(536 + 4, 0.25f);   // mass of channel 2
    t.u32(584 + 4, 100);
    t.f32(1792, 20.0f);      // system 1 temperature 1: shown although the type has none
    t.f32(1856, 0.6f);
    // Temperatures take 16 bytes per system from 1792, 4 per channel, so system 2's temperature 3
    // is at 1792 + 16 + 8. Pressures follow 64 bytes later, at 1856.
    t.f32(1792 + 16 + 8, 42.0f);  // system 2 temperature 3
    t.u32(620 + 4, 3725);
    const CurrentReadings r = DecodeCurrentReadings(t.bytes.data(), Model::Orla, kOrlaNames);
    EXPECT_EQ(r.caption, "Текущие показания - Vesko-Orla № 20070915");
    EXPECT_EQ(r.cells[kDate][1], "03.11.08");
    EXPECT_EQ(r.cells[kTime][1], "09:41:12");
    EXPECT_EQ(r.cells[kType][1], "Расходомер V");
    EXPECT_EQ(r.cells[kM1][1], "100.250");
    EXPECT_EQ(r.cells[kM2][1], "---");
    EXPECT_EQ(r.cells[kT1][1], "20.00");
    EXPECT_EQ(r.cells[kP1][1], "0.60");
    EXPECT_EQ(r.cells[kT2][1], "---");
    EXPECT_EQ(r.cells[kType][2], "Источник");
    EXPECT_EQ(r.cells[kT3][2], "42.00");
    // A flow rate that the type has but that zero bytes hold prints as 0.00, not as the missing
    // mark.
    EXPECT_EQ(r.cells[kG3][2], "0.00");
    EXPECT_EQ(r.cells[kTnar][2], "1:02:05");
    EXPECT_EQ(r.cells[kType][3], "---");
}

TEST(CurrentReadings, NoSystemsShowOnlyDateAndTime) {
    Timer t;
    const CurrentReadings r = DecodeCurrentReadings(t.bytes.data(), Model::Brena, kBrenaNames);
    // An all-zero clock still prints as a date. Every column past the first stays at the missing
    // mark.
    EXPECT_EQ(r.cells[kDate][1], "00.00.00");
    for (int row = 1; row < kCurrentRows; ++row)
        for (int column = 2; column < kCurrentColumns; ++column)
            EXPECT_EQ(r.cells[row][column], "---");
}

TEST(CurrentReadings, CounterFormat) {
    EXPECT_EQ(FormatCounter(3725), "1:02:05");
    EXPECT_EQ(FormatCounter(0), "0:00:00");
    // Hours do not wrap at 24: the largest 32-bit count, 4294967295 s, is 1193046 h 28 min 15 s.
    EXPECT_EQ(FormatCounter(4294967295u), "1193046:28:15");
}

}  // namespace
}  // namespace quorlex
