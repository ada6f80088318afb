// What an acquisition job tells the program while it runs. The job never touches a window:
// each call is synchronous (the job waits until it has run), so the receiver may read the
// buffers it is handed during the call and must copy what it keeps.
#pragma once

#include <cstdint>
#include <string>

#include "stats/model.h"

namespace quorlex {

class ReadObserver {
public:
    virtual ~ReadObserver() = default;

    virtual void AddLogLine(const std::string& text) = 0;
    // A failure for the user: logged, and shown in a box captioned "Ошибка".
    virtual void ShowError(const std::string& text) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetProgressMax(int max) = 0;
    virtual void SetProgressPosition(int position) = 0;
    // Busy: the commands that start another job are disabled, stop is enabled.
    virtual void DisableControls() = 0;
    virtual void EnableControls() = 0;
    // A read image: timer region (2048 bytes) then flash region (524288 bytes). An empty
    // caption asks for a numbered default caption (a partial read).
    virtual void DeliverStatistics(const std::uint8_t* buffer, Model model,
                                   const std::string& caption) = 0;
    // Current readings: the timer region (2048 bytes).
    virtual void DeliverCurrentReadings(const std::uint8_t* timer, Model model) = 0;
    // A current-readings job ended without readings.
    virtual void MarkTekFormDone() = 0;
};

}  // namespace quorlex
