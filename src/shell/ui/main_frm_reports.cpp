// Reports from the main window: the report parameters and system names dialogs, and the
// report of a statistics window driven with the main window's progress bar, status and log.
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include "reports/calc/calc_spreadsheet.h"
#include "reports/calc_location.h"
#include "reports/report_export.h"
#include "reports/ui/form_sys_names.h"
#include "reports/ui/rep_par_form.h"
#include "shell/ui/desktop.h"
#include "shell/ui/main_frm.h"
#include "stats/ui/stat_child_frm.h"

namespace quorlex {

namespace {

// The main window as a report sees it. The window repaints after each step, but takes no
// input meanwhile: the statistics window and its data stay as the report found them.
class MainWindowReportObserver : public ReportObserver {
public:
    explicit MainWindowReportObserver(TMainFrm& window) : window_(window) {}

    void ShowProgress(int maximum) override {
        QProgressBar* bar = window_.progressBar();
        bar->setRange(0, maximum);
        bar->setValue(0);
        bar->show();
        Repaint();
    }
    void StepProgress() override {
        QProgressBar* bar = window_.progressBar();
        bar->setValue(std::min(bar->maximum(), bar->value() + 1));
        Repaint();
    }
    void SetStatusText(const std::string& text) override {
        window_.SetStatusText(text);
        Repaint();
    }
    void HideProgress() override {
        window_.progressBar()->hide();
        window_.SetStatusText("");
    }
    void AddLogLine(const std::string& text) override { window_.AddLogLine(text); }

private:
    static void Repaint() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

    TMainFrm& window_;
};

}  // namespace

void TMainFrm::FindSpreadsheet() {
    const CalcLocation location = DefaultCalcLocation();
    spreadsheetMissing_ = MissingCalcPart(location);
    // Without a display the instance runs headless: the report is made but not shown.
    spreadsheetStarter_ = CalcStarter({location, NoDisplay()});
}

void TMainFrm::N5Click() {
    TRepParForm dialog(settings_, ini_, this);
    dialog.exec();
}

void TMainFrm::N24Click() { sysNames_->exec(); }

void TMainFrm::MakeReport(TStatChildFrm& window) {
    if (spreadsheetMissing_) {
        Desktop().Message(&window, MessageKind::Warning, QString::fromUtf8(kNoSpreadsheetText));
        return;
    }
    if (window.model().reportBusy()) return;
    window.SetReportBusy(true);
    window.BegDatePickerChange();
    ReportOutcome outcome = ReportOutcome::Made;
    if (const auto job = PrepareReport(window.model(), settings_.hideFirst > 0)) {
        MainWindowReportObserver observer(*this);
        outcome = ExportReport(*job, settings_, {folders_.templates, std::nullopt},
                               spreadsheetStarter_, observer);
    }
    window.SetReportBusy(false);
    if (outcome == ReportOutcome::EngineFailed)
        Desktop().Message(this, MessageKind::Error,
                          QStringLiteral("Невозможно передать данные в Excel"));
}

}  // namespace quorlex
