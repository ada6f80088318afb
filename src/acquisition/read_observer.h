// What an acquisition job tells its owner while it runs. The job never touches a window:
// each call is synchronous (the job waits until it has run), so the receiver may read the
// buffers it is handed during the call and must copy what it keeps. The job reports what it
// does; the receiver decides what that means for its commands and windows.
#pragma once

#include <cstdint>
#include <string>

#include "stats/model.h"

namespace quorlex {

// How a job ended.
enum class JobOutcome {
    Completed,  // read, delivered (or searched to the end)
    Stopped,    // by its stop
    Failed,     // the link, the identification, a read or the file gave up
};

class ReadObserver {
public:
    virtual ~ReadObserver() = default;

    // The first call of every job.
    virtual void JobStarted() = 0;
    virtual void AddLogLine(const std::string& text) = 0;
    // A failure the user must see (a window shows it in a box captioned "Ошибка"); it is not
    // logged by the job besides.
    virtual void ShowError(const std::string& text) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetProgressMax(int max) = 0;
    virtual void SetProgressPosition(int position) = 0;
    // A read image: timer region (2048 bytes) then flash region (524288 bytes). An empty
    // caption asks for a numbered default caption (a partial read).
    virtual void DeliverStatistics(const std::uint8_t* buffer, Model model,
                                   const std::string& caption) = 0;
    // Current readings: the timer region (2048 bytes).
    virtual void DeliverCurrentReadings(const std::uint8_t* timer, Model model) = 0;
    // The last call of every job: the line is closed by now.
    virtual void JobEnded(JobOutcome outcome) = 0;
};

}  // namespace quorlex
