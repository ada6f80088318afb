#include "acquisition/read_thread.h"

#include <algorithm>

#include "link/link_errors.h"
#include "link/modem.h"
#include "link/stop_request.h"
#include "link/tmod07.h"

namespace quorlex {

namespace {

constexpr std::uint8_t kModemLink = 1;
constexpr std::uint8_t kTcpLink = 2;

}  // namespace

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

TReadThread::TReadThread(ReadObserver& observer)
    : observer_(observer), link_(std::make_unique<Tmod07>()) {}

TReadThread::~TReadThread() = default;

void TReadThread::SetConnectMode(std::uint8_t mode) { connectMode_ = mode > 2 ? 0 : mode; }
void TReadThread::SetComPort(std::uint8_t port) {
    if (port != 0) comPort_ = port;
}
void TReadThread::SetBaudRate(std::int32_t baud) {
    if (baud != 0) baudRate_ = baud;
}
void TReadThread::SetIPAddress(const std::string& address) {
    if (address.find('.') != std::string::npos) ipAddress_ = address;
}

void TReadThread::Run() { Execute(); }

void TReadThread::Status(const std::string& text) {
    if (!TekFormMode) observer_.SetStatusText(text);
}

void TReadThread::Execute() {
    buffer_.assign(kTimerSize + kFlashSize, 0);
    StopRequested = false;
    model_ = Model::None;
    outcome_ = JobOutcome::Failed;
    adapter_ = false;
    savedFile_.clear();

    observer_.DisableControls();

    link_->SetByteConst(Delays.byteConst);
    link_->SetPacketConst(Delays.packetConst);
    link_->SetPacketRetry(Delays.packetRetry);
    link_->SetUseSocket(connectMode_ == kTcpLink);
    link_->SetIPAddress(ipAddress_);
    link_->SetIPPort(IPPort);
    if (!ComDevice.empty()) link_->SetPortDevice(ComDevice);

    if (!link_->Open(comPort_, baudRate_)) {
        observer_.EnableControls();
        const std::string reason =
            connectMode_ == kTcpLink
                ? "Ошибка WINSOCK соединения.\r\nДополнительная информация: "
                : "Ошибка открытия порта COM" + std::to_string(comPort_) +
                      ".\r\nДополнительная информация: ";
        std::string message = reason + link_->ErrorText();
        if (!link_->ErrorDetail().empty()) message += "\r\n" + link_->ErrorDetail();
        if (TekFormMode) {
            observer_.AddLogLine(message);
        } else {
            observer_.ShowError(message);
        }
        EndWithoutReadings();
        return;
    }

    if (connectMode_ == kModemLink && !ModemConnect()) {
        CloseLink();
        observer_.EnableControls();
        EndWithoutReadings();
        return;
    }

    if (SearchMode) {
        Search();
    } else {
        ReadMeter();
    }
}

bool TReadThread::ModemConnect() {
    const ModemDial dial{PhoneNo, PulseDial, DialAttempts, AnswerPolls};
    return quorlex::ModemConnect(
        *link_, dial, [this](const std::string& line) { observer_.AddLogLine(line); }, ModemTiming);
}

void TReadThread::HangUp() {
    if (connectMode_ != kModemLink) return;
    quorlex::HangUp(
        *link_, [this](const std::string& line) { observer_.AddLogLine(line); }, ModemTiming);
}

void TReadThread::CloseLink() { link_->Close(); }

// A current-readings window waits for its job to end before it may close or read again.
void TReadThread::EndWithoutReadings() {
    if (CurrentMode) observer_.MarkTekFormDone();
}

void TReadThread::Deliver(const std::string& caption) {
    observer_.DeliverStatistics(buffer_.data(), model_, caption);
}

void TReadThread::StopJob(bool deliver) {
    outcome_ = JobOutcome::Stopped;
    if (!TekFormMode) observer_.AddLogLine("Текущая операция прервана по желанию пользователя");
    EndJob();
    if (!TekFormMode && deliver) Deliver("");
}

void TReadThread::EndJob() {
    StopRequested = false;
    Status("");
    observer_.EnableControls();
    HangUp();
    CloseLink();
}

bool TReadThread::RecoverLink(const std::string& message) {
    if (!TekFormMode) {
        const auto announce = [this] {
            --DialAttempts;
            observer_.AddLogLine("Восстановление связи (осталось попыток:" +
                                 std::to_string(DialAttempts) + ")");
        };
        if (connectMode_ == kModemLink) {
            HangUp();
            while (DialAttempts > 0) {
                announce();
                if (ModemConnect()) return true;
            }
            HangUp();
        } else {
            while (DialAttempts > 0) {
                announce();
                CloseLink();
                if (link_->Open(comPort_, baudRate_)) return true;
            }
        }
    }
    Status("");
    observer_.EnableControls();
    CloseLink();
    if (!TekFormMode) {
        observer_.ShowError(message);
        observer_.AddLogLine("Опрос остановлен");
    }
    if (CurrentMode) {
        observer_.MarkTekFormDone();
    } else {
        Deliver("");
    }
    return false;
}

bool TReadThread::Guarded(Phase phase, const std::function<void()>& read) {
    for (;;) {
        read();
        if (StopRequested) {
            StopJob(phase == Phase::Flash);
            if (phase == Phase::Timer && CurrentMode) observer_.MarkTekFormDone();
            return false;
        }
        if (link_->LastError() == kLinkOk) return true;
        if (!RecoverLink("Ошибка чтения из прибора.\r\nДополнительная информация: " +
                         link_->ErrorText()))
            return false;
    }
}

}  // namespace quorlex
