// "Текущие показания": the meter's clock and, per system, its running totals, temperatures,
// pressures, flow rates and time counters, decoded from a copy of a timer region. Where the
// copy comes from (a statistics window, a read of the meter) is the caller's business: the
// window shows whatever timer region it is given. A double click writes the copy to the
// service dump "Quorlex.xxx" in the program's folder.
//
// A window opened after a read of the meter can read it again and again on its own cycle:
// its own order, its own job and its own stop, reported on its own tool bar and in the message
// log, never in a box or in the main window. A cycle read that ends in any way leaves the
// window closable; a failed one is tried again at the next turn, a stopped one stops the
// cycle, and the cycle button shows which.
#pragma once

#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/read_observer.h"
#include "acquisition/read_request.h"
#include "stats/model.h"

class QAction;
class QProgressBar;
class QToolBar;

namespace quorlex {

class ReadJob;
class TextGridView;

// What a current-readings window that reads its meter takes from the program that opens it.
struct TekCycleSupport {
    // A current-readings order on the program's line as it is set at the moment; the window
    // puts in its own address.
    std::function<ReadRequest()> order;
    // A line for the message log.
    std::function<void(const std::string&)> log;
    // The display names of the model's system types.
    std::function<std::vector<std::string>(Model)> typeNames;
};

class TTekForm : public QWidget, private ReadObserver {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kCyclePeriod{12000};

    explicit TTekForm(QWidget* parent = nullptr);
    // A cycle read under way is stopped and waited for.
    ~TTekForm() override;

    // timer: 2048 bytes, copied; typeNames: the display names of the model's system types.
    void LoadData(const std::uint8_t* timer, Model model,
                  const std::vector<std::string>& typeNames);
    // The window reads the meter at the address on its cycle: its tool bar is shown.
    void ReadsMeter(TekCycleSupport support, int address);
    int networkAddress() const { return networkAddress_; }
    // The time from one cycle read's end to the next one's start.
    void SetCyclePeriod(std::chrono::milliseconds period) { timer1_.setInterval(period); }
    QString Cell(int row, int column) const;
    QSize sizeHint() const override;

    // The grid's double click: writes the timer region shown to the dump file, replacing an
    // earlier one; a dump that cannot be written is reported in an error box.
    void TTStringGridDblClick();
    static std::filesystem::path DumpFile();

    // Cyclic reading: the cycle button down arms the timer, up disarms it; the abort button
    // stops a read under way and the cycle with it.
    void ToolButtonCycleClick(bool down);
    void ToolButtonAbortClick();
    void Timer1Timer();
    // A cycle read is under way: the window refuses to close.
    bool Reading() const { return reading_; }
    // Stops the cycle and waits for a read under way to end: the program is closing.
    void EndCycle();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildToolBar();
    // The tool bar during a cycle read, and after it.
    void DisableControls();
    void EnableControls();
    void CycleReadFinished();
    void Log(const std::string& text) const;

    // What the cycle's job reports, in the window thread.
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

    std::vector<std::uint8_t> timerCopy_;
    Model model_ = Model::Brena;
    int networkAddress_ = 0;
    TextGridView* grid_;

    TekCycleSupport support_;
    QToolBar* toolBar_ = nullptr;
    QAction* cycleButton_ = nullptr;
    QAction* progressItem_ = nullptr;  // shows and hides the progress bar in the tool bar
    QProgressBar* progress_ = nullptr;
    QTimer timer1_;
    std::unique_ptr<ReadJob> job_;
    bool reading_ = false;
    JobOutcome lastOutcome_ = JobOutcome::Completed;
};

}  // namespace quorlex
