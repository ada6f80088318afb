// One acquisition job against a meter: a statistics read, a current-readings read or a device
// search, as its read order says. The job opens the order's line, owns its frame exchange and
// its image buffer, and reports everything through a ReadObserver. Run() does the job on the
// calling thread: the command line runs it on its own, the windows on a worker of theirs.
// Its caller owns its stop.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "acquisition/read_observer.h"
#include "acquisition/read_request.h"
#include "link/tmod07.h"
#include "stats/model.h"
#include "stats/stat_file_save.h"

namespace quorlex {

// Local wall-clock time; tests inject a fixed one.
using WallClock = std::function<std::tm()>;
std::tm LocalNow();

class TReadThread {
public:
    // A stop requested through stop ends the job at its next look (within about 20 ms).
    TReadThread(ReadRequest request, ReadObserver& observer, std::stop_token stop = {},
                WallClock now = LocalNow);
    ~TReadThread();
    TReadThread(const TReadThread&) = delete;
    TReadThread& operator=(const TReadThread&) = delete;

    const ReadRequest& Request() const { return request_; }

    // Does the job; call once.
    JobOutcome Run();

    // After the job: the model read and the statistics file written ("" when none).
    JobOutcome Outcome() const { return outcome_; }
    Model ReadModel() const { return model_; }
    bool IsAdapter() const { return adapter_; }
    const std::string& SavedFile() const { return savedFile_; }

private:
    enum class Phase { Timer, Flash };

    bool OpenLine();
    bool ModemConnect(int attempts);
    void HangUp();
    // Hangs a modem up and closes the line.
    void CloseLine();
    // Closes the line as it is.
    void DropLine();
    JobOutcome End(JobOutcome outcome);
    // The stop sequence; deliver hands over the image read so far. hangUp is false when the
    // modem has been hung up already (the dialogue does so on a stop).
    JobOutcome Stop(bool deliver, bool hangUp = true);
    enum class Recovery { Back, Stopped, Lost };
    // Opens a broken link again. Lost: it stays broken, and the job has ended with the message.
    Recovery RecoverLink(const std::string& message);
    // A read that ends the job on its stop and recovers a broken link; false when the job
    // has ended.
    bool Guarded(Phase phase, const std::function<void()>& read);
    bool Stopped() const { return stop_.stop_requested(); }

    JobOutcome ReadMeter();
    bool Identify();
    bool ReadTimerRegion();
    bool ReadAllFlash();
    bool ReadLastRecords();
    bool ReadRange();
    // A guarded read of flash memory at a flash-region offset.
    bool ReadFlash(std::size_t offset, std::uint8_t count, std::uint8_t* dest);
    bool ReadSlotBlocks(std::size_t offset);
    JobOutcome Finish();
    JobOutcome Search();

    void Deliver(const std::string& caption);
    void Status(const std::string& text);

    std::uint8_t* TimerRegion() { return buffer_.data(); }
    std::uint8_t* FlashRegion() { return buffer_.data() + kTimerSize; }

    const ReadRequest request_;
    ReadObserver& observer_;
    const std::stop_token stop_;
    const WallClock now_;

    std::unique_ptr<Link> line_;
    std::optional<Tmod07> frames_;
    // Link recoveries left to the job; on a modem link also the dial attempts of each.
    int recoveriesLeft_;

    std::vector<std::uint8_t> buffer_;  // timer region, then flash region
    Model model_ = Model::None;
    JobOutcome outcome_ = JobOutcome::Failed;
    bool adapter_ = false;
    std::string savedFile_;
    std::chrono::steady_clock::time_point started_;
};

// "%.8d-%.4d-%.2d-%.2d@%.2d-%.2d" of the serial number and the time, plus ".Brena"/".Orla".
std::string StatFileName(std::uint32_t serial, const std::tm& time, Model model);

// What an interrupted or failed read got, kept beside the full reads under the name of a full
// read with ".partial" before its extension (the serial number from the image's timer region).
SaveResult SavePartialImage(const std::filesystem::path& dataFolder, const StatImage& image,
                            const std::tm& time);

}  // namespace quorlex
