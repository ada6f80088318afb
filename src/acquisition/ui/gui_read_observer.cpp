/*
 * Forwards each job notification to the windows' receiver in the thread of the context object and
 * blocks the job until it has run. Because the job waits, capturing the arguments by reference is
 * enough: they outlive the call. While the window thread waits in WorkerThread::StopAndWait, its
 * event loop keeps serving these blocked calls, so a stopping job can still report to the windows.
 */
#include "acquisition/ui/gui_read_observer.h"

#include <QThread>

namespace quorlex {

GuiReadObserver::GuiReadObserver(ReadObserver& windows, QObject& context)
    : windows_(windows), context_(context) {}

template <class Call>
void GuiReadObserver::InWindowThread(Call&& call) {
    // A blocking queued call made from the window thread itself would wait for ever.
    if (QThread::currentThread() == context_.thread())
        call();
    else
        QMetaObject::invokeMethod(&context_, std::forward<Call>(call),
                                  Qt::BlockingQueuedConnection);
}

void GuiReadObserver::JobStarted() {
    // When the job runs on the window thread itself, the call runs at once rather than being
    // queued.
    InWindowThread([&] { windows_.JobStarted(); });
}

void GuiReadObserver::AddLogLine(const std::string& text) {
    InWindowThread([&] { windows_.AddLogLine(text); });
}

void GuiReadObserver::ShowError(const std::string& text) {
    InWindowThread([&] { windows_.ShowError(text); });
}

void GuiReadObserver::SetStatusText(const std::string& text) {
    InWindowThread([&] { windows_.SetStatusText(text); });
}

void GuiReadObserver::SetProgressMax(int max) {
    InWindowThread([&] { windows_.SetProgressMax(max); });
}

void GuiReadObserver::SetProgressPosition(int position) {
    InWindowThread([&] { windows_.SetProgressPosition(position); });
}

void GuiReadObserver::DeliverStatistics(const std::uint8_t* buffer, Model model,
                                        const std::string& caption) {
    // buffer points into the job's image; the receiver reads it during the blocked call and must
    // copy whatever it keeps.
    InWindowThread([&] { windows_.DeliverStatistics(buffer, model, caption); });
}

void GuiReadObserver::DeliverCurrentReadings(const std::uint8_t* timer, Model model) {
    InWindowThread([&] { windows_.DeliverCurrentReadings(timer, model); });
}

void GuiReadObserver::JobEnded(JobOutcome outcome) {
    InWindowThread([&] { windows_.JobEnded(outcome); });
}

}  // namespace quorlex
