// The acquisition job on a terminal: time-stamped log lines and a progress bar on stderr,
// the delivered image or readings kept for the command to print.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/read_observer.h"
#include "stats/stat_image.h"

namespace quorlex::cli {

class TerminalObserver : public ReadObserver {
public:
    // progressBar: draw a bar (stderr is a terminal).
    TerminalObserver(std::ostream& log, bool progressBar);

    void JobStarted() override {}
    void AddLogLine(const std::string& text) override;
    void ShowError(const std::string& text) override;
    void SetStatusText(const std::string& text) override;
    void SetProgressMax(int max) override;
    void SetProgressPosition(int position) override;
    void DeliverStatistics(const std::uint8_t* buffer, Model model,
                           const std::string& caption) override;
    void DeliverCurrentReadings(const std::uint8_t* timer, Model model) override;
    void JobEnded(JobOutcome outcome) override;

    // What the job delivered.
    const std::optional<StatImage>& image() const { return image_; }
    bool partial() const { return partial_; }  // delivered without a caption: an interrupted read
    const std::vector<std::uint8_t>& currentTimer() const { return currentTimer_; }
    Model currentModel() const { return currentModel_; }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    void ClearBar();
    void DrawBar();

    std::ostream& log_;
    bool progressBar_;
    bool barShown_ = false;
    int progressMax_ = 0;
    int progressPosition_ = 0;
    std::string status_;

    std::optional<StatImage> image_;
    bool partial_ = false;
    std::vector<std::uint8_t> currentTimer_;
    Model currentModel_ = Model::None;
    std::vector<std::string> lines_;
};

// "[dd.MM.yyyy HH:mm:ss]  text": a line of the message log; each line of a text of several
// lines stamped so.
std::string LogLine(const std::string& text);

}  // namespace quorlex::cli
