// report and report-cells: the report of the statistics window on the command line. The file
// is listed as the window lists it, the day or period is selected as the pickers select it,
// and the report's value block is printed or made into a document by the spreadsheet engine.
#include <ostream>

#include "calc_engine.h"
#include "command.h"
#include "conversions/json_text.h"
#include "image_file.h"
#include "link_args.h"
#include "options.h"
#include "reports/calc_location.h"
#include "reports/report_blocks.h"
#include "reports/report_export.h"
#include "shell/program_folders.h"

namespace quorlex::cli {

namespace {

const std::set<std::string> kOptional = {"day", "from", "to", "abonent", "address"};
const std::set<std::string> kFlags = {"hide-first", "no-pressure"};

std::optional<Date> ParseDate(const std::string& text, std::ostream& err) {
    const auto key = ParseShortDate(text);
    const auto date = key ? StampToDate(*key) : std::nullopt;
    if (!date) err << "неверная дата: " << text << " (ДД.ММ.ГГ)\n";
    return date;
}

// The settings a report reads: the defaults, with what the options stand in for.
AppSettings ReportSettings(const Options& options) {
    AppSettings settings = DefaultAppSettings();
    if (options.values.count("abonent")) settings.abonent = options.values.at("abonent");
    if (options.values.count("address")) settings.address = options.values.at("address");
    settings.hideFirst = options.has("hide-first") ? 1 : 0;
    settings.useP = !options.has("no-pressure");
    return settings;
}

// The statistics window with the file, the data type, the system and the day or period
// chosen; nothing (after a message on err) when the arguments do not fit the file.
struct PreparedReport {
    std::unique_ptr<StatWindowModel> window;
    AppSettings settings;
    ReportJob job;
};

std::optional<PreparedReport> Prepare(const Options& options, std::ostream& err, int& code) {
    code = kUsageError;
    const auto type = ParseArea(options.values.at("type"), "неизвестный тип отчета", err);
    if (!type) return std::nullopt;
    const auto system = ParseSystemNumber("system", options.values.at("system"), err);
    if (!system) return std::nullopt;
    const bool hourly = *type == DataType::Hourly;
    const auto value = [&](const char* name) -> std::optional<std::string> {
        const auto found = options.values.find(name);
        return found == options.values.end() ? std::nullopt : std::optional(found->second);
    };
    // An hourly report is of one day, the others of a period.
    if (hourly != value("day").has_value() || hourly == value("from").has_value() ||
        hourly == value("to").has_value()) {
        err << (hourly ? "часовой отчет - за сутки: укажите --day ДД.ММ.ГГ без --from и --to"
                       : "суточный и месячный отчеты - за период: укажите --from ДД.ММ.ГГ и "
                         "--to ДД.ММ.ГГ без --day")
            << '\n';
        return std::nullopt;
    }
    const auto begin = ParseDate(*value(hourly ? "day" : "from"), err);
    if (!begin) return std::nullopt;
    const auto end = ParseDate(*value(hourly ? "day" : "to"), err);
    if (!end) return std::nullopt;

    auto image = LoadImage(options.file, err);
    if (!image) {
        code = kFileError;
        return std::nullopt;
    }
    PreparedReport prepared;
    prepared.settings = ReportSettings(options);
    prepared.window = std::make_unique<StatWindowModel>(
        *begin, StatWindowSettings{.hideFirst = prepared.settings.hideFirst != 0});
    StatWindowModel& window = *prepared.window;
    window.Fill(std::move(*image));
    window.SetDataType(*type);
    if (!window.devInfo().active(*system)) {
        err << "В приборе нет системы " << *system << '\n';
        code = kFileError;
        return std::nullopt;
    }
    window.SelectSystem(*system);
    window.SetPeriod(*begin, *end);
    auto job = PrepareReport(window, prepared.settings.hideFirst != 0);
    if (!job) {
        err << "В файле нет записей за " << (hourly ? "эти сутки" : "этот период") << '\n';
        code = kFileError;
        return std::nullopt;
    }
    prepared.job = std::move(*job);
    return prepared;
}

// A text keeps its cell on one line: a tab, a line break or a backslash in it is written as
// \t, \n, \r or \\.
std::string OneLineText(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    for (const char ch : text) {
        switch (ch) {
            case '\t':
                line += "\\t";
                break;
            case '\n':
                line += "\\n";
                break;
            case '\r':
                line += "\\r";
                break;
            case '\\':
                line += "\\\\";
                break;
            default:
                line += ch;
        }
    }
    return line;
}

void PrintCell(std::ostream& out, int row, int column, const CellValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        out << CellName(row, column) << "\ts\t" << OneLineText(*text) << '\n';
    else if (const auto* integer = std::get_if<std::int64_t>(&value))
        out << CellName(row, column) << "\ti\t" << *integer << '\n';
    else if (const auto* number = std::get_if<double>(&value))
        out << CellName(row, column) << "\td\t" << JsonNumber(*number) << '\n';
}

// The report's log lines go to stderr; progress is of no use here.
class ErrorStreamObserver : public ReportObserver {
public:
    explicit ErrorStreamObserver(std::ostream& err) : err_(err) {}
    void ShowProgress(int) override {}
    void StepProgress() override {}
    void SetStatusText(const std::string&) override {}
    void HideProgress() override {}
    void AddLogLine(const std::string& text) override { err_ << text << '\n'; }

private:
    std::ostream& err_;
};

}  // namespace

int RunReportCells(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::set<std::string> optional = kOptional;
    optional.insert("out");
    const auto options = ParseOptions(args, {"type", "system"}, kFlags, err, optional);
    if (!options) return kUsageError;
    int code = kOk;
    const auto prepared = Prepare(*options, err, code);
    if (!prepared) return code;
    const ValueBlock block = BuildReportBlock(prepared->job, prepared->settings, {});
    for (int row = 1; row <= ValueBlock::kRows; ++row)
        for (int column = 1; column <= ValueBlock::kColumns; ++column)
            PrintCell(out, row, column, block.At(row, column));
    return kOk;
}

int RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto options = ParseOptions(args, {"type", "system", "out"}, kFlags, err, kOptional);
    if (!options) return kUsageError;
    const std::filesystem::path path = options->values.at("out");
    if (!DocumentFormatOf(path)) {
        err << "неизвестный вид документа: " << path.string() << " (.xlsx, .xls, .ods или .pdf)\n";
        return kUsageError;
    }
    int code = kOk;
    const auto prepared = Prepare(*options, err, code);
    if (!prepared) return code;

    // As the windows do before they offer reports: without the engine or its bridge there is
    // nothing to start, and what is missing is the reason.
    const CalcLocation location = DefaultCalcLocation();
    if (const auto missing = MissingCalcPart(location)) {
        err << kNoSpreadsheetText << '\n' << *missing << '\n';
        return kReportError;
    }
    const auto engine = LoadCalcStarter({location, /*headless=*/true}, err);
    if (!engine) return kReportError;
    ErrorStreamObserver observer(err);
    const ReportTarget target{LocateProgramFolders().templates, path};
    switch (ExportReport(prepared->job, prepared->settings, target, *engine, observer)) {
        case ReportOutcome::Made:
            out << path.string() << '\n';
            return kOk;
        case ReportOutcome::TemplateMissing:
            return kFileError;
        case ReportOutcome::EngineFailed:
            break;
    }
    return kReportError;
}

}  // namespace quorlex::cli
