// The acquisition job's notifications delivered to the windows: each one runs in the window
// thread while the job waits for it, so windows are only ever touched by their own thread and
// may read the job's buffers during the call.
#pragma once

#include <QObject>

#include "acquisition/read_observer.h"

namespace quorlex {

class GuiReadObserver : public ReadObserver {
public:
    // windows: the receiver, used in the thread of `context` only.
    GuiReadObserver(ReadObserver& windows, QObject& context);

    void JobStarted() override;
    void AddLogLine(const std::string& text) override;
    void ShowError(const std::string& text) override;
    void SetStatusText(const std::string& text) override;
    void SetProgressMax(int max) override;
    void SetProgressPosition(int position) override;
    void DeliverStatistics(const std::uint8_t* buffer, Model model,
                           const std::string& caption) override;
    void DeliverCurrentReadings(const std::uint8_t* timer, Model model) override;
    void JobEnded(JobOutcome outcome) override;

private:
    template <class Call>
    void InWindowThread(Call&& call);

    ReadObserver& windows_;
    QObject& context_;
};

}  // namespace quorlex
