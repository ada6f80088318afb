// The main window: the frame of every other window, the commands of the menu and tool bar,
// the start-up and shut-down of the program, and the receiver of what an acquisition job
// delivers. Command handlers carry the names of the program's commands.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <optional>

#include "acquisition/read_observer.h"
#include "acquisition/read_request.h"
#include "reports/spreadsheet.h"
#include "shell/app_settings.h"
#include "shell/ini_file.h"
#include "shell/program_folders.h"
#include "stats/stat_window_model.h"
#include "stats/ui/read_choice.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QSpinBox;

namespace quorlex {

class ReadJob;
class TAboutForm;
class TComTestForm;
class TConnParForm;
class TFormHiddenOpt;
class TFormSysNames;
class TFormKarbo01;
class TFormSignal;
class THelpForm;
class TLogChildForm;
class TStatChildFrm;
class TTestFrm;
struct KarboDelivery;

class TMainFrm : public QMainWindow, public ReadObserver {
    Q_OBJECT

public:
    // The window's creation: reads the settings, prepares the process and the "Data" folder.
    explicit TMainFrm(QWidget* parent = nullptr);
    ~TMainFrm() override;

    // The dialogs and tool windows of the start-up, in their order.
    void CreateWindows();
    // A file named on the command line: opened like a dropped one; one that is not there (or a
    // folder) gets a line in the log.
    void OpenCommandLineFile(const QString& path);
    // Every file named on the command line (a file manager hands over all that were chosen),
    // each in a window of its own, in their order.
    void OpenCommandLineFiles(const QStringList& paths);

    // Menu and tool-bar commands.
    void NCreateClick();
    void ToolButtonOpenClick();
    void ToolButtonSaveClick();
    void TBBaseClick();
    void NExitClick();
    void TBReadClick();
    void TBOneDayClick();
    void TBOneMonthClick();
    void ToolButtonReadTekClick();
    void ToolButtonKarboClick();
    void ToolButtonStopClick();
    void ToolButtonTekClick();
    void ToolButtonTIClick();
    void ToolButtonExcelClick();
    void NStatTableClick();
    void NScanDumpClick();
    void NConnectionClick();
    void N5Click();
    void N24Click();
    void NGSMClick();
    void NTestComClick();
    void NViewComClick();
    void NSearchClick();
    void N18Click();
    void N8Click();
    void NHelpClick();
    void NAboutClick();
    void NetAddrSpinChange(int value);

    // "Создать отчет" of a statistics window: the report of its data type, period and system.
    void MakeReport(TStatChildFrm& window);
    // The spreadsheet engine reports start; tests put their own in place.
    void SetSpreadsheetStarter(SpreadsheetStarter starter) {
        spreadsheetStarter_ = std::move(starter);
    }

    // What the acquisition job reports, in the window thread.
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

    // What the program's parts and its tests look at.
    const AppSettings& settings() const { return settings_; }
    const QString& versionText() const { return versionText_; }
    // Object names of the windows the start-up made, in the order made.
    const QStringList& startupWindows() const { return startupWindows_; }
    TLogChildForm* logForm() const { return log_; }
    TConnParForm* connParForm() const { return connPar_; }
    TFormHiddenOpt* hiddenOptForm() const { return hiddenOpt_; }
    TFormSysNames* sysNamesForm() const { return sysNames_; }
    TFormKarbo01* karboForm() const { return karbo_; }
    TFormSignal* signalForm() const { return signal_; }
    THelpForm* helpForm() const { return help_; }
    TTestFrm* testFrm() const { return testFrm_; }
    TComTestForm* comTestForm() const { return comTest_; }
    QMdiArea* mdiArea() const { return mdi_; }
    QSpinBox* netAddrSpin() const { return netAddrSpin_; }
    QProgressBar* progressBar() const { return progress_; }
    QString statusPanelText(int panel) const;
    ReadJob* lastJob() const { return lastJob_.get(); }
    // The active child window when it is a statistics window.
    TStatChildFrm* ActiveStatWindow() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenus();
    // A menu of the menu bar; latinLetter opens it with Alt on a Latin keyboard layout.
    QMenu* AddMenu(const char* caption, char latinLetter);
    void BuildToolBar();
    void BuildStatusBar();
    QAction* Command(const char* name) const;
    void SetCommandsEnabled(const char* const* names, bool enabled);

    void ShowConnection();
    void ApplyTopMost();
    void RestoreRectangle();
    void SaveRectangle() const;
    void FillWindowMenu();
    void FindSpreadsheet();
    // Where the adapter window's files and log lines go.
    KarboDelivery AdapterDelivery();

    // Child windows.
    // The message log's height in its place along the bottom of the frame.
    static constexpr int kLogHeight = 170;
    QMdiSubWindow* AddChild(QWidget* child);
    // The log window's rectangle; an empty one when it is minimized or hidden.
    QRect LogRectangle() const;
    // The windows a cascade places: all but the log and the minimized ones, oldest first.
    QList<QMdiSubWindow*> CascadeWindows() const;
    // How far apart the windows of a cascade stand: the height of a title bar.
    int CascadeStep() const;
    // What a read that did not end got goes to "Data" as well, with a line in the log: its
    // window may be closed, and the program with it, without a question.
    void KeepPartialRead(const StatImage& image);
    // caption "Статистика - " + the absolute path of a file shows the file's name, its folder
    // in the title bar's tip.
    TStatChildFrm* NewStatWindow(const QString& caption);
    void CaptionStatWindow(TStatChildFrm* window, const QString& caption);
    // The hidden options as the statistics windows take them.
    StatWindowSettings StatSettings() const;
    // Hidden options changed: every open statistics window uses them from its next fill.
    void ApplyStatSettings();
    // The active statistics window, when it holds data.
    TStatChildFrm* ActiveFilledStatWindow() const;
    void SetViewCommands(bool enabled);
    void SubWindowActivated(QMdiSubWindow* window);

    // Files.
    // The image of a statistics file; nothing, after a box that says why, when it cannot be
    // read.
    std::optional<StatImage> LoadStatistics(const QString& path);
    void OpenDroppedFile(const QString& path);

    // Jobs.
    // An order of the kind on the settings' line, at the address box's address.
    ReadRequest JobRequest(JobKind kind) const;
    // Refused while a job runs: a second one would find the line taken.
    void StartJob(ReadRequest request);
    void StartLastRecordsJob(std::int32_t hourCount, std::int32_t dayCount);
    void SetBusy(bool busy);
    // Stops the cycles of the current-readings windows and waits for their reads.
    void EndReadingCycles();

    ProgramFolders folders_;
    IniFile ini_;
    AppSettings settings_;
    SettingsNotes settingsNotes_;  // for the message log, once it is there
    QString versionText_;
    int windowCounter_ = 0;
    ReadChoice readChoice_;
    bool closing_ = false;
    bool placed_ = false;
    QStringList startupWindows_;

    QMdiArea* mdi_;
    QProgressBar* progress_;
    QLabel* statusPanels_[3] = {};
    QSpinBox* netAddrSpin_ = nullptr;
    QMenu* windowMenu_ = nullptr;

    TAboutForm* about_ = nullptr;
    TFormHiddenOpt* hiddenOpt_ = nullptr;
    TFormSysNames* sysNames_ = nullptr;
    TLogChildForm* log_ = nullptr;
    QMdiSubWindow* logWindow_ = nullptr;
    TConnParForm* connPar_ = nullptr;
    TTestFrm* testFrm_ = nullptr;
    TFormKarbo01* karbo_ = nullptr;
    TComTestForm* comTest_ = nullptr;
    TFormSignal* signal_ = nullptr;
    THelpForm* help_ = nullptr;  // made the first time the help is asked for

    std::unique_ptr<ReadJob> lastJob_;

    // "Spreadsheet available": what of the engine is missing, nothing when all is there.
    std::optional<std::string> spreadsheetMissing_;
    SpreadsheetStarter spreadsheetStarter_;
};

}  // namespace quorlex
