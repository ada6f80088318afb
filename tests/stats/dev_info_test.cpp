/*
 * Checks how GetDevInfo turns a meter image's timer region into DevInfo: the serial number, 16 raw
 * bytes of version text, and, for each active system, its type, up to four flow, temperature and
 * pressure channels, the link to another system, channel marks, flow limits, nominal diameters and
 * dTmin. Each test starts from testing::EmptyImage, writes bytes at one model's offsets and reads
 * the result back. The boolean argument of GetDevInfo selects between two rules for channel marks.
 * Du_Orla and OrlaTypeChannels, which the Vesko-Orla decoding relies on, are checked directly.
 */
#include "stats/dev_info.h"

#include <gtest/gtest.h>

#include <string>

#include "case_names.h"
#include "conversions/conversions.h"
#include "test_images.h"

namespace quorlex {
namespace {

using Channels = std::array<std::uint8_t, 4>;

// Zero-filled images. With a zero count byte, every system is inactive.
StatImage Brena() { return testing::EmptyImage(Model::Brena); }
StatImage Orla() { return testing::EmptyImage(Model::Orla); }

TEST(DevInfo, AllZeroTimerRegionHasNoSystems) {
    // Model::None also gives serial 0, sixteen zero version bytes and no systems.
    for (const Model model : {Model::Brena, Model::Orla, Model::None}) {
        const DevInfo info = GetDevInfo(testing::EmptyImage(model), false);
        EXPECT_EQ(info.serialNumber, 0u);
        EXPECT_EQ(info.versionText, std::string(16, '\0'));
        for (int s = 1; s <= kMaxSystems; ++s) EXPECT_FALSE(info.active(s));
    }
}

TEST(DevInfo, SerialNumberAndVersionTextOfEachModel) {
    StatImage brena = Brena(), orla = Orla();
    WriteU32BE(brena.timer.data() + 338, 12345678);
    // Twelve bytes, two of them outside ASCII, go in at 352. The version text keeps every byte as
    // it is and takes the zeros after them up to 16.
    std::copy_n("Brena v1.2\x01\xC0", 12, brena.timer.begin() + 352);
    WriteU32BE(orla.timer.data() + 124, 87654321);
    // Vesko-Orla keeps its serial at 124 and its version at 2016.
    std::copy_n("Orla 3.0", 8, orla.timer.begin() + 2016);
    EXPECT_EQ(GetDevInfo(brena, false).serialNumber, 12345678u);
    EXPECT_EQ(GetDevInfo(brena, false).versionText, std::string("Brena v1.2\x01\xC0\0\0\0\0", 16));
    EXPECT_EQ(GetDevInfo(orla, false).serialNumber, 87654321u);
    EXPECT_EQ(GetDevInfo(orla, false).versionText, std::string("Orla 3.0\0\0\0\0\0\0\0\0", 16));
}

class SystemCountTest : public ::testing::TestWithParam<std::tuple<Model, int, int>> {};
// A count byte above the model's maximum (6 for Vesko-Brena, 4 for Vesko-Orla) turns off every
// system; it is not clamped to the maximum.
TEST_P(SystemCountTest, CountOutsideTheModelsRangeMeansNoSystems) {
    const auto [model, count, active] = GetParam();
    StatImage image = testing::EmptyImage(model);
    image.timer[0] = std::uint8_t(count);
    const DevInfo info = GetDevInfo(image, false);
    for (int s = 1; s <= kMaxSystems; ++s) EXPECT_EQ(info.active(s), s <= active) << s;
}
INSTANTIATE_TEST_SUITE_P(
    DevInfo, SystemCountTest,
    ::testing::Values(std::tuple(Model::Brena, 6, 6), std::tuple(Model::Brena, 7, 0),
                      std::tuple(Model::Brena, 255, 0), std::tuple(Model::Orla, 4, 4),
                      std::tuple(Model::Orla, 5, 0), std::tuple(Model::Orla, 6, 0)),
    [](const auto& info) {
        // Each case name joins the model's case name with the count, so every row gets its own
        // name.
        return testing::ModelCaseName(std::get<0>(info.param)) + "_Count" +
               std::to_string(std::get<1>(info.param));
    });

// The lowest bit is channel 1. Channels fill the four places in rising order, and any past the
// fourth are dropped.
TEST(DevInfo, BrenaChannelsFollowTheMaskBits) {
    StatImage image = Brena();
    image.timer[0] = 1;
    image.timer[1] = 7;
    image.timer[7] = 0x05;   // flow 1 and 3
    image.timer[13] = 0xF1;  // temperature 1, 5, 6, 7 (8 finds no place)
    image.timer[19] = 0x80;  // pressure 8
    const DevInfo info = GetDevInfo(image, false);
    const SystemInfo& sys = info.system(1);
    EXPECT_TRUE(sys.active);
    EXPECT_EQ(sys.type, 7);
    EXPECT_EQ(sys.flowChannels, (Channels{1, 3, 0, 0}));
    EXPECT_EQ(sys.tempChannels, (Channels{1, 5, 6, 7}));
    EXPECT_EQ(sys.pressChannels, (Channels{8, 0, 0, 0}));
}

// type and ownMask go to system 1, linked goes to byte 1160, and linkedMask is system 2's flow
// mask. flow and linkedSystem are what system 1 should end up with.
struct LinkCase {
    const char* name;
    std::uint8_t type, ownMask, linked, linkedMask;
    Channels flow;
    std::uint8_t linkedSystem;
};
class BrenaLinkTest : public ::testing::TestWithParam<LinkCase> {};
// Only the lowest channel of the linked system is appended, after system 1's own channels. Mask
// 0x0C holds channels 3 and 4, so 3 follows channel 1.
TEST_P(BrenaLinkTest, LinkedSystemAppendsItsLowestFlowChannel) {
    const LinkCase& c = GetParam();
    StatImage image = Brena();
    image.timer[0] = 2;
    image.timer[1] = c.type;
    image.timer[7] = c.ownMask;
    image.timer[8] = c.linkedMask;
    image.timer[1160] = c.linked;
    const DevInfo info = GetDevInfo(image, false);
    const SystemInfo& sys = info.system(1);
    EXPECT_EQ(sys.flowChannels, c.flow);
    EXPECT_EQ(sys.linkedSystem, c.linkedSystem);
}
// Type 5 and a link byte of 0 take no link. With no own channel, the linked channel 8 stands
// alone. In every row, linkedSystem is 0 exactly when no channel is appended.
INSTANTIATE_TEST_SUITE_P(
    DevInfo, BrenaLinkTest,
    ::testing::Values(LinkCase{"LowestLinkedChannelAppended", 8, 0x01, 2, 0x0C, {1, 3, 0, 0}, 2},
                      // flow meter: no link
                      LinkCase{"FlowMeterType", 5, 0x01, 2, 0x0C, {1, 0, 0, 0}, 0},
                      LinkCase{"NoLinkedSystem", 0, 0x01, 0, 0x0C, {1, 0, 0, 0}, 0},
                      LinkCase{"NoOwnChannel", 0, 0x00, 2, 0x80, {8, 0, 0, 0}, 2},
                      LinkCase{"ThreeOwnChannels", 0, 0x07, 2, 0x10, {1, 2, 3, 5}, 2},
                      // Four own channels leave no place: the linked channel is dropped.
                      LinkCase{"FourOwnChannels", 0, 0x0F, 2, 0x10, {1, 2, 3, 4}, 0},
                      LinkCase{"EightOwnChannels", 0, 0xFF, 2, 0x10, {1, 2, 3, 4}, 0},
                      // A link to no system of the meter is damaged configuration.
                      LinkCase{"LinkToSystem7", 0, 0x01, 7, 0x10, {1, 0, 0, 0}, 0},
                      LinkCase{"LinkToSystem255", 0, 0x01, 255, 0x10, {1, 0, 0, 0}, 0}),
    testing::RowName);

// Bytes 25 and 30 feed system 1's marks, and the flag chooses the rule. With 0x03 and 0x04, the
// false rule marks nothing and the true rule marks channels 1 and 2. With 0x06, the false rule
// marks channel 2. A zero at 30 leaves the true rule with no marks.
TEST(DevInfo, BrenaChannelMarksByBothRules) {
    StatImage image = Brena();
    image.timer[0] = 1;
    image.timer[7] = 0x07;  // flow 1, 2, 3
    image.timer[25] = 0x03;
    image.timer[30] = 0x04;
    EXPECT_EQ(GetDevInfo(image, false).system(1).channelMarks,
              (std::array<bool, 4>{false, false, false, false}));
    EXPECT_EQ(GetDevInfo(image, true).system(1).channelMarks,
              (std::array<bool, 4>{true, true, false, false}));
    image.timer[30] = 0x06;
    EXPECT_EQ(GetDevInfo(image, false).system(1).channelMarks,
              (std::array<bool, 4>{false, true, false, false}));
    image.timer[30] = 0;
    EXPECT_EQ(GetDevInfo(image, true).system(1).channelMarks,
              (std::array<bool, 4>{false, false, false, false}));
}

TEST(DevInfo, BrenaFlowLimitsDiameterAndDTmin) {
    StatImage image = Brena();
    image.timer[0] = 2;
    image.timer[8] = 0x04;                            // system 2: flow channel 3
    // Channel 3 of system 2 keeps its settings at 308 + 4 × 2, its lower factor at 1214 + 2 and
    // its upper factor at 332 + 2. Its diameter is at 750 + 2 × 2, and the system's dTmin is at 68
    // + 4 × (2 − 1).
    WriteF32BE(image.timer.data() + 308 + 8, 10.0f);  // Gmax setting of channel 3
    image.timer[1214 + 2] = 40;                       // lower factor, units of 0.0005
    image.timer[332 + 2] = 120;                       // upper factor, hundredths
    WriteU16BE(image.timer.data() + 750 + 4, 65);
    WriteF32BE(image.timer.data() + 68 + 4, 3.5f);
    const DevInfo info = GetDevInfo(image, false);
    const SystemInfo& sys = info.system(2);
    // Both limits scale the channel's Gmax setting: gmin = 10 × 40 × 0.0005 = 0.2 and gmax = 10 ×
    // 1.20 = 12.
    EXPECT_FLOAT_EQ(sys.gmin[0], 0.2f);
    EXPECT_FLOAT_EQ(sys.gmax[0], 12.0f);
    EXPECT_EQ(sys.du[0], 65);
    // Places past the system's own channels stay zero.
    EXPECT_EQ(sys.du[1], 0);
    EXPECT_EQ(sys.gmax[1], 0.0f);
    EXPECT_FLOAT_EQ(sys.dTmin, 3.5f);
    // A system without flow channels has no limits, whatever lies beside them.
    WriteF32BE(image.timer.data() + 304, 99.0f);
    image.timer[1213] = 200;
    EXPECT_EQ(GetDevInfo(image, false).system(1).gmin[0], 0.0f);
}

// Channel 7 is still listed, but its gmin, gmax and du stay zero even though every byte where its
// settings would be is filled.
TEST(DevInfo, BrenaMaskBitBeyondSixFlowChannelsHasNoLimits) {
    StatImage image = Brena();
    image.timer[0] = 1;
    image.timer[7] = 0x40;                             // flow channel 7
    WriteF32BE(image.timer.data() + 308 + 24, 10.0f);  // where its Gmax setting would lie
    image.timer[1214 + 6] = 40;
    image.timer[332 + 6] = 100;
    WriteU16BE(image.timer.data() + 750 + 12, 65);
    const DevInfo info = GetDevInfo(image, false);
    const SystemInfo& sys = info.system(1);
    EXPECT_EQ(sys.flowChannels, (Channels{7, 0, 0, 0}));
    EXPECT_EQ(sys.gmin[0], 0.0f);
    EXPECT_EQ(sys.gmax[0], 0.0f);
    EXPECT_EQ(sys.du[0], 0);
}

// flow is the number of flow channels the type keeps; tempPress is the number of temperature
// channels and of pressure channels.
struct OrlaTypeCase {
    std::uint8_t type;
    int flow, tempPress;
};
class OrlaTypeTest : public ::testing::TestWithParam<OrlaTypeCase> {};
TEST_P(OrlaTypeTest, TypeDecidesHowManyChannels) {
    StatImage image = Orla();
    image.timer[0] = 1;
    image.timer[1536] = GetParam().type;
    // Channel bytes count from zero. Flow bytes 1, 2, 3 mean channels 2, 3, 4; temperatures 0, 1,
    // 2 mean 1, 2, 3; pressures 3, 4, 5 mean 4, 5, 6.
    for (int k = 0; k < 3; ++k) {
        image.timer[1536 + 5 + k] = std::uint8_t(k + 1);   // channels 2, 3, 4
        image.timer[1536 + 13 + k] = std::uint8_t(k);      // temperatures 1, 2, 3
        image.timer[1536 + 21 + k] = std::uint8_t(k + 3);  // pressures 4, 5, 6
    }
    const DevInfo info = GetDevInfo(image, false);
    const SystemInfo& sys = info.system(1);
    EXPECT_TRUE(sys.active);
    Channels flow{}, temp{}, press{};
    // The type keeps the first flow channels and the first tempPress temperatures and pressures.
    // The rest are zero.
    for (int k = 0; k < GetParam().flow; ++k) flow[k] = std::uint8_t(k + 2);
    for (int k = 0; k < GetParam().tempPress; ++k) {
        temp[k] = std::uint8_t(k + 1);
        press[k] = std::uint8_t(k + 4);
    }
    EXPECT_EQ(sys.flowChannels, flow);
    EXPECT_EQ(sys.tempChannels, temp);
    EXPECT_EQ(sys.pressChannels, press);
    EXPECT_EQ(OrlaTypeChannels(GetParam().type).flow, GetParam().flow);
}
// Types 13 and 255 are past the known types. They give no channels while the system stays active.
INSTANTIATE_TEST_SUITE_P(DevInfo, OrlaTypeTest,
                         ::testing::Values(OrlaTypeCase{0, 1, 0}, OrlaTypeCase{1, 1, 1},
                                           OrlaTypeCase{3, 1, 2}, OrlaTypeCase{8, 2, 2},
                                           OrlaTypeCase{10, 2, 3}, OrlaTypeCase{12, 3, 3},
                                           OrlaTypeCase{13, 0, 0}, OrlaTypeCase{255, 0, 0}),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

// Channels 1 and 2 take a code byte at 196 + (channel − 1), looked up in a table of eight sizes.
// Channels 3 and 4 take a 16-bit big-endian value in millimetres at 200 and 202. Channel numbers
// outside 1 to 4 give 0.
TEST(DevInfo, OrlaNominalDiameters) {
    StatImage image = Orla();
    image.timer[197] = 6;     // channel 2: code 6
    // Code 8 is past the end of the table, so the diameter is 0.
    image.timer[196] = 8;     // channel 1: no such code
    image.timer[202] = 0x01;  // channel 4: 300 mm
    image.timer[203] = 0x2C;
    WriteU16BE(image.timer.data() + 200, 65);
    EXPECT_EQ(Du_Orla(image, 2), 100);
    EXPECT_EQ(Du_Orla(image, 1), 0);
    EXPECT_EQ(Du_Orla(image, 3), 65);
    EXPECT_EQ(Du_Orla(image, 4), 300);
    EXPECT_EQ(Du_Orla(image, 0), 0);
    EXPECT_EQ(Du_Orla(image, 5), 0);
    for (std::uint8_t code = 0; code < 8; ++code) {
        image.timer[196] = code;
        EXPECT_EQ(Du_Orla(image, 1), (std::array{15, 25, 32, 40, 50, 80, 100, 150}[code]));
    }
}

TEST(DevInfo, OrlaFlowLimitsAndDTmin) {
    StatImage image = Orla();
    image.timer[0] = 2;
    // System 2's block starts 64 bytes after system 1's. Its dTmin byte is at +40.
    const std::size_t block = 1536 + 64;
    image.timer[block] = 8;      // two flow channels
    image.timer[block + 5] = 1;  // channel 2
    image.timer[block + 6] = 9;  // channel 10: the meter has no such channel
    image.timer[block + 40] = 3;
    // Channel 2's Gmax setting of 20, lower factor 10 and upper factor 150 give gmin = 20 × 10 ×
    // 0.0005 = 0.1 and gmax = 20 × 1.50 = 30. Code 4 at 197 gives 50 mm.
    WriteF32BE(image.timer.data() + 204 + 4, 20.0f);
    image.timer[224 + 1] = 10;
    image.timer[220 + 1] = 150;
    image.timer[197] = 4;
    const DevInfo info = GetDevInfo(image, false);
    const SystemInfo& sys = info.system(2);
    EXPECT_FLOAT_EQ(sys.gmin[0], 0.1f);
    EXPECT_FLOAT_EQ(sys.gmax[0], 30.0f);
    EXPECT_EQ(sys.du[0], 50);
    // Channel 10 is listed as the byte says, but it gets no limits and no diameter.
    EXPECT_EQ(sys.flowChannels[1], 10);
    EXPECT_EQ(sys.gmax[1], 0.0f);
    EXPECT_EQ(sys.du[1], 0);
    EXPECT_FLOAT_EQ(sys.dTmin, 3.0f);
}

}  // namespace
}  // namespace quorlex
