// One acquisition job against a meter: a statistics read, a current-readings read or a device
// search. The job owns its transport and its image buffer and reports everything through a
// ReadObserver. Run() does the job on the calling thread: the command line runs it on its own,
// the windows on a worker thread of theirs.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "conversions/conversions.h"
#include "acquisition/read_observer.h"
#include "link/link_timing.h"
#include "shell/app_settings.h"
#include "stats/model.h"

namespace quorlex {

class Tmod07;

// Which records a statistics read takes.
struct ReadSelection {
    bool ReadAll = false;
    bool ReadLast = false;
    bool ReadRange = false;  // kept for the record: the range is whatever is neither of the above
    bool ReadHours = false;
    bool ReadDays = false;
    bool ReadMonths = false;
    std::int32_t HourCount = 0;
    std::int32_t DayCount = 0;
    PackedStamp RangeFrom = 0;
    PackedStamp RangeTo = kInvalidKey;
};

// Local wall-clock time; tests inject a fixed one.
using Clock = std::function<std::tm()>;

// How a job ended.
enum class JobOutcome {
    Completed,  // read, delivered (or searched to the end)
    Stopped,    // by the stop request
    Failed,     // the link, the identification or a read gave up
};
std::tm LocalNow();

class TReadThread {
public:
    explicit TReadThread(ReadObserver& observer);
    ~TReadThread();
    TReadThread(const TReadThread&) = delete;
    TReadThread& operator=(const TReadThread&) = delete;

    // Link properties, with the rules of their setters.
    void SetConnectMode(std::uint8_t mode);  // above 2 counts as the direct line
    void SetComPort(std::uint8_t port);      // 0 is ignored
    void SetBaudRate(std::int32_t baud);     // 0 is ignored
    void SetIPAddress(const std::string& address);  // kept only with a "."
    std::uint8_t ConnectMode() const { return connectMode_; }
    std::uint8_t ComPort() const { return comPort_; }
    std::int32_t BaudRate() const { return baudRate_; }
    const std::string& IPAddress() const { return ipAddress_; }

    std::uint8_t NetAddress = 0;
    std::string ComDevice;  // device path of the COM port; empty: the default for ComPort
    std::uint16_t IPPort = 10001;
    std::string InitString;
    std::string PhoneNo;
    bool PulseDial = false;
    DelayTriple Delays{100, 400, 5};  // of the link in use

    // The job.
    bool SearchMode = false;
    bool CurrentMode = false;
    bool TekFormMode = false;  // a current-readings window's cycle: no boxes, no status text
    ReadSelection Selection;

    // Settings that the reading consults.
    bool OldBrena = false;   // assume Vesko-Brena when the identification names no model
    bool VerOutput = false;  // store the meter's version text in the image
    std::string DataDir;     // where statistics files are written
    Clock Now = LocalNow;

    // Modem dialogue: dial attempts (also the budget of link recoveries) and answer polls.
    std::uint8_t DialAttempts = 3;
    std::int32_t AnswerPolls = 60;
    ModemTimings ModemTiming;  // the waits of the dialogue; tests shorten them

    void Run();

    // After a job: the model read and the statistics file written ("" when none).
    JobOutcome Outcome() const { return outcome_; }
    Model ReadModel() const { return model_; }
    bool IsAdapter() const { return adapter_; }
    const std::string& SavedFile() const { return savedFile_; }

private:
    enum class Phase { Timer, Flash };

    void Execute();
    bool ModemConnect();
    void HangUp();
    void CloseLink();
    void EndWithoutReadings();
    void StopJob(bool deliver);
    // The common end of a stopped job and of current readings: commands back, link closed.
    void EndJob();
    bool RecoverLink(const std::string& message);
    // A read that stops the job on a stop request and recovers a broken link; false when the
    // job has ended.
    bool Guarded(Phase phase, const std::function<void()>& read);

    void ReadMeter();
    bool Identify();
    bool ReadTimerRegion();
    bool ReadAllFlash();
    bool ReadLastRecords();
    bool ReadRange();
    // A guarded read of flash memory at a flash-region offset.
    bool ReadFlash(std::size_t offset, std::uint8_t count, std::uint8_t* dest);
    bool ReadSlotBlocks(std::size_t offset);
    void Finish();
    void Search();

    void Deliver(const std::string& caption);
    void Status(const std::string& text);

    std::uint8_t* TimerRegion() { return buffer_.data(); }
    std::uint8_t* FlashRegion() { return buffer_.data() + kTimerSize; }

    ReadObserver& observer_;
    std::unique_ptr<Tmod07> link_;
    std::uint8_t connectMode_ = 0;
    std::uint8_t comPort_ = 1;
    std::int32_t baudRate_ = 9600;
    std::string ipAddress_;

    std::vector<std::uint8_t> buffer_;  // timer region, then flash region
    Model model_ = Model::None;
    JobOutcome outcome_ = JobOutcome::Failed;
    bool adapter_ = false;
    std::string savedFile_;
    std::chrono::steady_clock::time_point started_;
};

// "%.8d-%.4d-%.2d-%.2d@%.2d-%.2d" of the serial number and the time, plus ".Brena"/".Orla".
std::string StatFileName(std::uint32_t serial, const std::tm& time, Model model);

}  // namespace quorlex
