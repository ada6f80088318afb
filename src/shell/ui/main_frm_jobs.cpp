// The acquisition jobs started from the main window, what they report back, and the views
// of the active statistics window.
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QSpinBox>

#include "acquisition/ui/read_job.h"
#include "shell/read_order.h"
#include "shell/ui/desktop.h"
#include "shell/ui/log_child_form.h"
#include "shell/ui/main_frm.h"
#include "shell/ui/result_form.h"
#include "stats/scan_report.h"
#include "stats/ui/select_stat_form.h"
#include "stats/ui/stat_child_frm.h"
#include "stats/ui/stat_view_form.h"
#include "stats/ui/tek_form.h"
#include "stats/ui/ti_form.h"

namespace quorlex {

namespace {

QString Text(const std::string& text) {
    // A message of several lines for a box: the lines as the toolkit breaks them.
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// A view of the timer region of a statistics window with data; none without one.
template <class View>
View* TimerView(const TStatChildFrm* source, const AppSettings& settings) {
    if (!source) return nullptr;
    const StatImage& image = source->model().image();
    auto* view = new View;
    view->LoadData(image.timer.data(), image.model, SystemTypeNames(settings, image.model));
    return view;
}

}  // namespace

ReadRequest TMainFrm::JobRequest(JobKind kind) const {
    ReadRequest request = ReadRequestFromSettings(settings_, kind, folders_.data);
    request.address = std::uint8_t(netAddrSpin_->value());
    return request;
}

void TMainFrm::StartJob(ReadRequest request) {
    if (lastJob_ && lastJob_->Running()) {
        Desktop().Message(this, MessageKind::Notice,
                          QStringLiteral("Идет опрос прибора. Дождитесь окончания текущей "
                                         "операции или остановите ее."));
        return;
    }
    lastJob_.reset();
    lastJob_ = std::make_unique<ReadJob>(std::move(request), *this);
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
    ReadRequest request = JobRequest(JobKind::Statistics);
    request.selection = SelectionOf(readChoice_);
    StartJob(std::move(request));
}

// The presets of the tool bar: the last records of one archive by the meter's pointers.
void TMainFrm::StartLastRecordsJob(std::int32_t hourCount, std::int32_t dayCount) {
    ReadRequest request = JobRequest(JobKind::Statistics);
    ReadSelection& selection = request.selection;
    selection.ReadLast = true;
    selection.HourCount = hourCount;
    selection.DayCount = dayCount;
    selection.ReadHours = hourCount != 0;
    selection.ReadDays = dayCount != 0;
    StartJob(std::move(request));
}

void TMainFrm::TBOneDayClick() { StartLastRecordsJob(25, 0); }

void TMainFrm::TBOneMonthClick() { StartLastRecordsJob(0, 31); }

void TMainFrm::ToolButtonReadTekClick() { StartJob(JobRequest(JobKind::CurrentReadings)); }

void TMainFrm::NSearchClick() {
    if (settings_.connectMode == LinkType::Modem) {
        Desktop().Message(
            this, MessageKind::Notice,
            QStringLiteral("Ошибка: Для модемных соединений данная функция не поддерживается"));
        return;
    }
    StartJob(JobRequest(JobKind::Search));
}

void TMainFrm::ToolButtonStopClick() {
    if (lastJob_) lastJob_->Stop();
}

void TMainFrm::JobStarted() { SetBusy(true); }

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

void TMainFrm::JobEnded(JobOutcome) { SetBusy(false); }

void TMainFrm::DeliverStatistics(const std::uint8_t* buffer, Model model,
                                 const std::string& caption) {
    StatImage image = StatImage::FromAcquisition(buffer, model);
    // A full read's file is in "Data" already (its caption names it).
    if (caption.empty()) KeepPartialRead(image);
    // No window opens while the program closes.
    if (closing_) return;
    ++windowCounter_;
    TStatChildFrm* window =
        NewStatWindow(caption.empty() ? QStringLiteral("Статистика %1").arg(windowCounter_)
                                      : QString::fromStdString(caption));
    window->Fill(std::move(image));
    // The job that delivers is the last one started: it runs until after this call.
    if (lastJob_) window->ShowDataType(OpeningDataType(lastJob_->request().selection));
}

void TMainFrm::KeepPartialRead(const StatImage& image) {
    if (!lastJob_) return;
    const SaveResult saved = SavePartialImage(lastJob_->request().dataFolder, image, LocalNow());
    AddLogLine(saved ? "Прочитанные данные сохранены в файле " + saved.path
                     : CannotCreateMessage(saved.path, saved.error));
}

void TMainFrm::DeliverCurrentReadings(const std::uint8_t* timer, Model model) {
    if (closing_) return;
    auto* window = new TTekForm;
    // The window's cycle reads on the line of the settings at each turn; it ends before this
    // window does (EndReadingCycles).
    window->ReadsMeter({[this] { return JobRequest(JobKind::CurrentReadings); },
                        [this](const std::string& text) { AddLogLine(text); },
                        [this](Model of) { return SystemTypeNames(settings_, of); }},
                       netAddrSpin_->value());
    window->LoadData(timer, model, SystemTypeNames(settings_, model));
    AddChild(window);
}

void TMainFrm::EndReadingCycles() {
    // Each wait serves the window thread, where a window may close meanwhile.
    QList<QPointer<TTekForm>> windows;
    for (TTekForm* window : findChildren<TTekForm*>()) windows << window;
    for (const QPointer<TTekForm>& window : windows)
        if (window) window->EndCycle();
}

void TMainFrm::ToolButtonTekClick() {
    if (auto* window = TimerView<TTekForm>(ActiveFilledStatWindow(), settings_)) AddChild(window);
}

void TMainFrm::ToolButtonTIClick() {
    if (auto* window = TimerView<TTIForm>(ActiveFilledStatWindow(), settings_)) AddChild(window);
}

void TMainFrm::NStatTableClick() {
    const TStatChildFrm* source = ActiveFilledStatWindow();
    if (!source) return;
    auto* window = new TStatViewForm;
    window->LoadData(source->model().image());
    AddChild(window);
}

void TMainFrm::ToolButtonExcelClick() {
    if (TStatChildFrm* window = ActiveStatWindow()) window->ButtonMakeReportClick();
}

void TMainFrm::NScanDumpClick() {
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
