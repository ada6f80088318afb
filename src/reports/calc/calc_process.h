// One private LibreOffice instance for one report: started invisible (or headless), in a process
// group of its own, with its own user profile folder and its own pipe, so that it never meets
// an instance the user runs and can be ended as a whole.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "reports/calc_location.h"

namespace quorlex {

class CalcProcess {
public:
    // Throws SpreadsheetError when the profile folder or the process cannot be made.
    CalcProcess(const CalcLocation& location, bool headless);
    // Ends the instance unless it was released.
    ~CalcProcess();
    CalcProcess(const CalcProcess&) = delete;
    CalcProcess& operator=(const CalcProcess&) = delete;

    // The pipe the instance accepts UNO connections on.
    const std::string& pipeName() const { return pipeName_; }

    // Waits at most the time for the instance to end (or be ended); true when it has.
    bool WaitForExit(std::chrono::milliseconds limit);
    // Leaves the instance to the user; its profile folder goes when the instance ends.
    void Release();
    // Waits up to the grace time for the instance to end by itself, then kills its process
    // group, and removes the profile folder.
    void End(std::chrono::milliseconds grace);

private:
    void CloseExitFd();

    pid_t pid_ = -1;   // the shell that runs soffice and removes the profile after it
    int exitFd_ = -1;  // readable once that shell has ended
    bool reaped_ = false;
    bool owned_ = true;  // ended with this object, unless left to the user
    std::filesystem::path profile_;
    std::string pipeName_;
};

}  // namespace quorlex
