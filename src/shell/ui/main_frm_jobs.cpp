// The acquisition jobs started from the main window, what they report back, and the views
// of the active statistics window.
#include <QLabel>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QSpinBox>

#include "acquisition/job_setup.h"
#include "acquisition/ui/read_job.h"
#include "link/stop_request.h"
#include "shell/ui/desktop.h"
#include "shell/ui/log_child_form.h"
#include "shell/ui/main_frm.h"
#include "shell/ui/result_form.h"
#include "stats/scan_report.h"
#include "stats/ui/select_stat_form.h"
#include "stats/ui/stat_child_frm.h"
#include "stats/ui/tek_form.h"

namespace quorlex {

namespace {

QString Text(const std::string& text) {
    // A message of several lines for a box: the lines as the toolkit breaks them.
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

ReadJob* TMainFrm::PrepareJob() {
    if (lastJob_ && lastJob_->Running()) {
        // One job at a time: a second one would find the line taken.
        Desktop().Message(this, MessageKind::Notice,
                          QStringLiteral("Идет опрос прибора. Дождитесь окончания текущей "
                                         "операции или остановите ее."));
        return nullptr;
    }
    lastJob_.reset();
    lastJob_ = std::make_unique<ReadJob>(*this);
    TReadThread& thread = lastJob_->thread();
    SetJobFromSettings(thread, settings_, folders_.data);
    thread.NetAddress = std::uint8_t(netAddrSpin_->value());
    return lastJob_.get();
}

void TMainFrm::StartJob() {
    if (lastJob_->Start()) return;
    lastJob_.reset();
    const QString text = QStringLiteral("Ошибка: Невозможно создать поток чтения статистики");
    if (log_) log_->AddRawLine(text);
    Desktop().Message(this, MessageKind::Notice, text);
}

void TMainFrm::TBReadClick() {
    TSelectStatForm dialog(settings_.connectMode == LinkType::Modem, settings_.autoDecDate,
                           readChoice_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    readChoice_ = dialog.Choice();
    ReadJob* job = PrepareJob();
    if (!job) return;
    job->thread().Selection = SelectionOf(readChoice_);
    StartJob();
}

// The presets of the tool bar: the last records of one archive by the meter's pointers.
void TMainFrm::StartLastRecordsJob(std::int32_t hourCount, std::int32_t dayCount) {
    ReadJob* job = PrepareJob();
    if (!job) return;
    ReadSelection& selection = job->thread().Selection;
    selection = ReadSelection{};
    selection.ReadLast = true;
    selection.HourCount = hourCount;
    selection.DayCount = dayCount;
    selection.ReadHours = hourCount != 0;
    selection.ReadDays = dayCount != 0;
    StartJob();
}

void TMainFrm::TBOneDayClick() { StartLastRecordsJob(25, 0); }

void TMainFrm::TBOneMonthClick() { StartLastRecordsJob(0, 31); }

void TMainFrm::ToolButtonReadTekClick() {
    ReadJob* job = PrepareJob();
    if (!job) return;
    job->thread().CurrentMode = true;
    StartJob();
}

void TMainFrm::NSearchClick() {
    if (settings_.connectMode == LinkType::Modem) {
        Desktop().Message(
            this, MessageKind::Notice,
            QStringLiteral("Ошибка: Для модемных соединений данная функция не поддерживается"));
        return;
    }
    ReadJob* job = PrepareJob();
    if (!job) return;
    job->thread().SearchMode = true;
    StartJob();
}

void TMainFrm::ToolButtonStopClick() { StopRequested = true; }

void TMainFrm::AddLogLine(const std::string& text) {
    if (log_) log_->AddLine(QString::fromStdString(text));
}

void TMainFrm::ShowError(const std::string& text) {
    AddLogLine(text);
    // While the program closes, the log keeps the failure and no box holds it up.
    if (!closing_) Desktop().Message(this, MessageKind::Error, Text(text));
}

void TMainFrm::SetStatusText(const std::string& text) {
    statusPanels_[0]->setText(QString::fromStdString(text));
}

void TMainFrm::SetProgressMax(int max) { progress_->setMaximum(max); }

void TMainFrm::SetProgressPosition(int position) { progress_->setValue(position); }

void TMainFrm::DisableControls() { SetBusy(true); }

void TMainFrm::EnableControls() { SetBusy(false); }

void TMainFrm::DeliverStatistics(const std::uint8_t* buffer, Model model,
                                 const std::string& caption) {
    // The file is in "Data" already; no window opens while the program closes.
    if (closing_) return;
    ++windowCounter_;
    TStatChildFrm* window =
        NewStatWindow(caption.empty() ? QStringLiteral("Статистика %1").arg(windowCounter_)
                                      : QString::fromStdString(caption));
    window->Fill(StatImage::FromAcquisition(buffer, model));
}

void TMainFrm::DeliverCurrentReadings(const std::uint8_t* timer, Model model) {
    if (closing_) return;
    auto* window = new TTekForm;
    window->SetNetworkAddress(netAddrSpin_->value());
    window->LoadData(timer, model, SystemTypeNames(settings_, model));
    AddChild(window);
}

void TMainFrm::MarkTekFormDone() {}

void TMainFrm::ToolButtonTekClick() {
    const TStatChildFrm* source = ActiveFilledStatWindow();
    if (!source) return;
    const StatImage& image = source->model().image();
    auto* window = new TTekForm;
    window->LoadData(image.timer.data(), image.model, SystemTypeNames(settings_, image.model));
    AddChild(window);
}

void TMainFrm::ToolButtonTIClick() {
    if (ActiveFilledStatWindow()) NotAvailable();
}

void TMainFrm::N4Click() {
    if (ActiveFilledStatWindow()) NotAvailable();
}

void TMainFrm::ToolButtonExcelClick() {
    if (TStatChildFrm* window = ActiveStatWindow()) window->ButtonMakeReportClick();
}

void TMainFrm::N12Click() {
    const TStatChildFrm* source = ActiveFilledStatWindow();
    if (!source) return;
    QStringList lines;
    for (const std::string& line : ScanDump(source->model().image()))
        lines << QString::fromStdString(line);
    auto* window = new TResultForm;
    window->SetLines(lines);
    AddChild(window);
}

}  // namespace quorlex
