// The heading of every report: meter, system and its texts, designations, flow limits.
#include <gtest/gtest.h>

#include "report_images.h"
#include "reports/report_designations.h"
#include "reports/report_parts.h"
#include "stats/timer_layout.h"

namespace quorlex {
namespace {

// One row of the formula test: a readable test name, the model and type code given to HeatFormula,
// and the exact text it must return.
struct FormulaCase {
    const char* name;
    Model model;
    int type;
    const char* expected;  // Cyrillic letters spelled out, so that none passes for a Latin one
};

class FormulaTest : public ::testing::TestWithParam<FormulaCase> {};

// HeatFormula returns an optional, so ASSERT_TRUE stops the case before the dereference when a
// code has no text.
TEST_P(FormulaTest, IsTheTextLetterForLetter) {
    const auto formula = HeatFormula(GetParam().model, GetParam().type);
    ASSERT_TRUE(formula.has_value());
    EXPECT_EQ(*formula, GetParam().expected);
}

// The lambda turns each case's name into the test name. Cases named LatinX, CyrillicX, LatinM,
// MixedM and BothX expect texts where Latin letters and escaped letters are mixed. A table that
// turned either kind into the other would fail them. Brena5 expects a dash, which is still a
// value, unlike the nullopt of codes past the table.
INSTANTIATE_TEST_SUITE_P(
    Texts, FormulaTest,
    ::testing::Values(
        FormulaCase{"Brena0", Model::Brena, 0, "Q = \u041C(h\u043F - h\u043E)"},
        FormulaCase{"Brena4LatinX", Model::Brena, 4,
                    "Q = Q1+Q2 = \u041C\u043F(h\u043F - h\u043E) + "
                    "(\u041C\u043F-\u041C\u043E)(h\u043E - hx)"},
        FormulaCase{"Brena5", Model::Brena, 5, "-"},
        FormulaCase{"Brena8CyrillicX", Model::Brena, 8, "Q = \u041C(h\u043F - h\u0445)"},
        FormulaCase{"Orla2", Model::Orla, 2, "Q = \u041Ch"},
        FormulaCase{"Orla5LatinM", Model::Orla, 5, "Q = M(h\u0433 - h\u0445)"},
        FormulaCase{"Orla10MixedM", Model::Orla, 10,
                    "Q = \u041C\u043F(h\u043F - h\u043E) + (M\u043F - \u041C\u043E)(h\u043E - hx)"},
        FormulaCase{"Orla11BothX", Model::Orla, 11,
                    "Q = \u041C\u043F(h\u043F - h\u0445) - \u041C\u043E(h\u043E - hx)"},
        FormulaCase{"Orla12", Model::Orla, 12,
                    "Q = \u041C\u043F(h\u043F - h\u043E) + \u041C\u0445(h\u043E - hx)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Codes past each model's table give nullopt, not a dash. Brena 10 and Orla 13 lie beyond the
// codes the suite gives texts for.
TEST(Formulas, TypeCodesBeyondTheModelsTableHaveNone) {
    EXPECT_EQ(HeatFormula(Model::Brena, 10), std::nullopt);
    EXPECT_EQ(HeatFormula(Model::Orla, 13), std::nullopt);
}

// The designations of row 6 for a type code, in the model's cell order.
std::vector<std::string> Designations(Model model, int type) {
    std::vector<std::string> texts;
    // Each column of the model gives "cell=text", with "-" when Designation has no text for the
    // type, so one vector compares a whole row 6 at once.
    for (const DesignationColumn& column : DesignationColumns(model)) {
        const auto text = Designation(column, type);
        texts.push_back(std::string(column.cell) + "=" + (text ? std::string(*text) : "-"));
    }
    return texts;
}

// Orla rows have an L6 column that Brena rows lack, so the Brena vectors hold seven entries and
// the Orla ones eight.
TEST(Designations, FollowTheIndexTablesWithTheirLatinAndCyrillicLetters) {
    EXPECT_EQ(Designations(Model::Brena, 2),
              (std::vector<std::string>{"J6=\u041C\u043F", "K6=\u041C\u043E", "N6=t\u043F",
                                        "O6=t\u043E", "P6=t3", "R6=P\u043F", "S6=P\u043E"}));
    EXPECT_EQ(
        Designations(Model::Brena, 9),
        (std::vector<std::string>{"J6=M1", "K6=M1", "N6=t", "O6=t1", "P6=t1", "R6=P1", "S6=P1"}));
    EXPECT_EQ(Designations(Model::Orla, 5),
              (std::vector<std::string>{"J6=M", "K6=M2", "L6=M", "N6=t\u0433", "O6=t\u0445",
                                        "P6=t3", "R6=P\u0433", "S6=P\u0445"}));
    EXPECT_EQ(Designations(Model::Orla, 12),
              (std::vector<std::string>{"J6=\u041C\u043F", "K6=\u041C\u043E", "L6=\u041C\u0445",
                                        "N6=t\u043F", "O6=t\u043E", "P6=t\u0445", "R6=P\u043F",
                                        "S6=P\u043E"}));
    // Brena type 10 has no designation, so the helper puts "-" in J6 rather than dropping the
    // cell.
    EXPECT_EQ(Designations(Model::Brena, 10)[0], "J6=-");
}

// Builds the header that WriteHeader writes for one system of the window, with the model name
// going to B1. The job only points at the window, so the window must outlive the call.
ValueBlock Header(const StatWindowModel& window, const AppSettings& settings, int system = 1) {
    ReportJob job;
    job.window = &window;
    job.system = system;
    ValueBlock block;
    WriteHeader(block, job, settings, "Vesko-Brena");
    return block;
}

// B3 shows the edited brenaNames[4], so the system's text comes from the settings. G2 and H3 are
// compared with the device's own flow limits, not fixed numbers. Row 2 is flow position 1 and row
// 4 is position 3.
TEST(ReportHeader, CarriesTheMeterTheSystemAndTheSettingsTexts) {
    AppSettings settings = DefaultAppSettings();
    settings.abonent = "ТСЖ \"Рассвет\"";
    settings.address = "ул. Луговая, 12";
    settings.brenaNames[4] = "Открытая (свой текст)";
    const auto window = testing::Window(testing::GeneratedImage(Model::Brena, 5), DataType::Daily,
                                        testing::Day(2008, 3, 15), testing::Day(2008, 3, 16));
    const ValueBlock block = Header(window, settings);
    testing::ExpectCells(block, {{"B1", CellValue("Vesko-Brena")},
                                 {"B2", CellValue(std::int64_t(12345))},
                                 {"B3", CellValue("Открытая (свой текст)")},
                                 {"B4", CellValue(std::int64_t(1))},
                                 {"B6", CellValue("Brena v3.05")},
                                 {"A10", CellValue("Quorlex v2.14")},
                                 {"B10", CellValue("ТСЖ \"Рассвет\"")},
                                 {"B11", CellValue("ул. Луговая, 12")},
                                 {"F2", CellValue(std::int64_t(50))},
                                 {"G2", CellValue(double(window.devInfo().system(1).gmin[0]))},
                                 {"H3", CellValue(double(window.devInfo().system(1).gmax[1]))}});
    // Position 3 of this system is empty: zeros, and no flow constant.
    testing::ExpectCells(
        block, {{"F4", CellValue(std::int64_t(0))}, {"I4", CellValue()}, {"V4", CellValue()}});
}

// Flow constants of a Vesko-Brena: Kv in I when the position's channel is marked, Fmax in
// thousands in V otherwise; with the flow-meter mark only channels from 3 on.
struct FlowConstantCase {
    const char* name;
    // Each set bit puts a channel at the next flow position. With 0x07, channels 1 to 3 sit at
    // positions 1 to 3. With 0x03, position 3, and so row 4, is empty.
    std::uint8_t flowMask;
    std::uint8_t markMask;  // timer offsets 25 and 30
    // Written at timer offset 1776. With the value 3, V2 stays empty, because channel 1 at
    // position 1 then shows no constant.
    std::uint8_t flowMeterMark;
    // A null kvCell or fmaxCell skips that check; emptyCell is checked in every case.
    const char* kvCell;
    const char* fmaxCell;
    const char* emptyCell;
};

class FlowConstantTest : public ::testing::TestWithParam<FlowConstantCase> {};

TEST_P(FlowConstantTest, GoesToTheColumnOfItsKind) {
    const FlowConstantCase& c = GetParam();
    StatImage image = testing::OneSystemBrena(0, c.flowMask);
    std::uint8_t* t = image.timer.data();
    // Both mark masks get the same bits, so the case holds whichever of the two the header reads.
    t[brena_timer::kMarkMaskA] = t[brena_timer::kMarkMaskB] = c.markMask;
    t[1776] = c.flowMeterMark;
    // Channel n gets Kv 10·n and Fmax 1000·n. The expected 30.0 in I4 and 3.0 in V4 therefore pick
    // out channel 3, and show that V holds Fmax divided by 1000.
    for (int channel = 1; channel <= 6; ++channel) {
        WriteF32BE(t + 208 + 4 * (channel - 1), 10.0f * channel);    // Kv
        WriteF32BE(t + 260 + 4 * (channel - 1), 1000.0f * channel);  // Fmax
    }
    testing::PutRecord(image, 864, {0, 5, 3, 8});
    const auto window =
        testing::Window(image, DataType::Daily, testing::Day(2008, 3, 5), testing::Day(2008, 3, 5));
    const ValueBlock block = Header(window, DefaultAppSettings());
    if (c.kvCell) {
        EXPECT_EQ(block.At(c.kvCell), CellValue(30.0)) << c.kvCell;
    }
    if (c.fmaxCell) {
        EXPECT_EQ(block.At(c.fmaxCell), CellValue(3.0)) << c.fmaxCell;
    }
    EXPECT_EQ(block.At(c.emptyCell), CellValue()) << c.emptyCell;
}

// UnmarkedShowsFmax and MarkedShowsKv differ only in mark bit 0x04, the bit of channel 3, and that
// bit moves its constant from V4 to I4.
INSTANTIATE_TEST_SUITE_P(
    Positions, FlowConstantTest,
    ::testing::Values(
        // Channels 1 and 3 at positions 1 and 2 ... channel 3 is the third position here.
        FlowConstantCase{"UnmarkedShowsFmax", 0x07, 0x00, 0, nullptr, "V4", "I4"},
        FlowConstantCase{"MarkedShowsKv", 0x07, 0x04, 0, "I4", nullptr, "V4"},
        FlowConstantCase{"FlowMeterMarkHidesChannel1", 0x07, 0x00, 3, nullptr, "V4", "V2"},
        FlowConstantCase{"EmptyPositionHasNone", 0x03, 0x00, 0, nullptr, nullptr, "V4"}),
    [](const auto& info) { return std::string(info.param.name); });

// System 1 uses channel 1 and system 2 uses channel 2; the "+ 1" offsets write the second system's
// entries. With kLinkedSystem set to 2, the first system's name gains the flow-meter text, and
// system 2 is named by that text alone.
TEST(ReportHeader, ALinkedFlowMeterIsNamedAfterTheSystem) {
    StatImage image = testing::OneSystemBrena(0, 0x01);
    image.timer[brena_timer::kSystemCount] = 2;
    image.timer[brena_timer::kType + 1] = 5;
    image.timer[brena_timer::kFlowMask + 1] = 0x02;
    image.timer[brena_timer::kLinkedSystem] = 2;
    testing::PutRecord(image, 864, {0, 5, 3, 8});
    const auto window =
        testing::Window(image, DataType::Daily, testing::Day(2008, 3, 5), testing::Day(2008, 3, 5));
    EXPECT_EQ(Header(window, DefaultAppSettings()).At("B3"), CellValue("Подача + Расходомер"));
    EXPECT_EQ(Header(window, DefaultAppSettings(), 2).At("B3"), CellValue("Расходомер"));
}

TEST(ReportHeader, AVesko_OrlaShowsKvOrFmaxOfChannels3And4Only) {
    const auto window = testing::Window(testing::GeneratedImage(Model::Orla, 5), DataType::Daily,
                                        testing::Day(2008, 11, 1), testing::Day(2008, 11, 2));
    ReportJob job;
    job.window = &window;
    job.system = 2;  // its flow position 1 is channel 3
    ValueBlock block;
    WriteHeader(block, job, DefaultAppSettings(), "Vesko-Orla");
    EXPECT_EQ(block.At("B3"), CellValue("Подача"));
    // The generator's Fmax of channel 3 is 1.2 × its flow setting of 8 t/h.
    EXPECT_EQ(block.At("V2"), CellValue(double(8.0f * 1.2f) / 1000.0));
    // System 1 uses channels 1 and 2, outside 3 and 4, so both I2 and V2 are empty.
    job.system = 1;  // channels 1 and 2
    ValueBlock first;
    WriteHeader(first, job, DefaultAppSettings(), "Vesko-Orla");
    EXPECT_EQ(first.At("V2"), CellValue());
    EXPECT_EQ(first.At("I2"), CellValue());
}

}  // namespace
}  // namespace quorlex
