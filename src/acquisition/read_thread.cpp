/*
 * Runs one acquisition job. Run() opens the order's line, dials when the line is a modem, and then
 * hands over to the search or the meter read. Each read goes through Guarded, which turns a stop
 * into the stop sequence and a link error into RecoverLink. All recoveries of the job draw on one
 * shared counter. The frame exchange is built on the line and is always dropped before it. The
 * stop and failure paths here drop the line first and only then call End, so JobEnded comes after
 * the line is closed.
 */
#include "acquisition/read_thread.h"

#include "link/link_errors.h"
#include "link/modem.h"

namespace quorlex {

// localtime_r fills a local struct, so jobs running at the same time do not share the C library's
// static result.
std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// When recoverLink is false the counter starts at zero, so RecoverLink's loops never run and the
// first broken read is Lost. With 3 dial attempts, the whole job gets 3 recoveries.
TReadThread::TReadThread(ReadRequest request, ReadObserver& observer, std::stop_token stop,
                         WallClock now)
    : request_(std::move(request)),
      observer_(observer),
      stop_(std::move(stop)),
      now_(std::move(now)),
      recoveriesLeft_(request_.recoverLink ? request_.link.dial.dialAttempts : 0) {}

TReadThread::~TReadThread() = default;

void TReadThread::Status(const std::string& text) { observer_.SetStatusText(text); }

JobOutcome TReadThread::Run() {
    // The image starts all zero, so a partial delivery shows zeros wherever nothing was read.
    buffer_.assign(kTimerSize + kFlashSize, 0);
    observer_.JobStarted();
    // A stop while the line is being connected is a stop, not a line that failed.
    if (!OpenLine()) return Stopped() ? Stop(false) : End(JobOutcome::Failed);
    // The dialogue has hung up after each failed attempt already.
    if (request_.link.type == LinkType::Modem && !ModemConnect(request_.link.dial.dialAttempts)) {
        DropLine();
        return End(JobOutcome::Failed);
    }
    return request_.kind == JobKind::Search ? Search() : ReadMeter();
}

bool TReadThread::OpenLine() {
    // The old exchange is cleared first, so a failed open leaves no frame exchange bound to a dead
    // line.
    frames_.reset();
    LinkOpening opening = OpenLink(request_.link, stop_);
    if (!opening.link) {
        // A stop during opening shows no box; Run() then reports it as a stop.
        if (!Stopped()) observer_.ShowError(OpenFailureMessage(request_.link, opening));
        return false;
    }
    line_ = std::move(opening.link);
    frames_.emplace(*line_, request_.link.delays, stop_);
    return true;
}

bool TReadThread::ModemConnect(int attempts) {
    ModemDial dial = request_.link.dial;
    // RecoverLink passes the recoveries left after spending the current one: with 3 left, the
    // first recovery dials with 2 attempts.
    dial.dialAttempts = std::uint8_t(attempts);
    return quorlex::ModemConnect(
        *frames_, dial, [this](const std::string& line) { observer_.AddLogLine(line); },
        request_.link.modemTimings);
}

void TReadThread::HangUp() {
    // There is nothing to hang up on a line that is not a modem, or when no frame exchange exists.
    if (request_.link.type != LinkType::Modem || !frames_) return;
    quorlex::HangUp(
        *frames_, [this](const std::string& line) { observer_.AddLogLine(line); },
        request_.link.modemTimings);
}

void TReadThread::CloseLine() {
    HangUp();
    DropLine();
}

void TReadThread::DropLine() {
    frames_.reset();
    line_.reset();
}

JobOutcome TReadThread::End(JobOutcome outcome) {
    outcome_ = outcome;
    observer_.JobEnded(outcome);
    return outcome;
}

void TReadThread::Deliver(const std::string& caption) {
    observer_.DeliverStatistics(buffer_.data(), model_, caption);
}

JobOutcome TReadThread::Stop(bool deliver, bool hangUp) {
    observer_.AddLogLine("Текущая операция прервана по желанию пользователя");
    Status("");
    // The modem is hung up while the frame exchange still exists, and the image is delivered only
    // after the line is closed.
    if (hangUp) HangUp();
    DropLine();
    if (deliver) Deliver("");
    return End(JobOutcome::Stopped);
}

TReadThread::Recovery TReadThread::RecoverLink(const std::string& message) {
    const auto announce = [this] {
        // The counter drops before the attempt is made, so a failed attempt is counted as well.
        --recoveriesLeft_;
        observer_.AddLogLine("Восстановление связи (осталось попыток:" +
                             std::to_string(recoveriesLeft_) + ")");
    };
    if (request_.link.type == LinkType::Modem) {
        HangUp();
        while (recoveriesLeft_ > 0 && !Stopped()) {
            announce();
            if (ModemConnect(recoveriesLeft_)) return Recovery::Back;
        }
    } else {
        while (recoveriesLeft_ > 0 && !Stopped()) {
            announce();
            // The old line is closed before the same port is opened again. The frame exchange
            // keeps its state and is pointed at the new line.
            line_->Close();
            LinkOpening opening = OpenLink(request_.link, stop_);
            if (opening.link) {
                line_ = std::move(opening.link);
                frames_->SetLink(*line_);
                return Recovery::Back;
            }
        }
    }
    // A stop during the recovery ends the job as a stop, not as a read that failed, and spends
    // no further recoveries; a modem dialogue has hung up on it.
    if (Stopped()) return Recovery::Stopped;
    // A lost link closes everything before the error box appears. A statistics job still hands
    // over what it read, with the default caption.
    HangUp();
    Status("");
    DropLine();
    observer_.ShowError(message);
    observer_.AddLogLine("Опрос остановлен");
    if (request_.kind == JobKind::Statistics) Deliver("");
    End(JobOutcome::Failed);
    return Recovery::Lost;
}

bool TReadThread::Guarded(Phase phase, const std::function<void()>& read) {
    for (;;) {
        // After a Back recovery the same read is repeated from its start.
        read();
        if (Stopped()) {
            // A stop during the flash phase delivers the partial image; a stop during the timer
            // phase delivers nothing.
            Stop(phase == Phase::Flash);
            return false;
        }
        if (frames_->LastError() == kLinkOk) return true;
        switch (RecoverLink("Ошибка чтения из прибора.\r\nДополнительная информация: " +
                            frames_->ErrorText())) {
            case Recovery::Back:
                break;
            case Recovery::Stopped:
                Stop(phase == Phase::Flash, false);
                return false;
            case Recovery::Lost:
                // RecoverLink has already shown the message and ended the job.
                return false;
        }
    }
}

}  // namespace quorlex
