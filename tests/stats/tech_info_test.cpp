// The technical-information grid and the heat-scheme picture of each system type.
#include "stats/tech_info.h"

#include <gtest/gtest.h>

#include "conversions/conversions.h"
#include "fixtures/fixture_builder.h"

namespace quorlex {
namespace {

// System type names passed to the decoder. A Brena system of type 2 shows the third name,
// "Р-Подача", and an Orla system of type 12 shows the last, "Источник".
const std::vector<std::string> kNames = {
    "Подача",           "Обратка",     "Р-Подача",     "Зарезервировано",
    "Открытая система", "Расходомер",  "Магистраль",   "ГВС с циркуляцией",
    "Тупиковая ГВС",    "Температура", "Подпитка НСО", "Подпитка источника",
    "Источник"};

// Row indexes of the grid. Row 0 holds the system numbers and rows 1 to 5 the type, the channel
// lists and dTmin; after that come five rows per flow position, starting at kGmin1 = 6.
enum Row { kType = 1, kFlows, kTemps, kPresses, kDTmin, kGmin1, kGmax1, kFmax1, kKv1, kDu1 };
constexpr int kNext = 5;  // rows between two flow positions

// A timer area of kTimerSize zero bytes that each test fills field by field. f32 stores a
// big-endian float, and Decode runs the decoder with kNames.
struct Timer {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kTimerSize, 0);
    void f32(std::size_t at, float v) { WriteF32BE(bytes.data() + at, v); }
    TechInfo Decode(Model model) const { return DecodeTechInfo(bytes.data(), model, kNames); }
};

// One Vesko-Brena system of type 2 on the flow channels of the mask; every channel c has
// Gmin c/10, Gmax 10c, Fmax 100c, Kv c/3 and diameter 10c.
Timer BrenaTimer(std::uint8_t flowMask) {
    Timer t;
    // Byte 0 is the system count, byte 1 the type of system 1.
    t.bytes[0] = 1;
    t.bytes[1] = 2;
    // Byte 7 is the flow channel mask, byte 13 the temperature mask (0x05: channels 1 and 3) and
    // byte 19 the pressure mask (0x80: channel 8).
    t.bytes[7] = flowMask;
    t.bytes[13] = 0x05;
    t.bytes[19] = 0x80;
    // Offset 338 holds the serial number shown in the caption, offset 68 holds dTmin.
    WriteU32BE(t.bytes.data() + 338, 12345);
    t.f32(68, 3.5f);
    // Each array has six channel entries, four bytes apart: Gmin at 284, Gmax at 308, Fmax at 260
    // and Kv at 208, plus two-byte diameters at 750.
    for (int j = 0; j < 6; ++j) {
        const float c = float(j + 1);
        t.f32(284 + 4 * j, c / 10);
        t.f32(308 + 4 * j, 10 * c);
        t.f32(260 + 4 * j, 100 * c);
        t.f32(208 + 4 * j, c / 3);
        WriteU16BE(t.bytes.data() + 750 + 2 * j, std::uint16_t(10 * (j + 1)));
    }
    return t;
}

TEST(TechInfo, LabelsAndCaption) {
    const TechInfo info = BrenaTimer(0x01).Decode(Model::Brena);
    EXPECT_EQ(info.grid.caption, "Техническая информация - прибор № 12345");
    // The grid always has kTechRows rows; from row 21 on, past the three labelled flow positions,
    // column 0 has no label.
    ASSERT_EQ(info.grid.cells.size(), std::size_t(kTechRows));
    const std::vector<std::string> column0 = {
        "Система", "Тип",     "Каналы G", "Каналы T", "Каналы P", "dTmin", "Gmin1",
        "Gmax1",   "Fmax1",   "Kv1",      "Ду1, мм",  "Gmin2",    "Gmax2", "Fmax2",
        "Kv2",     "Ду2, мм", "Gmin3",    "Gmax3",    "Fmax3",    "Kv3",   "Ду3, мм"};
    for (std::size_t row = 0; row < column0.size(); ++row)
        EXPECT_EQ(info.grid.cells[row][0], column0[row]);
    EXPECT_EQ(info.grid.cells[21][0], "");
    // Row 0 numbers the six system columns.
    EXPECT_EQ(info.grid.cells[0][6], "6");
}

TEST(TechInfo, BrenaSystemColumn) {
    // Mask 0x06 sets channels 2 and 3, so the first flow position shows channel 2 and the second
    // shows channel 3.
    const TechInfo info = BrenaTimer(0x06).Decode(Model::Brena);
    const auto& cells = info.grid.cells;
    EXPECT_EQ(cells[kType][1], "Р-Подача");
    EXPECT_EQ(cells[kFlows][1], "2 3 ");
    EXPECT_EQ(cells[kTemps][1], "1 3 ");
    EXPECT_EQ(cells[kPresses][1], "8 ");
    // dTmin 3.5 is shown with two decimals; Gmin and Gmax get three decimals, Fmax two.
    EXPECT_EQ(cells[kDTmin][1], "3.50");
    // Rows 6 to 10 describe channel 2, rows 11 to 15 channel 3.
    EXPECT_EQ(cells[kGmin1][1], "0.200");
    EXPECT_EQ(cells[kGmax1][1], "20.000");
    EXPECT_EQ(cells[kFmax1][1], "200.00");
    // Kv shows --- because byte 30 is zero, which selects Fmax instead.
    EXPECT_EQ(cells[kKv1][1], "---");
    EXPECT_EQ(cells[kDu1][1], "20");
    EXPECT_EQ(cells[kGmin1 + kNext][1], "0.300");
    EXPECT_EQ(cells[kDu1 + kNext][1], "30");
    // With only two channels the third position shows ---, and so does every row of system 2,
    // which lies past the count of one.
    EXPECT_EQ(cells[kGmin1 + 2 * kNext][1], "---");
    EXPECT_EQ(cells[kType][2], "---");
    // pictures[0] is system 1's picture, 2 for type 2; an inactive system has none.
    EXPECT_EQ(info.pictures[0], 2);
    EXPECT_FALSE(info.pictures[1]);
}

struct FactorCase {
    const char* name;
    std::uint8_t kvMask;  // timer offset 30
    // Byte 1776 of the timer. In these cases the value 3 blanks both factor rows of the first two
    // positions, and any other value acts like 0.
    std::uint8_t flowMeterMark;
    // Channels 1, 2, 3 on flow positions 1 to 3: their Fmax and Kv rows.
    std::array<const char*, 3> fmax, kv;
};

class BrenaFactorTest : public ::testing::TestWithParam<FactorCase> {};
TEST_P(BrenaFactorTest, FmaxOrKvRows) {
    const FactorCase c = GetParam();
    Timer t = BrenaTimer(0x07);
    // kvMask 1 switches every position from Fmax to Kv.
    t.bytes[30] = c.kvMask;
    t.bytes[1776] = c.flowMeterMark;
    const auto& cells = t.Decode(Model::Brena).grid.cells;
    for (int position = 0; position < 3; ++position) {
        EXPECT_EQ(cells[kFmax1 + kNext * position][1], c.fmax[position]) << position;
        EXPECT_EQ(cells[kKv1 + kNext * position][1], c.kv[position]) << position;
    }
}
INSTANTIATE_TEST_SUITE_P(
    TechInfo, BrenaFactorTest,
    ::testing::Values(
        FactorCase{"Fmax", 0, 0, {"100.00", "200.00", "300.00"}, {"---", "---", "---"}},
        // Kv with as many decimals as width 3 allows: 0.333 rounds to no integer digit and
        // gets 3 decimals, 0.667 and 1.0 round to one and get 2.
        FactorCase{"Kv", 1, 0, {"---", "---", "---"}, {"0.333", "0.67", "1.00"}},
        FactorCase{"FmaxOfMarkedFlowMeters", 0, 3, {"---", "---", "300.00"}, {"---", "---", "---"}},
        FactorCase{"KvOfMarkedFlowMeters", 1, 3, {"---", "---", "---"}, {"---", "---", "1.00"}},
        FactorCase{
            "MarkOtherThanThree", 0, 2, {"100.00", "200.00", "300.00"}, {"---", "---", "---"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TechInfo, BrenaChannelsPastTheThirdFillUnlabelledRowsAndNonexistentOnesStayEmpty) {
    // Channels 1, 2, 3, 4 and a bit for a seventh channel the meter does not have.
    const auto& cells = BrenaTimer(0x4F).Decode(Model::Brena).grid.cells;
    // The fourth channel fills the fourth position, rows 21 to 25, which have no label in column
    // 0.
    EXPECT_EQ(cells[kGmin1 + 3 * kNext][1], "0.400");
    EXPECT_EQ(cells[kDu1 + 3 * kNext][1], "40");
    // Bit 6 names a seventh channel; its position stays empty instead of showing ---.
    EXPECT_EQ(cells[kGmin1 + 4 * kNext][1], "");
    EXPECT_EQ(cells[kGmax1 + 4 * kNext][1], "");
}

TEST(TechInfo, BrenaSystemCountOutsideItsRangeShowsNothing) {
    // Counts 0, 7 and 255 lie outside 1 to 6. Every system cell then shows --- and no picture is
    // set, but the caption still carries the serial number.
    for (const std::uint8_t count : {0, 7, 255}) {
        Timer t = BrenaTimer(0x01);
        t.bytes[0] = count;
        const TechInfo info = t.Decode(Model::Brena);
        EXPECT_EQ(info.grid.caption, "Техническая информация - прибор № 12345");
        for (int row = 1; row <= 20; ++row)
            for (int s = 1; s <= 6; ++s)
                EXPECT_EQ(info.grid.cells[row][s], "---") << row << " " << s;
        for (const auto& picture : info.pictures) EXPECT_FALSE(picture);
    }
}

// A Vesko-Orla with systems of the given types; system s uses flow channels s - 1, s, s + 1
// (0-based) as far as its type has them. Channel c (from 1) has the flow setting 10c, the
// factors 50 (upper) and 40 (lower), Fmax and Kv (channels 3, 4) of 100c and c/4.
Timer OrlaTimer(const std::vector<std::uint8_t>& types) {
    Timer t;
    // Byte 0 is the system count, and offset 124 holds the serial number as a four-byte integer.
    t.bytes[0] = std::uint8_t(types.size());
    WriteU32BE(t.bytes.data() + 124, 20070915);
    // Per channel: the flow setting is at 204, and the one-byte upper and lower factors are at 220
    // and 224.
    for (int j = 0; j < 4; ++j) {
        t.f32(204 + 4 * j, 10.0f * (j + 1));
        t.bytes[220 + j] = 50;
        t.bytes[224 + j] = 40;
    }
    // Only channels 3 and 4 have Fmax (at 228) and Kv (at 236).
    for (int j = 2; j < 4; ++j) {
        t.f32(228 + 4 * (j - 2), 100.0f * (j + 1));
        t.f32(236 + 4 * (j - 2), (j + 1) / 4.0f);
    }
    t.bytes[196] = 6;  // channel 1: 100 mm
    t.bytes[197] = 1;  // channel 2: 25 mm
    // Channels 3 and 4 store their diameters in millimetres as two-byte values.
    WriteU16BE(t.bytes.data() + 200, 300);
    WriteU16BE(t.bytes.data() + 202, 400);
    for (std::size_t s = 0; s < types.size(); ++s) {
        // Each system has a 64-byte block from offset 1536. It holds the type at 0, then three
        // 0-based flow channels at 5, temperature channels at 13 and pressure channels at 21, and
        // dTmin at 40.
        const std::size_t block = 1536 + 64 * s;
        t.bytes[block] = types[s];
        for (std::size_t k = 0; k < 3; ++k) {
            t.bytes[block + 5 + k] = std::uint8_t(s + k);
            t.bytes[block + 13 + k] = std::uint8_t(k);
            t.bytes[block + 21 + k] = std::uint8_t(k + 3);
        }
        t.bytes[block + 40] = std::uint8_t(2 + s);
    }
    return t;
}

TEST(TechInfo, OrlaSourceFillsThreeFlowPositions) {
    const TechInfo info = OrlaTimer({12}).Decode(Model::Orla);
    const auto& cells = info.grid.cells;
    EXPECT_EQ(info.grid.caption, "Техническая информация - прибор № 20070915");
    EXPECT_EQ(cells[kType][1], "Источник");
    // Channels are printed counting from 1, so the stored 0, 1, 2 show as "1 2 3 ".
    EXPECT_EQ(cells[kFlows][1], "1 2 3 ");
    EXPECT_EQ(cells[kTemps][1], "1 2 3 ");
    EXPECT_EQ(cells[kPresses][1], "4 5 6 ");
    // dTmin is stored as a whole byte and shown without decimals: 2 + 0 for system 1.
    EXPECT_EQ(cells[kDTmin][1], "2");
    // Gmin and Gmax follow the flow setting: 0.2 and 5 for each 10 of it. Diameters come from the
    // codes 6 and 1 for channels 1 and 2 and from the stored 300 for channel 3; Orla's Fmax gets
    // three decimals.
    const std::array<const char*, 3> gmin = {"0.200", "0.400", "0.600"},
                                     gmax = {"5.000", "10.000", "15.000"},
                                     du = {"100", "25", "300"}, fmax = {"---", "---", "300.000"};
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(cells[kGmin1 + kNext * p][1], gmin[p]) << p;
        EXPECT_EQ(cells[kGmax1 + kNext * p][1], gmax[p]) << p;
        EXPECT_EQ(cells[kDu1 + kNext * p][1], du[p]) << p;
        // Channels 1 and 2 have no Fmax or Kv.
        EXPECT_EQ(cells[kFmax1 + kNext * p][1], fmax[p]) << p;
        EXPECT_EQ(cells[kKv1 + kNext * p][1], "---") << p;
    }
    EXPECT_EQ(info.pictures[0], 12);
}

TEST(TechInfo, OrlaPositionsFollowTheTypeAndKvSelection) {
    // Type 3 has one flow channel; system 3 of type 8 has two (channels 3 and 4).
    Timer t = OrlaTimer({3, 0, 8});
    // Byte 1 chooses Kv over Fmax for channels 3 and 4.
    t.bytes[1] = 1;
    const auto& cells = t.Decode(Model::Orla).grid.cells;
    // Type 3 takes only the first of its three stored flow channels.
    EXPECT_EQ(cells[kFlows][1], "1 ");
    EXPECT_EQ(cells[kTemps][2], "");  // "Расходомер V" has no temperature channels
    EXPECT_EQ(cells[kGmin1 + kNext][1], "---");
    // System 3 starts at stored channel 2, so its two channels are 3 and 4, with Kv 3/4 and 4/4.
    EXPECT_EQ(cells[kFlows][3], "3 4 ");
    EXPECT_EQ(cells[kKv1][3], "0.750");
    EXPECT_EQ(cells[kKv1 + kNext][3], "1.000");
    EXPECT_EQ(cells[kFmax1][3], "---");
    EXPECT_EQ(cells[kGmin1 + 2 * kNext][3], "---");
}

TEST(TechInfo, OrlaChannelPastTheFourthHasNoSettings) {
    Timer t = OrlaTimer({3});
    // Stored channel 7 is printed as 8. No channel past the fourth has settings, so rows 6 to 10
    // all show ---.
    t.bytes[1536 + 5] = 7;
    const auto& cells = t.Decode(Model::Orla).grid.cells;
    EXPECT_EQ(cells[kFlows][1], "8 ");
    for (int row = kGmin1; row <= kDu1; ++row) EXPECT_EQ(cells[row][1], "---") << row;
}

TEST(TechInfo, OrlaSystemCountPastFourShowsNothing) {
    Timer t = OrlaTimer({3, 3, 3, 3});
    // A count of 5 exceeds the four Orla systems and empties every column, even though all four
    // blocks are valid.
    t.bytes[0] = 5;
    EXPECT_EQ(t.Decode(Model::Orla).grid.cells[kType][1], "---");
}

struct PictureCase {
    const char* name;
    Model model;
    std::uint8_t type;
    int picture;
};

class SchemePictureTest : public ::testing::TestWithParam<PictureCase> {};
TEST_P(SchemePictureTest, ByModelAndType) {
    EXPECT_EQ(SchemePicture(GetParam().model, GetParam().type), GetParam().picture);
}
// Brena types 0 and 8 keep their own number as the picture, while type 9 gives 19; Orla types
// follow their own mapping. Reserved types and codes past the table give 100.
INSTANTIATE_TEST_SUITE_P(TechInfo, SchemePictureTest,
                         ::testing::Values(PictureCase{"BrenaSupply", Model::Brena, 0, 0},
                                           PictureCase{"BrenaDeadEndHotWater", Model::Brena, 8, 8},
                                           PictureCase{"BrenaTemperature", Model::Brena, 9, 19},
                                           PictureCase{"BrenaPastTheTypes", Model::Brena, 10, 100},
                                           PictureCase{"BrenaCode255", Model::Brena, 255, 100},
                                           PictureCase{"OrlaVolumeMeter", Model::Orla, 0, 9},
                                           PictureCase{"OrlaMassMeter", Model::Orla, 1, 13},
                                           PictureCase{"OrlaMain", Model::Orla, 2, 6},
                                           PictureCase{"OrlaSupply", Model::Orla, 3, 0},
                                           PictureCase{"OrlaReturn", Model::Orla, 4, 1},
                                           PictureCase{"OrlaDeadEndHotWater", Model::Orla, 5, 8},
                                           PictureCase{"OrlaHeatingMakeUp", Model::Orla, 6, 10},
                                           PictureCase{"OrlaSourceMakeUp", Model::Orla, 7, 11},
                                           PictureCase{"OrlaTwoPipeSupply", Model::Orla, 8, 2},
                                           PictureCase{"OrlaReserved", Model::Orla, 9, 100},
                                           PictureCase{"OrlaOpenSystem", Model::Orla, 10, 4},
                                           PictureCase{"OrlaHotWaterCirculation", Model::Orla, 11,
                                                       7},
                                           PictureCase{"OrlaSource", Model::Orla, 12, 12},
                                           PictureCase{"OrlaPastTheTypes", Model::Orla, 13, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// On the generated meters the grid and the device information agree on the flow limits and
// diameters of every position.
class TechInfoFixtureTest : public ::testing::TestWithParam<Model> {};
TEST_P(TechInfoFixtureTest, AgreesWithTheDeviceInformation) {
    const Model model = GetParam();
    // A generated meter, whose device information should report three active systems.
    const StatImage image = fixtures::DefaultImage(model, 1);
    const TechInfo tech = DecodeTechInfo(image.timer.data(), model, kNames);
    const DevInfo info = GetDevInfo(image, false);
    int shown = 0;
    for (int s = 1; s <= kMaxSystems; ++s) {
        const SystemInfo& system = info.system(s);
        // A system has a picture exactly when the device information marks it active.
        EXPECT_EQ(tech.pictures[s - 1].has_value(), system.active) << s;
        if (!system.active) continue;
        ++shown;
        // Positions stop at the first zero flow channel, so only the channels a system has are
        // compared.
        for (int p = 0; p < 3 && system.flowChannels[p] != 0; ++p) {
            EXPECT_EQ(tech.grid.cells[kGmin1 + kNext * p][s], FormatFixed(3, system.gmin[p])) << s;
            EXPECT_EQ(tech.grid.cells[kGmax1 + kNext * p][s], FormatFixed(3, system.gmax[p])) << s;
            EXPECT_EQ(tech.grid.cells[kDu1 + kNext * p][s], std::to_string(system.du[p])) << s;
        }
    }
    EXPECT_EQ(shown, 3);
}
INSTANTIATE_TEST_SUITE_P(TechInfo, TechInfoFixtureTest,
                         ::testing::Values(Model::Brena, Model::Orla), [](const auto& info) {
                             return std::string(info.param == Model::Orla ? "Orla" : "Brena");
                         });

}  // namespace
}  // namespace quorlex
