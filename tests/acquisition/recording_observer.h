// An observer that keeps everything a job reports, with hooks that let a test act at a
// given moment (raise the stop request, change the simulator's faults).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/read_observer.h"
#include "stats/stat_image.h"

namespace quorlex::test {

// One captured statistics delivery: the image built from the delivered buffer during the callback,
// with the caption passed alongside it.
struct Delivery {
    StatImage image;
    std::string caption;
};

// Every ReadObserver callback appends to or overwrites a public field, so a test reads the fields
// once the job has run. Each optional hook is called inside its callback, on whatever thread the
// job reports from, so a hook can stop a job at a chosen moment.
class RecordingObserver : public ReadObserver {
public:
    // started counts calls. busy turns false only in JobEnded, so started together with
    // endings.size() shows whether every job that began has ended.
    void JobStarted() override {
        ++started;
        busy = true;
    }
    void AddLogLine(const std::string& text) override {
        log.push_back(text);
        if (onLog) onLog(text);
    }
    // An error also goes into log, so Logged and LinesStartingWith see it in order among the
    // ordinary lines.
    void ShowError(const std::string& text) override {
        errors.push_back(text);
        log.push_back(text);
    }
    void SetStatusText(const std::string& text) override {
        status.push_back(text);
        if (onStatus) onStatus(text);
    }
    void SetProgressMax(int max) override {
        progressMax = max;
        if (onProgressMax) onProgressMax(max);
    }
    // The hook gets the last maximum given to SetProgressMax, or 0 if none was given.
    void SetProgressPosition(int position) override {
        progressPosition = position;
        if (onProgress) onProgress(progressMax, position);
    }
    void DeliverStatistics(const std::uint8_t* buffer, Model model,
                           const std::string& caption) override {
        // The buffer is turned into a StatImage during the call, so later deliveries do not
        // disturb earlier ones.
        deliveries.push_back({StatImage::FromAcquisition(buffer, model), caption});
    }
    void DeliverCurrentReadings(const std::uint8_t* timer, Model model) override {
        // Copies exactly kTimerSize bytes from timer. Each call overwrites the last one, so only
        // the latest readings are kept.
        currentTimer.assign(timer, timer + kTimerSize);
        currentModel = model;
    }
    void JobEnded(JobOutcome outcome) override {
        endings.push_back(outcome);
        busy = false;
    }

    // Matches whole lines only, scanning the log from the start.
    bool Logged(const std::string& line) const {
        for (const auto& l : log)
            if (l == line) return true;
        return false;
    }
    // rfind(prefix, 0) can match only at position 0, so this is a prefix test. Lines keep log
    // order, and an empty prefix returns every line.
    std::vector<std::string> LinesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& l : log)
            if (l.rfind(prefix, 0) == 0) found.push_back(l);
        return found;
    }

    std::vector<std::string> log, errors, status;
    std::vector<Delivery> deliveries;
    std::vector<std::uint8_t> currentTimer;
    Model currentModel = Model::None;
    int progressMax = 0, progressPosition = 0;
    int started = 0;
    std::vector<JobOutcome> endings;
    bool busy = false;

    // All hooks start empty, and each callback checks its hook before calling it.
    std::function<void(const std::string& line)> onLog;
    std::function<void(int max)> onProgressMax;
    std::function<void(const std::string& status)> onStatus;
    std::function<void(int max, int position)> onProgress;
};

}  // namespace quorlex::test
