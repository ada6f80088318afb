#include "terminal_observer.h"

#include <algorithm>
#include <ctime>
#include <ostream>

namespace quorlex::cli {

namespace {

constexpr int kBarWidth = 30;
constexpr int kProgressSteps = 8;

// Messages carry Windows line breaks; a terminal wants plain ones.
std::string PlainLines(std::string text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

}  // namespace

std::string LogLine(const std::string& text) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "[%d.%m.%Y %H:%M:%S]  ", &local);
    return stamp + PlainLines(text);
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
        const int step = progressMax_ / kProgressSteps;
        if (position / step > progressPosition_ / step && position % step == 0)
            log_ << LogLine(status_) << '\n';
    }
    progressPosition_ = position;
    DrawBar();
}

void TerminalObserver::JobEnded(JobOutcome) {
    ClearBar();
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
    const int filled = position * kBarWidth / progressMax_;
    log_ << "\r\033[K[" << std::string(filled, '#') << std::string(kBarWidth - filled, ' ') << "] "
         << position * 100 / progressMax_ << "% " << status_ << std::flush;
    barShown_ = true;
}

}  // namespace quorlex::cli
