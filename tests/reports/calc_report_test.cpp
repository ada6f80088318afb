// Reports made by the real spreadsheet engine from the shipped templates, stored and read back
// by an instance of their own: the data where the layout puts it, and the protection.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "calc_inspector.h"
#include "report_images.h"
#include "reports/calc/calc_spreadsheet.h"
#include "reports/report_blocks.h"
#include "reports/report_export.h"
#include "zip_parts.h"

namespace quorlex {
namespace {

using testing::Day;

// Ignores progress and status calls and keeps every log line in order, so a test can compare the
// whole log with the lines it expects.
class LogObserver : public ReportObserver {
public:
    void ShowProgress(int) override {}
    void StepProgress() override {}
    void SetStatusText(const std::string&) override {}
    void HideProgress() override {}
    void AddLogLine(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

// The engine's copy of a value: numbers as doubles, the trailing blanks of texts kept.
::testing::AssertionResult SameCells(const ValueBlock& written, const ValueBlock& read) {
    // Walks every cell of the full ValueBlock grid, so a value written to a cell the other side
    // leaves empty also counts as a difference.
    for (int row = 1; row <= ValueBlock::kRows; ++row) {
        for (int column = 1; column <= ValueBlock::kColumns; ++column) {
            const CellValue& w = written.At(row, column);
            const CellValue& r = read.At(row, column);
            // An exact match is tried first; the two cases below can only widen it.
            bool same = w == r;
            // The engine stores every number as a double, so a written integer 15 must read back
            // as exactly 15.0.
            if (const auto* integer = std::get_if<std::int64_t>(&w))
                same = r == CellValue(double(*integer));
            else if (const auto* number = std::get_if<double>(&w); number && !same)
                same = std::holds_alternative<double>(r) &&
                       std::fabs(std::get<double>(r) - *number) <= 1e-12 * std::fabs(*number);
            // Stops at the first differing cell and names it, so the failure shows where the two
            // blocks split.
            if (!same) return ::testing::AssertionFailure() << "cell " << CellName(row, column);
        }
    }
    return ::testing::AssertionSuccess();
}

// Sheet 1 shown and locked, the data sheet and the notes hidden.
void ExpectProtectedReport(const testing::WorkbookFacts& facts, std::size_t sheets) {
    // ASSERT stops here when the count is wrong, before the indexing below could run past the
    // vector.
    ASSERT_EQ(facts.sheets.size(), sheets);
    EXPECT_TRUE(facts.sheets[0].visible);
    EXPECT_TRUE(facts.sheets[0].protectedSheet);
    // Every sheet after the first must be hidden. Whether these sheets are protected is not
    // checked.
    for (std::size_t hidden = 1; hidden < sheets; ++hidden)
        EXPECT_FALSE(facts.sheets[hidden].visible) << facts.sheets[hidden].name;
}

class CalcReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The instances' profile folders go to the test's own temporary folder, so that the
        // test sees none is left behind.
        setenv("TMPDIR", profiles.path().c_str(), 1);
        // Each test gets its own copy of the templates, so a test can remove or replace one
        // without touching the shared originals.
        std::filesystem::create_directories(templates());
        for (const char* name : {"_h.xls", "_d.xls", "_d_no_p.xls"})
            std::filesystem::copy_file(std::filesystem::path(QUORLEX_TEMPLATES) / name,
                                       templates() / name);
    }
    void TearDown() override { unsetenv("TMPDIR"); }

    std::filesystem::path templates() const { return folder.path() / "Templates"; }
    // Report files go to the same temporary folder as the templates. Profiles have a folder of
    // their own, so the emptiness check there sees only instance profiles.
    std::filesystem::path out(const char* name) const { return folder.path() / name; }

    // Makes the report of the window into a file; the written block for comparison.
    ValueBlock Report(const StatWindowModel& window, const std::filesystem::path& file) {
        const ReportJob job = testing::JobOf(window);
        const ReportOutcome outcome =
            ExportReport(job, settings, {templates(), file},
                         CalcStarter({DefaultCalcLocation(), /*headless=*/true}), log);
        EXPECT_EQ(outcome, ReportOutcome::Made);
        EXPECT_EQ(log.lines, std::vector<std::string>{"Создание отчета успешно завершено"});
        // The instance has ended and taken its profile folder with it.
        EXPECT_TRUE(std::filesystem::is_empty(profiles.path()));
        // The block is rebuilt from the same job and settings, and this is what the cells read
        // back from the data sheet are compared with.
        return BuildReportBlock(job, settings, {});
    }

    static const StatImage& Image() {
        // A function-local static, so the image is generated once and shared by every test in the
        // process.
        static const StatImage image = testing::GeneratedImage(Model::Brena, 40);
        return image;
    }

    testing::TempDir folder;
    testing::TempDir profiles;
    AppSettings settings = DefaultAppSettings();
    LogObserver log;
};

TEST_F(CalcReportTest, AnHourlyReportStoredAsXlsxHasItsDataOnAHiddenSecondSheet) {
    const auto window =
        testing::Window(Image(), DataType::Hourly, Day(2008, 3, 16), Day(2008, 3, 16));
    const ValueBlock written = Report(window, out("hourly.xlsx"));
    testing::CalcInspector inspector;
    // Three sheets: the report, the hidden data sheet and the hidden notes sheet.
    ExpectProtectedReport(inspector.Facts(out("hourly.xlsx")), 3);
    // The engine neither writes nor reads the workbook lock of an .xlsx, so the file itself
    // is looked at: the lock under the report password's verifier.
    const std::string workbook = testing::ReadArchive(out("hourly.xlsx"))["xl/workbook.xml"];
    // Matches the whole element literally, so a change in attribute order or spacing also fails
    // the test.
    EXPECT_NE(workbook.find(R"(<workbookProtection workbookPassword="E27C" lockStructure="true"/>)"),
              std::string::npos)
        << workbook;
    // Sheet 2 is the data sheet; it must hold exactly the block the export wrote.
    EXPECT_TRUE(SameCells(written, inspector.Cells(out("hourly.xlsx"), 2)));
    // The report sheet reads the data sheet.
    const ValueBlock report = inspector.Cells(out("hourly.xlsx"), 1);
    EXPECT_EQ(report.At("A2"), CellValue("за сутки 16.03.08"));
}

TEST_F(CalcReportTest, ADailyReportStoredAsXlsHasItsStructureLocked) {
    // The value contains quote marks, so the check on B4 below also shows they survive the trip
    // through the engine unchanged.
    settings.abonent = "ТСЖ \"Рассвет\"";
    const auto window =
        testing::Window(Image(), DataType::Daily, Day(2008, 3, 1), Day(2008, 3, 16));
    const ValueBlock written = Report(window, out("daily.xls"));
    testing::CalcInspector inspector;
    const testing::WorkbookFacts facts = inspector.Facts(out("daily.xls"));
    EXPECT_TRUE(facts.structureProtected);
    ExpectProtectedReport(facts, 3);
    EXPECT_TRUE(SameCells(written, inspector.Cells(out("daily.xls"), 2)));
    EXPECT_EQ(inspector.Cells(out("daily.xls"), 1).At("B4"), CellValue("ТСЖ \"Рассвет\""));
}

TEST_F(CalcReportTest, TheAccessCodeLeavesAMonthlyReportOpen) {
    // With the access code as the password, the report is left unlocked: all three sheets are
    // visible, none is protected, and the structure is not locked.
    settings.assWord = kReportAccessCode;
    const auto window =
        testing::Window(Image(), DataType::Monthly, Day(2008, 2, 1), Day(2008, 3, 1));
    Report(window, out("monthly.xls"));
    testing::CalcInspector inspector;
    const testing::WorkbookFacts facts = inspector.Facts(out("monthly.xls"));
    EXPECT_FALSE(facts.structureProtected);
    ASSERT_EQ(facts.sheets.size(), 3u);
    for (const testing::SheetFacts& sheet : facts.sheets) {
        EXPECT_TRUE(sheet.visible) << sheet.name;
        EXPECT_FALSE(sheet.protectedSheet) << sheet.name;
    }
}

TEST_F(CalcReportTest, ATemplateWithTwoSheetsWorks) {
    {
        testing::CalcInspector inspector;
        // Replaces the test's copy of the daily template with one missing its last sheet. The copy
        // is stored in .xls format under the same name.
        inspector.DropLastSheet(std::filesystem::path(QUORLEX_TEMPLATES) / "_d.xls",
                                templates() / "_d.xls");
    }
    const auto window = testing::Window(Image(), DataType::Daily, Day(2008, 3, 1), Day(2008, 3, 2));
    const ValueBlock written = Report(window, out("two.xlsx"));
    testing::CalcInspector inspector;
    // With two sheets, only the data sheet has to be hidden.
    ExpectProtectedReport(inspector.Facts(out("two.xlsx")), 2);
    EXPECT_TRUE(SameCells(written, inspector.Cells(out("two.xlsx"), 2)));
}

TEST_F(CalcReportTest, AMissingTemplateGivesOnlyTheLogLineAndStartsNoEngine) {
    std::filesystem::remove(templates() / "_h.xls");
    const auto window =
        testing::Window(Image(), DataType::Hourly, Day(2008, 3, 16), Day(2008, 3, 16));
    // Wraps the real starter in a counting lambda, so the test can see whether the engine was ever
    // started.
    int starts = 0;
    const SpreadsheetStarter engine = CalcStarter({DefaultCalcLocation(), true});
    const ReportOutcome outcome = ExportReport(
        testing::JobOf(window), settings, {templates(), out("none.xlsx")},
        [&] {
            ++starts;
            return engine();
        },
        log);
    EXPECT_EQ(outcome, ReportOutcome::TemplateMissing);
    // The template is checked before any engine start, so a missing template costs no instance.
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(log.lines, std::vector<std::string>{"Ошибка открытия файла шаблона \"" +
                                                  (templates() / "_h.xls").string() + "\"!"});
    // A failed export creates no output file.
    EXPECT_FALSE(std::filesystem::exists(out("none.xlsx")));
}

TEST_F(CalcReportTest, AnEngineThatCannotBeFoundFailsToConnect) {
    const auto window = testing::Window(Image(), DataType::Daily, Day(2008, 3, 1), Day(2008, 3, 2));
    const ReportOutcome outcome =
        ExportReport(testing::JobOf(window), settings, {templates(), out("none.xlsx")},
                     CalcStarter({CalcLocation{"/nonexistent"}, true}), log);
    EXPECT_EQ(outcome, ReportOutcome::EngineFailed);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines[0], "Ошибка запуска MS Excel (Connect)");
    // Even a failed start leaves no profile folder behind.
    EXPECT_TRUE(std::filesystem::is_empty(profiles.path()));
}

}  // namespace
}  // namespace quorlex
