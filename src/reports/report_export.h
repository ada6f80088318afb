// Making a report: the template, a private spreadsheet instance, protection of the template's
// internals, the value block written in one call, then the workbook shown to the user or
// stored to a file. Status texts, progress and failures go to the window that asked.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "reports/report_job.h"
#include "reports/spreadsheet.h"
#include "shell/app_settings.h"

namespace quorlex {

// Protects the report sheet and the workbook structure, so the hidden sheets stay hidden.
inline constexpr std::string_view kReportPassword = "QuietLampHarbor";
// The access code ("AssWord") that leaves reports unprotected with every sheet visible.
inline constexpr int kReportAccessCode = 504871;

// What the window around a report shows while it is made: the main window's progress bar,
// status panel and message log.
class ReportObserver {
public:
    virtual ~ReportObserver() = default;
    virtual void ShowProgress(int maximum) = 0;  // position 0
    virtual void StepProgress() = 0;             // one step; the window repaints
    virtual void SetStatusText(const std::string& text) = 0;
    // Hides the progress bar and clears the status text.
    virtual void HideProgress() = 0;
    virtual void AddLogLine(const std::string& text) = 0;
};

enum class ReportOutcome {
    Made,             // shown to the user, or stored
    TemplateMissing,  // only the log says so
    EngineFailed,     // the spreadsheet could not be started or driven
};

struct ReportTarget {
    std::filesystem::path templates;               // the program's "Templates" folder
    std::optional<std::filesystem::path> storeTo;  // a file instead of showing the workbook
};

ReportOutcome ExportReport(const ReportJob& job, const AppSettings& settings,
                           const ReportTarget& target, const SpreadsheetStarter& start,
                           ReportObserver& observer);

}  // namespace quorlex
