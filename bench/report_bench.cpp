// Speed of a report: a daily report of 31 days made by the spreadsheet engine and stored as
// .xlsx, from the command to the stored document, against the time the bare engine needs to
// start and load the same template. Goal: at most 1.3 times (all cells in one call).
#include <chrono>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "fixtures/fixture_builder.h"
#include "reports/calc/calc_connection.h"
#include "reports/calc/calc_uno.h"
#include "reports/report_export.h"
#include "spread.h"

namespace {

using namespace quorlex;
using namespace quorlex::bench;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 7;
constexpr Goal kGoal{1.3};

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Notes the moment the report says it is done: the document is stored by then.
class DoneObserver final : public ReportObserver {
public:
    void ShowProgress(int) override {}
    void StepProgress() override {}
    void SetStatusText(const std::string&) override {}
    void HideProgress() override {}
    void AddLogLine(const std::string& text) override {
        if (text == "Создание отчета успешно завершено")
            done = Clock::now();
        else
            std::fprintf(stderr, "%s\n", text.c_str());
    }
    Clock::time_point done{};
};

// Start the engine and load the template as the report does, nothing more.
double BareEngine(const CalcOptions& options, const std::filesystem::path& templatePath) {
    using namespace calc;
    const auto started = Clock::now();
    CalcConnection connection(options);
    const auto arguments = Properties(
        {Property("Hidden", css::uno::Any(true)), Property("AsTemplate", css::uno::Any(true))});
    const auto document = connection.desktop()->loadComponentFromURL(FileUrl(templatePath),
                                                                     Text("_blank"), 0, arguments);
    const double seconds = Seconds(started, Clock::now());
    css::uno::Reference<css::util::XCloseable>(document, css::uno::UNO_QUERY_THROW)->close(true);
    return seconds;
}

double Report(const ReportJob& job, const AppSettings& settings, const ReportTarget& target,
              const CalcOptions& options) {
    DoneObserver observer;
    const auto started = Clock::now();
    if (ExportReport(job, settings, target, CalcStarter(options), observer) != ReportOutcome::Made)
        throw SpreadsheetError("отчет не создан");
    return Seconds(started, observer.done);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path templates =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(QUORLEX_TEMPLATES);
    fixtures::MeterConfig config = fixtures::DefaultBrena();
    fixtures::SetRunningDays(config, 40);
    StatImage image = fixtures::ImageAsRead(fixtures::BuildMeter(config));

    const Date begin{std::chrono::year{2008}, std::chrono::February, std::chrono::day{15}};
    StatWindowModel window(begin);
    window.Fill(std::move(image));
    window.SetPeriod(begin, Date{std::chrono::sys_days{begin} + std::chrono::days{30}});
    const std::optional<ReportJob> job = PrepareReport(window, false);
    if (!job) return 1;

    const std::filesystem::path out = std::filesystem::temp_directory_path() / "quorlex-bench.xlsx";
    const CalcOptions options{DefaultCalcLocation(), /*headless=*/true};
    const AppSettings settings = DefaultAppSettings();
    std::vector<double> bare, report;
    try {
        // A first pair warms the file caches for both; it is not counted.
        BareEngine(options, templates / "_d.xls");
        Report(*job, settings, {templates, out}, options);
        for (int run = 0; run < kRuns; ++run) {
            bare.push_back(BareEngine(options, templates / "_d.xls"));
            report.push_back(Report(*job, settings, {templates, out}, options));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::filesystem::remove(out);

    // Each figure pairs a report with the bare engine's start measured just before it.
    std::vector<double> ratios;
    for (std::size_t i = 0; i < report.size(); ++i) ratios.push_back(report[i] / bare[i]);
    PrintHeading("Daily report of 31 days stored as .xlsx, " + std::to_string(kRuns) +
                 " runs after a warm-up");
    const bool met = Report("report, command to stored document (x bare engine)", ratios, kGoal);
    Detail("s: report %s, bare engine (start and load the template) %s",
           SpreadText(report, "%.2f").c_str(), SpreadText(bare, "%.2f").c_str());
    return met ? 0 : 1;
}
