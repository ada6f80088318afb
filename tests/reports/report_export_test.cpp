// The automation sequence over a recording spreadsheet: the order of the calls, protection,
// status texts and progress, and every failure line.
#include "reports/report_export.h"

#include <gtest/gtest.h>

#include <fstream>

#include "report_images.h"
#include "reports/report_template.h"

namespace quorlex {
namespace {

using testing::Day;

// What the sequence did, as one line per call: the engine's and the window's side in order.
struct Journal {
    // Tests ExportReport, which starts a spreadsheet through a SpreadsheetStarter, fills it and
    // reports to a ReportObserver. Both fakes append to one Journal, so a test can compare the
    // full interleaved order of engine calls and window updates. RecordingSpreadsheet logs each
    // call before it throws SpreadsheetError at the first call whose line starts with failAt; "-"
    // matches none. "lock" makes StoreCopy throw StoreError instead. Its destructor logs
    // "released", so tests see when the engine is let go relative to the log lines. The fixture
    // writes two template files, and the path and format helpers are tested apart.
    std::vector<std::string> lines;
    // Progress steps are counted, not logged, so one step per record does not flood the lines.
    int steps = 0;
    void Add(std::string line) { lines.push_back(std::move(line)); }
};

class RecordingSpreadsheet : public Spreadsheet {
public:
    RecordingSpreadsheet(Journal& journal, int sheets, std::string failAt)
        : journal_(journal), sheets_(sheets), failAt_(std::move(failAt)) {}
    ~RecordingSpreadsheet() override { journal_.Add("released"); }

    void OpenTemplate(const std::filesystem::path& path) override {
        Call("open " + path.filename().string());
    }
    void SetCaption(const std::string& caption) override { Call("caption " + caption); }
    // Not journaled. Sheets are numbered from 1 up to sheets_, so a template of 2 has no sheet 3.
    bool HasSheet(int sheet) override { return sheet <= sheets_; }
    void ProtectSheet(int sheet, const std::string& password) override {
        Call("protect " + std::to_string(sheet) + " " + password);
    }
    void HideSheet(int sheet) override { Call("hide " + std::to_string(sheet)); }
    void ProtectStructure(const std::string& password) override {
        Call("protect structure " + password);
    }
    void WriteBlock(int sheet, const ValueBlock& block) override {
        // Logs the model name from B1 to show which block was sent, or "?" when B1 is not text.
        const auto* model = std::get_if<std::string>(&block.At("B1"));
        Call("write " + std::to_string(sheet) + " " + (model ? *model : "?"));
    }
    void MakeVisible() override { Call("visible"); }
    void StoreCopy(const std::filesystem::path& path) override {
        Call("store " + path.filename().string());
        // Only "lock" reaches this throw, since no call line starts with it. The store line is
        // logged first.
        if (failAt_ == "lock") throw StoreError("архив поврежден");
    }

private:
    void Call(const std::string& line) {
        journal_.Add(line);
        // Prefix match: "hide 3" fails one call, while "open" or "write" fails any such call. The
        // line is logged first, so the failing call is the journal entry just before the failure
        // lines.
        if (line.starts_with(failAt_)) throw SpreadsheetError("отказ: " + line);
    }

    Journal& journal_;
    int sheets_;
    std::string failAt_;
};

class JournalObserver : public ReportObserver {
public:
    explicit JournalObserver(Journal& journal) : journal_(journal) {}
    void ShowProgress(int maximum) override { journal_.Add("progress " + std::to_string(maximum)); }
    void StepProgress() override { ++journal_.steps; }
    void SetStatusText(const std::string& text) override { journal_.Add("status " + text); }
    void HideProgress() override { journal_.Add("progress hidden"); }
    void AddLogLine(const std::string& text) override { journal_.Add("log " + text); }

private:
    Journal& journal_;
};

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(templates());
        // Only _h and _d files exist. A monthly report finds _d.xls, and the "x" content is never
        // read by the fake.
        for (const char* name : {"_h.xls", "_d.xls"}) std::ofstream(templates() / name) << "x";
    }

    std::filesystem::path templates() const { return folder.path() / "Templates"; }

    // Runs the report; the spreadsheet has the sheets given and fails at the call named.
    ReportOutcome Run(DataType type, int sheets = 3, std::string failAt = "-",
                      std::optional<std::filesystem::path> storeTo = std::nullopt) {
        // The monthly record of the 20 days closes February.
        const Date begin = type == DataType::Hourly    ? Day(2008, 3, 16)
                           : type == DataType::Monthly ? Day(2008, 2, 1)
                                                       : Day(2008, 3, 1);
        window = std::make_unique<StatWindowModel>(
            testing::Window(image(), type, begin, Day(2008, 3, 16)));
        const ReportJob job = testing::JobOf(*window);
        JournalObserver observer(journal);
        // sheets and failAt are copied in, and the journal is reached through the fixture, so each
        // started spreadsheet records into the same journal.
        const SpreadsheetStarter start = [&, sheets, failAt]() -> std::unique_ptr<Spreadsheet> {
            journal.Add("start");
            if (failAt == "start") throw SpreadsheetError("нет связи");
            return std::make_unique<RecordingSpreadsheet>(journal, sheets, failAt);
        };
        // The options carry the template folder and the optional path of a stored copy.
        return ExportReport(job, settings, {templates(), storeTo}, start, observer);
    }

    static const StatImage& image() {
        static const StatImage generated = testing::GeneratedImage(Model::Brena, 20);
        return generated;
    }

    testing::TempDir folder;
    AppSettings settings = DefaultAppSettings();
    Journal journal;
    std::unique_ptr<StatWindowModel> window;
};

TEST_F(ExportTest, AProtectedReportHidesTheDataAndLocksTheStructureBeforeFillingIt) {
    // Hourly shows 24 progress steps. Sheet 1 is protected and sheet 3 hidden before the data
    // status, then sheet 2 is hidden and the structure locked before the write. The spreadsheet is
    // released after the success log and before the bar is hidden.
    EXPECT_EQ(Run(DataType::Hourly), ReportOutcome::Made);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{
                  "progress 24", "status Запуск сервера...", "start", "open _h.xls",
                  "caption Отчёт - прибор №12345", "protect 1 QuietLampHarbor", "hide 3",
                  "status Передача данных...", "hide 2", "protect structure QuietLampHarbor",
                  "write 2 Vesko-Brena ", "visible", "log Создание отчета успешно завершено",
                  "released", "progress hidden"}));
    EXPECT_EQ(journal.steps, 24);
}

TEST_F(ExportTest, TheAccessCodeLeavesEverySheetVisibleAndUnprotected) {
    // A nonzero access code skips every protect and hide call. The given store path adds the store
    // line.
    settings.assWord = 504871;
    EXPECT_EQ(Run(DataType::Daily, 3, "-", "report.xlsx"), ReportOutcome::Made);
    // The daily bar's maximum is 31 here, though the window spans 16 days.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{
                  "progress 31", "status Запуск сервера...", "start", "open _d.xls",
                  "caption Отчёт - прибор №12345", "status Передача данных...",
                  "write 2 Vesko-Brena", "store report.xlsx",
                  "log Создание отчета успешно завершено", "released", "progress hidden"}));
}

TEST_F(ExportTest, ATemplateWithTwoSheetsHasNoThirdToHide) {
    // HasSheet(3) is false, so sheet 3 is never asked to hide, while sheet 2 still is.
    EXPECT_EQ(Run(DataType::Monthly, 2), ReportOutcome::Made);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "hide 3"), 0);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "hide 2"), 1);
}

TEST_F(ExportTest, FailingToHideTheThirdSheetIsIgnored) {
    // The failed hide of sheet 3 is swallowed, and the report is still filled and made visible.
    EXPECT_EQ(Run(DataType::Hourly, 3, "hide 3"), ReportOutcome::Made);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "visible"), 1);
}

TEST_F(ExportTest, AMissingTemplateGivesOnlyTheLogLineAndStartsNothing) {
    settings.useP = false;  // "_d_no_p.xls" is not there
    settings.prefixes[1] = {"Org1\\", "Организация"};
    settings.prefixCount = 2;
    settings.prefixIndex = 1;
    // With useP off and prefix 1 chosen, neither candidate exists. The logged path is the one
    // without the prefix.
    const std::string path = (templates() / "_d_no_p.xls").string();
    // The daily report shows its progress bar before it looks for the template.
    EXPECT_EQ(Run(DataType::Daily), ReportOutcome::TemplateMissing);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"progress 31", "status Запуск сервера...",
                                        "log Ошибка открытия файла шаблона \"" + path + "\"!",
                                        "progress hidden"}));
    // The same fixture runs twice, so the journal is cleared to compare the second run alone. The
    // monthly run logs no progress before failing.
    journal.lines.clear();
    EXPECT_EQ(Run(DataType::Monthly), ReportOutcome::TemplateMissing);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"log Ошибка открытия файла шаблона \"" + path + "\"!",
                                        "progress hidden"}));
}

// A copy that the engine stored, but could not make as asked and took away again, is a failure
// with the engine's reason, not the one a look at the file would give.
TEST_F(ExportTest, ACopyNotStoredAsAskedFailsWithItsReason) {
    // StoreError ends the run as EngineFailed, and the log line carries the file name and the
    // engine's reason.
    EXPECT_EQ(Run(DataType::Daily, 3, "lock", "report.xlsx"), ReportOutcome::EngineFailed);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(),
                         "log Ошибка: [E]Невозможно сохранить отчет в файл report.xlsx: архив "
                         "поврежден"),
              1);
}

struct FailureCase {
    const char* name;
    std::string failAt;
    int sheets;
    std::vector<std::string> tail;  // the journal's last lines
};

class ExportFailureTest : public ExportTest, public ::testing::WithParamInterface<FailureCase> {};

// Only the journal's tail is compared, because the earlier lines differ per failing call. No case
// ever makes the report visible.
TEST_P(ExportFailureTest, LogsTheFailureReleasesTheEngineAndResetsTheWindow) {
    const FailureCase& c = GetParam();
    EXPECT_EQ(Run(DataType::Hourly, c.sheets, c.failAt), ReportOutcome::EngineFailed);
    ASSERT_GE(journal.lines.size(), c.tail.size());
    EXPECT_EQ(std::vector<std::string>(journal.lines.end() - c.tail.size(), journal.lines.end()),
              c.tail);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "visible"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ExportFailureTest,
    ::testing::Values(
        FailureCase{
            "EngineDoesNotStart",
            "start",
            3,
            {"start", "log Ошибка запуска MS Excel (Connect)", "log нет связи", "progress hidden"}},
        FailureCase{"NoDataSheet",
                    "-",
                    1,
                    {"protect 1 QuietLampHarbor", "released",
                     "log Ошибка запуска MS Excel (QueryInterface)", "progress hidden"}},
        FailureCase{
            "TemplateDoesNotOpen",
            "open",
            3,
            {"open _h.xls", "released", "log Ошибка: [E]отказ: open _h.xls", "progress hidden"}},
        FailureCase{"TransferFails",
                    "write",
                    3,
                    {"write 2 Vesko-Brena ", "released",
                     "log Ошибка: [E]отказ: write 2 Vesko-Brena ", "progress hidden"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The template's path: base name by model, type and flow-meter link, suffix by report.
TEST(TemplatePaths, FollowTheModelTypeLinkPrefixAndSuffix) {
    AppSettings settings = DefaultAppSettings();
    // Index 4 names the template for type 4. The Rsm list is used once linkedSystem is set.
    settings.templatesBrena[4] = "open";
    settings.templatesBrenaRsm[4] = "open_rsm";
    settings.templatesOrla[12] = "source";
    settings.prefixes[1] = {"Org1\\", "Организация"};
    settings.prefixCount = 2;
    settings.prefixIndex = 1;
    SystemInfo brena;
    brena.type = 4;
    const std::filesystem::path t = "/q/Templates";
    // The prefix "Org1\\" becomes a subfolder, and hourly takes the _h suffix.
    EXPECT_EQ(TemplatePaths(t, settings, Model::Brena, brena, DataType::Hourly).withPrefix,
              "/q/Templates/Org1/open_h.xls");
    EXPECT_EQ(TemplatePaths(t, settings, Model::Brena, brena, DataType::Hourly).withoutPrefix,
              "/q/Templates/open_h.xls");
    brena.linkedSystem = 2;
    EXPECT_EQ(TemplatePaths(t, settings, Model::Brena, brena, DataType::Daily).withoutPrefix,
              "/q/Templates/open_rsm_d.xls");
    SystemInfo orla;
    orla.type = 12;
    settings.useP = false;
    // Monthly shares the daily _d suffix, and useP off appends _no_p.
    EXPECT_EQ(TemplatePaths(t, settings, Model::Orla, orla, DataType::Monthly).withoutPrefix,
              "/q/Templates/source_d_no_p.xls");
    orla.type = 3;  // no name kept: the suffix alone
    EXPECT_EQ(TemplatePaths(t, settings, Model::Orla, orla, DataType::Daily).withoutPrefix,
              "/q/Templates/_d_no_p.xls");
}

TEST(TemplatePaths, ATemplateOnlyWithoutThePrefixIsFoundThere) {
    testing::TempDir folder;
    std::filesystem::create_directories(folder.path() / "Org1");
    std::ofstream(folder.path() / "_h.xls") << "x";
    const TemplateChoice choice{folder.path() / "Org1" / "_h.xls", folder.path() / "_h.xls"};
    // The prefixed path wins when both exist, the other is the fallback, and neither gives
    // nullopt.
    EXPECT_EQ(FindTemplate(choice), choice.withoutPrefix);
    std::ofstream(choice.withPrefix) << "x";
    EXPECT_EQ(FindTemplate(choice), choice.withPrefix);
    EXPECT_EQ(FindTemplate({folder.path() / "a.xls", folder.path() / "b.xls"}), std::nullopt);
}

TEST(DocumentFormats, TheExtensionChoosesTheFormat) {
    // The extension is matched without regard to case. An unknown or missing extension gives
    // nullopt.
    EXPECT_EQ(DocumentFormatOf("a/report.XLSX"), DocumentFormat::Xlsx);
    EXPECT_EQ(DocumentFormatOf("report.xls"), DocumentFormat::Xls);
    EXPECT_EQ(DocumentFormatOf("report.ods"), DocumentFormat::Ods);
    EXPECT_EQ(DocumentFormatOf("report.pdf"), DocumentFormat::Pdf);
    EXPECT_EQ(DocumentFormatOf("report.csv"), std::nullopt);
    EXPECT_EQ(DocumentFormatOf("report"), std::nullopt);
}

}  // namespace
}  // namespace quorlex
