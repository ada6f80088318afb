// The cyclic reading of a current-readings window: one read of the meter's timer memory at a
// time, the next one a period after the previous one has ended, each a job of the window's own.
#include <QAction>
#include <QCloseEvent>
#include <QProgressBar>
#include <QToolBar>

#include "acquisition/ui/read_job.h"
#include "stats/ui/tek_form.h"

namespace quorlex {

TTekForm::~TTekForm() { EndCycle(); }

void TTekForm::ReadsMeter(TekCycleSupport support, int address) {
    support_ = std::move(support);
    networkAddress_ = address;
    toolBar_->show();
}

void TTekForm::ToolButtonCycleClick(bool down) {
    if (!down)
        timer1_.stop();
    else if (!reading_)
        timer1_.start();
    // Pressed during a read, the cycle goes on from that read's end.
}

void TTekForm::ToolButtonAbortClick() {
    cycleButton_->setChecked(false);
    if (job_) job_->Stop();
}

void TTekForm::Timer1Timer() {
    if (reading_) return;
    ReadRequest request = support_.order();
    request.kind = JobKind::CurrentReadings;
    request.address = std::uint8_t(networkAddress_);
    // A broken link is not mended: the next turn comes soon enough.
    request.recoverLink = false;
    // The previous job is over: its end armed the timer.
    ReadObserver& observer = *this;
    job_ = std::make_unique<ReadJob>(std::move(request), observer);
    connect(job_.get(), &ReadJob::finished, this, &TTekForm::CycleReadFinished);
    reading_ = true;
    if (job_->Start()) return;
    job_.reset();
    reading_ = false;
    Log("Ошибка: Невозможно создать поток чтения статистики");
    cycleButton_->setChecked(false);
}

void TTekForm::CycleReadFinished() {
    reading_ = false;
    if (lastOutcome_ == JobOutcome::Stopped)
        cycleButton_->setChecked(false);
    else if (cycleButton_->isChecked())
        timer1_.start();
}

void TTekForm::EndCycle() {
    cycleButton_->setChecked(false);
    if (job_) job_->StopAndWait();
}

void TTekForm::closeEvent(QCloseEvent* event) {
    if (reading_)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

void TTekForm::DisableControls() {
    progress_->setValue(0);
    progressItem_->setVisible(true);
    cycleButton_->setEnabled(false);
}

void TTekForm::EnableControls() {
    progressItem_->setVisible(false);
    progress_->setValue(0);
    cycleButton_->setEnabled(true);
}

void TTekForm::Log(const std::string& text) const {
    if (support_.log) support_.log(text);
}

void TTekForm::JobStarted() { DisableControls(); }

void TTekForm::AddLogLine(const std::string& text) { Log(text); }

// The cycle goes on by itself: its failures are kept in the log and hold nobody up in a box.
void TTekForm::ShowError(const std::string& text) { Log(text); }

// The status bar is the main window's own.
void TTekForm::SetStatusText(const std::string&) {}

void TTekForm::SetProgressMax(int max) { progress_->setMaximum(max); }

void TTekForm::SetProgressPosition(int position) { progress_->setValue(position); }

// A current-readings order hands over no statistics.
void TTekForm::DeliverStatistics(const std::uint8_t*, Model, const std::string&) {}

void TTekForm::DeliverCurrentReadings(const std::uint8_t* timer, Model model) {
    LoadData(timer, model, support_.typeNames(model));
}

void TTekForm::JobEnded(JobOutcome outcome) {
    lastOutcome_ = outcome;
    EnableControls();
}

}  // namespace quorlex
