// quorlex-cli prints the grids of the table, technical-information and current-readings
// views of a statistics file, one row a line, cells tab-separated.
#include <gtest/gtest.h>

#include <fstream>

#include "cli_runner.h"
#include "fixtures/fixture_builder.h"
#include "stats/current_readings.h"
#include "stats/stat_table.h"
#include "stats/tech_info.h"

namespace quorlex {
namespace {

using fixtures::DefaultImage;
using testing::CliRun;
using testing::ImageFile;
using testing::RunCli;
using testing::SplitLines;
using testing::TempDir;

// The lines that the command prints for a grid: the caption first where it is printed.
std::vector<std::string> GridLines(const TextGrid& grid, bool withCaption) {
    std::vector<std::string> lines;
    if (withCaption) lines.push_back(grid.caption);
    for (const auto& row : grid.cells) {
        std::string line;
        // Cells are joined with one tab between them, so seven empty cells give six tabs, as in
        // the tech grid.
        for (std::size_t c = 0; c < row.size(); ++c) line += (c ? "\t" : "") + row[c];
        lines.push_back(line);
    }
    return lines;
}

// The default names of the system types, as a fresh settings file gives them.
const std::vector<std::string> kBrenaNames = {
    "Подача",     "Обратка",    "Р-Подача",          "Зарезервировано", "Открытая система",
    "Расходомер", "Магистраль", "ГВС с циркуляцией", "Тупиковая ГВС",   "Температура"};
const std::vector<std::string> kOrlaNames = {
    "Расходомер V", "Расходомер M",    "Магистраль",       "Подача",
    "Обратка",      "Тупиковая ГВС",   "Подпитка НСО",     "Подпитка источника",
    "Р-Подача",     "Зарезервировано", "Открытая система", "ГВС с циркуляцией",
    "Источник"};

TEST(CliViews, TableOfADailyArea) {
    TempDir dir;
    // With 3, rows 1 to 3 hold records and row 4 shows how an unfilled row prints.
    const std::string file = ImageFile(dir, "m.Brena", DefaultImage(Model::Brena, 3));
    const CliRun run = RunCli(dir, {"table", file, "--area", "daily", "--index", "1"});
    EXPECT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> lines = SplitLines(run.out);
    // One heading line and 368 numbered rows.
    ASSERT_EQ(lines.size(), 369u);
    EXPECT_EQ(lines[0],
              "№ п/п\tДата/время\tV, m3\tM, тонн\tQ, Гкал.\tt, град.\tP, МПа\tG, тонн/ч\tTраб.\t"
              "Tнар.\tTmin\tTmax\tTdt\tTтн\tОшибки\tTestCS");
    EXPECT_TRUE(lines[1].starts_with("1\t08/03/15 00:00\t")) << lines[1];
    EXPECT_TRUE(lines[3].starts_with("3\t08/03/17 00:00\t")) << lines[3];
    // The last two cells fall under Ошибки and TestCS, both 0 here.
    EXPECT_TRUE(lines[3].ends_with("\t0\t0")) << lines[3];
    EXPECT_EQ(lines[4],
              "4\t00/00/00 00:00\t0.0000000\t0.0000000\t0.0000000\t0.0000000\t0.0000000\t"
              "0.0000000\t0:00:00\t0:00:00\t0:00:00\t0:00:00\t0:00:00\t0:00:00\t0\t0");
}

struct TableCase {
    const char* name;
    Model model;
    const char* area;
    Area shown;
    int index;
};

// Every area and index prints the grid of the window, cell for cell.
class CliTableTest : public ::testing::TestWithParam<TableCase> {};
TEST_P(CliTableTest, PrintsTheGridOfTheView) {
    const TableCase c = GetParam();
    TempDir dir;
    const StatImage image = DefaultImage(c.model, 70);
    // The extension tells the program the model.
    const std::string file = ImageFile(dir, c.model == Model::Orla ? "m.Orla" : "m.Brena", image);
    const CliRun run =
        RunCli(dir, {"table", file, "--area", c.area, "--index", std::to_string(c.index)});
    EXPECT_EQ(run.code, 0) << run.err;
    // The expected grid comes from StatTable on the same image, without its caption, so the
    // command must print the library's view cell for cell.
    EXPECT_EQ(SplitLines(run.out), GridLines(StatTable(image, c.shown, c.index), false));
}
INSTANTIATE_TEST_SUITE_P(
    CliViews, CliTableTest,
    ::testing::Values(TableCase{"BrenaHourly1", Model::Brena, "hourly", Area::Hourly, 1},
                      TableCase{"BrenaMonthly6", Model::Brena, "monthly", Area::Monthly, 6},
                      TableCase{"OrlaDaily2", Model::Orla, "daily", Area::Daily, 2},
                      TableCase{"OrlaMonthly4", Model::Orla, "monthly", Area::Monthly, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CliViews, TableRefusesAnIndexTheModelDoesNotOffer) {
    TempDir dir;
    const std::string file = ImageFile(dir, "m.Orla", DefaultImage(Model::Orla, 1));
    // Index 5 lies within 1 to 6 yet is refused for Vesko-Orla, which offers 1 to 4; this too is a
    // usage error, exit 2.
    const CliRun run = RunCli(dir, {"table", file, "--area", "daily", "--index", "5"});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("индекс 5 недоступен для Vesko-Orla (1..4)\n")) << run.err;
}

TEST(CliViews, TechnicalInformationOfBothModels) {
    TempDir dir;
    const std::vector<std::string> brena = SplitLines(
        RunCli(dir, {"tech", ImageFile(dir, "m.Brena", DefaultImage(Model::Brena, 1))}).out);
    // Systems past the third print --- in every row.
    ASSERT_EQ(brena.size(), 31u);
    EXPECT_EQ(brena[0], "Техническая информация - прибор № 12345");
    EXPECT_EQ(brena[1], "Система\t1\t2\t3\t4\t5\t6");
    EXPECT_EQ(brena[2], "Тип\tОткрытая система\tГВС с циркуляцией\tРасходомер\t---\t---\t---");
    // Each channel is followed by a space: channels 1 and 2 print as "1 2 ".
    EXPECT_EQ(brena[3], "Каналы G\t1 2 \t3 4 \t5 \t---\t---\t---");
    EXPECT_EQ(brena[6], "dTmin\t3.00\t2.50\t0.00\t---\t---\t---");
    EXPECT_EQ(brena[9], "Fmax1\t36.00\t12.00\t6.00\t---\t---\t---");
    // A row of seven empty cells prints as six tabs.
    EXPECT_EQ(brena[22], "\t\t\t\t\t\t");

    const std::vector<std::string> orla = SplitLines(
        RunCli(dir, {"tech", ImageFile(dir, "m.Orla", DefaultImage(Model::Orla, 1))}).out);
    ASSERT_EQ(orla.size(), 31u);
    EXPECT_EQ(orla[0], "Техническая информация - прибор № 20070915");
    EXPECT_EQ(orla[2], "Тип\tОткрытая система\tПодача\tРасходомер V\t---\t---\t---");
    EXPECT_EQ(orla[4], "Каналы T\t1 2 3 \t4 5 \t\t---\t---\t---");
    // Orla's Fmax1 prints with three decimals and --- for system 1; Brena's prints with two.
    EXPECT_EQ(orla[9], "Fmax1\t---\t9.600\t4.800\t---\t---\t---");
}

TEST(CliViews, CurrentReadingsOfTheFilesTimerRegion) {
    TempDir dir;
    for (const Model model : {Model::Brena, Model::Orla}) {
        const StatImage image = DefaultImage(model, 2);
        const std::string file = ImageFile(dir, model == Model::Orla ? "m.Orla" : "m.Brena", image);
        const CliRun run = RunCli(dir, {"current-file", file});
        EXPECT_EQ(run.code, 0) << run.err;
        // No settings file exists in dir yet, so the default names above apply.
        const std::vector<std::string>& names = model == Model::Orla ? kOrlaNames : kBrenaNames;
        // Unlike the table, this grid prints its caption first.
        EXPECT_EQ(SplitLines(run.out),
                  GridLines(DecodeCurrentReadings(image.timer.data(), model, names), true));
    }
    const std::vector<std::string> brena = SplitLines(
        RunCli(dir, {"current-file", ImageFile(dir, "b.Brena", DefaultImage(Model::Brena, 2))})
            .out);
    // Rows 3 and 4 give the date and time for system 1 only.
    ASSERT_EQ(brena.size(), 26u);
    EXPECT_EQ(brena[0], "Текущие показания - Vesko-Brena № 12345");
    EXPECT_EQ(brena[3], "Дата\t17.03.08\t---\t---\t---\t---\t---");
    EXPECT_EQ(brena[4], "Время\t14:05:30\t---\t---\t---\t---\t---");
}

TEST(CliViews, TypeNamesComeFromTheSettings) {
    TempDir dir;
    // The settings file keeps the user's names of the system types.
    std::ofstream(dir.file("Quorlex.ini")) << "[SystemNames]\r\nBrena_4=Open loop A\r\n";
    const std::string file = ImageFile(dir, "m.Brena", DefaultImage(Model::Brena, 1));
    // tech and current-file both take the names from the same settings.
    EXPECT_EQ(SplitLines(RunCli(dir, {"tech", file}).out).at(2),
              "Тип\tOpen loop A\tГВС с циркуляцией\tРасходомер\t---\t---\t---");
    EXPECT_EQ(SplitLines(RunCli(dir, {"current-file", file}).out).at(2),
              "Тип\tOpen loop A\tГВС с циркуляцией\tРасходомер\t---\t---\t---");
}

TEST(CliViews, AFlashOnlyFileHasNoSystems) {
    TempDir dir;
    // Cut to kFlashSize, the file is expected to give serial 0, no types and a zero date.
    const std::string file = ImageFile(dir, "m.Brena", DefaultImage(Model::Brena, 1), kFlashSize);
    const std::vector<std::string> tech = SplitLines(RunCli(dir, {"tech", file}).out);
    EXPECT_EQ(tech.at(0), "Техническая информация - прибор № 0");
    EXPECT_EQ(tech.at(2), "Тип\t---\t---\t---\t---\t---\t---");
    const std::vector<std::string> current = SplitLines(RunCli(dir, {"current-file", file}).out);
    EXPECT_EQ(current.at(3), "Дата\t00.00.00\t---\t---\t---\t---\t---");
}

TEST(CliViews, AShortFileGivesTheProgramsMessage) {
    TempDir dir;
    const std::string file =
        ImageFile(dir, "m.Brena", DefaultImage(Model::Brena, 1), kFlashSize - 1);
    // Each view refuses a file one byte short of kFlashSize with exit 1 and the size message.
    const std::vector<std::vector<std::string>> commands = {
        {"table", file, "--area", "hourly", "--index", "1"},
        {"tech", file},
        {"current-file", file}};
    for (const auto& args : commands) {
        const CliRun run = RunCli(dir, args);
        EXPECT_EQ(run.code, 1) << args[0];
        EXPECT_EQ(run.out, "") << args[0];
        EXPECT_EQ(run.err, "Файл " + file + " имеет неверный размер.\n") << args[0];
    }
}

}  // namespace
}  // namespace quorlex
