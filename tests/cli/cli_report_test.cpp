// quorlex-cli report-cells and report: the value block as text, and documents made by the
// spreadsheet engine from the shipped templates.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cli_runner.h"
#include "fixtures/fixture_builder.h"
#include "reports/calc_location.h"

namespace quorlex {
namespace {

using testing::CliRun;
using testing::RunCli;
using testing::SplitLines;
using testing::TempDir;

// True if some line equals the given line exactly.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class CliReportTest : public ::testing::Test {
protected:
    // Each test gets a fresh folder holding a 30-day Vesko-Brena image, named by its serial number
    // 12345.
    void SetUp() override {
        fixtures::MeterConfig config = fixtures::DefaultBrena();
        fixtures::SetRunningDays(config, 30);
        file = testing::ImageFile(dir, "00012345.Brena",
                                  fixtures::ImageAsRead(fixtures::BuildMeter(config)));
    }

    // Puts the file right after the command name, so callers write the command followed by its
    // options. args must not be empty.
    CliRun Run(std::vector<std::string> args) {
        args.insert(args.begin() + 1, file);
        return RunCli(dir, args);
    }

    TempDir dir;
    std::string file;
};

TEST_F(CliReportTest, CellsArePrintedRowByRowWithTheirTypes) {
    const CliRun run = Run({"report-cells", "--type", "hourly", "--system", "1", "--day",
                            "16.03.08", "--abonent", "ТСЖ \"Рассвет\""});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> lines = SplitLines(run.out);
    // G2 shows gmin 0.6 as 0.6000000238418579, the exact double value of the single-precision
    // number 0.6 (info prints 0.6).
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
              (std::vector<std::string>{"B1\ts\tVesko-Brena ", "B2\ti\t12345", "F2\ti\t50",
                                        "G2\td\t0.6000000238418579", "H2\td\t30", "V2\td\t0.036"}));
    EXPECT_TRUE(Has(lines, "A8\ts\t16.03.08"));
    EXPECT_TRUE(Has(lines, "B10\ts\tТСЖ \"Рассвет\""));
    EXPECT_TRUE(Has(lines, "A11\ti\t0"));
    EXPECT_TRUE(Has(lines, "AU38\ts\t24"));
    // Row by row, and within a row column by column.
    std::vector<std::pair<int, int>> order;
    for (const std::string& line : lines) {
        const std::string cell = line.substr(0, line.find('\t'));
        const std::size_t digits = cell.find_first_of("0123456789");
        const std::string letters = cell.substr(0, digits);
        int column = 0;
        // Column letters count in base 26 with A = 1: "AU" gives 1 * 26 + 21 = 47, so AU38 sorts
        // as the pair (38, 47).
        for (const char c : letters) column = column * 26 + (c - 'A' + 1);
        order.emplace_back(std::stoi(cell.substr(digits)), column);
    }
    // Pairs ordered by row, then column, make sorted order mean row by row, and within a row
    // column by column.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST_F(CliReportTest, ATextCellStaysOnOneLine) {
    const CliRun run = Run({"report-cells", "--type", "hourly", "--system", "1", "--day",
                            "16.03.08", "--abonent", "ООО \"Тест\"\nвторая\tстрока C:\\"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> lines = SplitLines(run.out);
    // A newline, a tab and a backslash in the value come out as \n, \t and \\, so each line keeps
    // exactly two tabs: cell, type and value.
    EXPECT_TRUE(Has(lines, "B10\ts\tООО \"Тест\"\\nвторая\\tстрока C:\\\\")) << run.out;
    for (const std::string& line : lines)
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
}

TEST_F(CliReportTest, TheEndDayOfADailyPeriodCountsWhole) {
    const CliRun run = Run({"report-cells", "--type", "daily", "--system", "2", "--from",
                            "01.03.08", "--to", "03.03.08"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> lines = SplitLines(run.out);
    // The period 01.03 to 03.03 includes its end day: row 17 holds 03.03 with 24 hours, and there
    // is no row for 04.03.
    EXPECT_TRUE(Has(lines, "AR17\ts\t03.03"));
    EXPECT_TRUE(Has(lines, "A17\ts\t03.03"));
    EXPECT_TRUE(Has(lines, "AS17\ti\t24"));
    EXPECT_FALSE(Has(lines, "AR18\ts\t04.03"));
    // B8 gives the period's end with a four-digit year.
    EXPECT_TRUE(Has(lines, "B8\ts\t03.03.2008"));
    EXPECT_TRUE(Has(lines, "B3\ts\tГВС с циркуляцией"));
    // Without pressure columns only the template differs, not the cells.
    const CliRun withoutPressure = Run({"report-cells", "--type", "daily", "--system", "2",
                                        "--from", "01.03.08", "--to", "03.03.08", "--no-pressure"});
    // Byte-identical output shows that --no-pressure changes only the template, not the cells.
    EXPECT_EQ(withoutPressure.out, run.out);
}

struct WrongCall {
    const char* name;
    std::vector<std::string> args;  // after the file
    int code;
    std::string problem;  // the first line on stderr
};

class CliReportErrorTest : public CliReportTest, public ::testing::WithParamInterface<WrongCall> {};

// Run then puts the file after "report-cells", giving: report-cells file options.
TEST_P(CliReportErrorTest, SaysWhyAndEndsWithoutOutput) {
    std::vector<std::string> args = GetParam().args;
    args.insert(args.begin(), "report-cells");
    const CliRun run = Run(args);
    EXPECT_EQ(run.code, GetParam().code) << run.err;
    EXPECT_EQ(run.out, "");
    // Only the first line of stderr is compared.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CliReportErrorTest,
    ::testing::Values(
        WrongCall{"HourlyWithAPeriod",
                  {"--type", "hourly", "--system", "1", "--from", "01.03.08", "--to", "02.03.08"},
                  2,
                  "часовой отчет - за сутки: укажите --day ДД.ММ.ГГ без --from и --to"},
        WrongCall{"DailyWithADay",
                  {"--type", "daily", "--system", "1", "--day", "01.03.08"},
                  2,
                  "суточный и месячный отчеты - за период: укажите --from ДД.ММ.ГГ и --to "
                  "ДД.ММ.ГГ без --day"},
        WrongCall{"PeriodWithoutEnd",
                  {"--type", "daily", "--system", "1", "--from", "01.03.08"},
                  2,
                  "суточный и месячный отчеты - за период: укажите --from ДД.ММ.ГГ и --to "
                  "ДД.ММ.ГГ без --day"},
        WrongCall{"NoCalendarDate",
                  {"--type", "daily", "--system", "1", "--from", "30.02.08", "--to", "02.03.08"},
                  2,
                  "неверная дата: 30.02.08 (ДД.ММ.ГГ)"},
        WrongCall{"WeeklyType",
                  {"--type", "weekly", "--system", "1", "--day", "01.03.08"},
                  2,
                  "неизвестный тип отчета: weekly (hourly, daily или monthly)"},
        WrongCall{"SystemSeven",
                  {"--type", "hourly", "--system", "7", "--day", "01.03.08"},
                  2,
                  "неверное значение --system: 7 (от 1 до 6)"},
        WrongCall{"SystemTheMeterLacks",
                  {"--type", "hourly", "--system", "5", "--day", "01.03.08"},
                  1,
                  "В приборе нет системы 5"},
        WrongCall{"DayWithoutRecords",
                  {"--type", "hourly", "--system", "1", "--day", "01.03.09"},
                  1,
                  "В файле нет записей за эти сутки"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliReportTest, AnUnknownDocumentFormatIsAUsageError) {
    const CliRun run = Run({"report", "--type", "hourly", "--system", "1", "--day", "16.03.08",
                            "--out", dir.file("report.csv")});
    // The document kind comes from the extension, and .csv is not among those listed.
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(
        run.err.substr(0, run.err.find('\n')),
        "неизвестный вид документа: " + dir.file("report.csv") + " (.xlsx, .xls, .ods или .pdf)");
}

TEST_F(CliReportTest, AReportStoredAsPdfIsADocument) {
    const std::string pdf = dir.file("monthly.pdf");
    const CliRun run = Run({"report", "--type", "monthly", "--system", "1", "--from", "01.02.08",
                            "--to", "01.03.08", "--out", pdf});
    ASSERT_EQ(run.code, 0) << run.err;
    // On success stdout carries only the document's path, stderr carries one success line, and the
    // file starts with the PDF signature.
    EXPECT_EQ(run.out, pdf + "\n");
    EXPECT_EQ(run.err, "Создание отчета успешно завершено\n");
    EXPECT_EQ(testing::ReadFileBytes(pdf).substr(0, 5), "%PDF-");
}

// A place the report cannot be stored is named with the system's reason, not the engine's.
TEST_F(CliReportTest, AReportThatCannotBeStoredSaysWhy) {
    // A regular file used as a folder makes the output path impossible. Exit code 5 and the
    // system's reason are expected.
    std::ofstream(dir.file("afile")) << "x";
    const std::string out = dir.file("afile") + "/daily.pdf";
    const CliRun run = Run({"report", "--type", "daily", "--system", "1", "--from", "01.03.08",
                            "--to", "02.03.08", "--out", out});
    EXPECT_EQ(run.code, 5);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Ошибка: [E]Невозможно сохранить отчет в файл " + out +
                           ": часть пути не является папкой\n"),
              std::string::npos)
        << run.err;
}

TEST_F(CliReportTest, WithoutItsTemplateTheReportOnlySaysSo) {
    // The program's folder has templates of its own, without this one.
    std::filesystem::create_directory(dir.path() / "Templates");
    const CliRun run = Run({"report", "--type", "daily", "--system", "1", "--from", "01.03.08",
                            "--to", "02.03.08", "--out", dir.file("daily.xlsx")});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "Ошибка открытия файла шаблона \"" +
                           (dir.path() / "Templates" / "_d.xls").string() + "\"!\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("daily.xlsx")));
}

// An engine folder whose every part is the installed engine's but for soffice, which is the
// given script.
std::filesystem::path EngineWithProgram(const TempDir& dir, const std::string& script) {
    // Every entry of the installed engine's program folder is linked except soffice, which is
    // replaced by the script and given owner read, write and execute rights.
    const std::filesystem::path office = dir.path() / "office";
    std::filesystem::create_directory(office);
    for (const auto& part : std::filesystem::directory_iterator(DefaultCalcLocation().program))
        if (part.path().filename() != "soffice")
            std::filesystem::create_symlink(part.path(), office / part.path().filename());
    std::ofstream((office / "soffice").string()) << script;
    std::filesystem::permissions(office / "soffice", std::filesystem::perms::owner_all);
    return office;
}

TEST_F(CliReportTest, AnEngineThatFailsToStartIsReportedByTheCommand) {
    // The engine's module reports the failure by an exception, which the command (linked with
    // a runtime of its own) catches.
    const std::filesystem::path office = EngineWithProgram(dir, "#!/bin/sh\nexit 3\n");
    ::setenv("QUORLEX_OFFICE_PROGRAM", office.c_str(), 1);
    const CliRun run = Run({"report", "--type", "daily", "--system", "1", "--from", "01.03.08",
                            "--to", "02.03.08", "--out", dir.file("daily.xlsx")});
    ::unsetenv("QUORLEX_OFFICE_PROGRAM");
    EXPECT_EQ(run.code, 5);
    // Two lines: first the Excel connection message, then the LibreOffice Calc reason.
    EXPECT_EQ(run.err,
              "Ошибка запуска MS Excel (Connect)\nLibreOffice Calc завершился при запуске\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("daily.xlsx")));
}

// Without the engine, or without its bridge, the command says what is missing, as the windows
// do before they offer reports, instead of blaming an engine that never ran.
TEST_F(CliReportTest, WithoutTheEngineTheReportNamesWhatIsMissing) {
    // An empty folder has no soffice, so the message names the soffice path expected inside it.
    const std::filesystem::path office = dir.path() / "no-office";
    std::filesystem::create_directory(office);
    ::setenv("QUORLEX_OFFICE_PROGRAM", office.c_str(), 1);
    const CliRun run = Run({"report", "--type", "daily", "--system", "1", "--from", "01.03.08",
                            "--to", "02.03.08", "--out", dir.file("daily.xlsx")});
    ::unsetenv("QUORLEX_OFFICE_PROGRAM");
    EXPECT_EQ(run.code, 5);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Создание отчета невозможно (не найден Microsoft Excel)\n"
                       "Не найдена программа LibreOffice Calc: " +
                           (office / "soffice").string() + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("daily.xlsx")));
}

TEST_F(CliReportTest, WithoutTheEngineModuleTheReportSaysSoAndOtherCommandsWork) {
    // A copy of the program without the engine's module beside it.
    const std::filesystem::path bin = dir.path() / "bin";
    std::filesystem::create_directory(bin);
    // Only the binary is copied, so bin/quorlex-calc.so, where the command looks for the module,
    // is absent.
    std::filesystem::copy_file(QUORLEX_CLI, bin / "quorlex-cli");
    const std::string program = (bin / "quorlex-cli").string();
    const CliRun report = RunCli(dir,
                                 {"report", file, "--type", "daily", "--system", "1", "--from",
                                  "01.03.08", "--to", "02.03.08", "--out", dir.file("daily.xlsx")},
                                 program);
    EXPECT_EQ(report.code, 5);
    // rfind(prefix, 0) == 0 checks only the beginning of stderr, because the loader's own reason
    // follows the colon.
    EXPECT_EQ(report.err.rfind("Невозможно загрузить модуль LibreOffice Calc " +
                                   (bin / "quorlex-calc.so").string() + ": ",
                               0),
              0u)
        << report.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("daily.xlsx")));
    // With the module missing, scan with the same copy still exits 0.
    EXPECT_EQ(RunCli(dir, {"scan", file}, program).code, 0);
}

}  // namespace
}  // namespace quorlex
