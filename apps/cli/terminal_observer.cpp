/*
 * Writes the job's log, status and progress to one stream and keeps what the job delivers. The bar
 * line is redrawn in place with a carriage return and an erase-line sequence, so each log write
 * first clears it and then draws it again. Without a bar, progress is logged as stamped status
 * lines instead.
 */
#include "terminal_observer.h"

#include <algorithm>
#include <ctime>
#include <ostream>

namespace quorlex::cli {

namespace {

constexpr int kBarWidth = 30;
constexpr int kProgressSteps = 8;

}  // namespace

std::string LogLine(const std::string& text) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "[%d.%m.%Y %H:%M:%S]  ", &local);
    // A message of several lines ("...\r\nДополнительная информация: ...") gets the stamp on
    // each of them, and the plain line ends of a terminal.
    std::string lines;
    std::size_t start = 0;
    // The <= lets the text after the last line break be taken, and empty lines are dropped; a text
    // with no non-empty line yields the stamp alone.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines += (lines.empty() ? "" : "\n") + std::string(stamp) + line;
        start = end + 1;
    }
    return lines.empty() ? stamp : lines;
}

TerminalObserver::TerminalObserver(std::ostream& log, bool progressBar)
    : log_(log), progressBar_(progressBar) {}

void TerminalObserver::AddLogLine(const std::string& text) {
    ClearBar();
    lines_.push_back(text);
    log_ << LogLine(text) << '\n';
    DrawBar();
}

void TerminalObserver::ShowError(const std::string& text) { AddLogLine(text); }

void TerminalObserver::SetStatusText(const std::string& text) {
    status_ = text;
    DrawBar();
}

void TerminalObserver::SetProgressMax(int max) {
    progressMax_ = max;
    DrawBar();
}

void TerminalObserver::SetProgressPosition(int position) {
    // Without a bar (a log file, a pipe) the progress is told in lines, an eighth of the way
    // at a time, so that a long search or read is not silent.
    if (!progressBar_ && progressMax_ >= kProgressSteps && !status_.empty()) {
        // With max 100 the step is 12: a move from 20 to 24 crosses into step 2 and 24 is a
        // multiple, so the status is logged; 25 next is still step 2 and is not. A position that
        // skips the multiple logs nothing.
        const int step = progressMax_ / kProgressSteps;
        if (position / step > progressPosition_ / step && position % step == 0)
            log_ << LogLine(status_) << '\n';
    }
    progressPosition_ = position;
    DrawBar();
}

void TerminalObserver::JobEnded(JobOutcome) {
    ClearBar();
    // A zero max makes DrawBar draw nothing until a new maximum is set.
    progressMax_ = progressPosition_ = 0;
}

void TerminalObserver::DeliverStatistics(const std::uint8_t* buffer, Model model,
                                         const std::string& caption) {
    image_ = StatImage::FromAcquisition(buffer, model);
    partial_ = caption.empty();
}

void TerminalObserver::DeliverCurrentReadings(const std::uint8_t* timer, Model model) {
    currentTimer_.assign(timer, timer + kTimerSize);
    currentModel_ = model;
}

void TerminalObserver::ClearBar() {
    if (!barShown_) return;
    log_ << "\r\033[K" << std::flush;
    barShown_ = false;
}

void TerminalObserver::DrawBar() {
    if (!progressBar_ || progressMax_ <= 0) return;
    const int position = std::clamp(progressPosition_, 0, progressMax_);
    // With max 200 and position 50, filled is 50*30/200 = 7 of 30 cells and the percent is 25.
    const int filled = position * kBarWidth / progressMax_;
    log_ << "\r\033[K[" << std::string(filled, '#') << std::string(kBarWidth - filled, ' ') << "] "
         << position * 100 / progressMax_ << "% " << status_ << std::flush;
    barShown_ = true;
}

}  // namespace quorlex::cli
