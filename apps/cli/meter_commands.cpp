// The commands that talk to a meter: read, current, search. Each runs one acquisition job on
// this thread; Ctrl+C (and SIGTERM, SIGHUP) stops it, as the stop command of the program does.
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "acquisition/read_thread.h"
#include "command.h"
#include "grid_output.h"
#include "link_args.h"
#include "shell/program_folders.h"
#include "shell/read_order.h"
#include "stats/current_readings.h"
#include "stats/stat_file_save.h"
#include "stats/timer_layout.h"
#include "stop_on_signals.h"
#include "terminal_observer.h"

namespace quorlex::cli {

namespace {

struct Job {
    AppSettings settings;
    ReadRequest request;
};

// The order of the command's words over the settings; nothing after a usage error.
std::optional<Job> PrepareJob(const std::vector<std::string>& args, JobKind kind,
                              std::ostream& err) {
    std::string error;
    const auto parsed = ParseMeterArgs(args, kind == JobKind::Statistics, error);
    if (!parsed) {
        err << error << '\n';
        return std::nullopt;
    }
    const ProgramFolders folders = LocateProgramFolders();
    Job job;
    SettingsNotes notes;
    job.settings = ReadAppSettings(IniFile(folders.settingsFile), &notes);
    job.request = ReadRequestFromSettings(job.settings, kind, folders.data);
    ApplyLinkArgs(job.request, job.settings, parsed->link);
    if (parsed->selection) job.request.selection = *parsed->selection;

    // Where the line came from, before a wait on it begins.
    std::error_code ec;
    err << LogLine(std::filesystem::exists(folders.settingsFile, ec)
                       ? "Файл настроек " + folders.settingsFile.string()
                       : "Файл настроек " + folders.settingsFile.string() +
                             " не найден, используются значения по умолчанию")
        << '\n';
    for (const std::string& note : notes) err << LogLine(note) << '\n';
    std::string line = "Линия: " + LinkDescription(job.request.link);
    if (kind != JobKind::Search) line += ", сетевой адрес " + std::to_string(job.request.address);
    err << LogLine(line) << '\n';
    return job;
}

struct JobResult {
    JobOutcome outcome;
    std::string savedFile;  // of a statistics read, "" when none was written
};

// Runs the order with the terminal as its observer, stopped by the signals.
JobResult RunJob(const ReadRequest& request, TerminalObserver& observer) {
    std::stop_source stop;
    const StopOnSignals signals(stop);
    TReadThread job(request, observer, stop.get_token());
    const JobOutcome outcome = job.Run();
    return {outcome, job.SavedFile()};
}

// An interrupted read keeps what it got: saved beside the full reads as "<name>.partial.<ext>".
std::string SavePartial(const ReadRequest& request, const StatImage& image, std::ostream& err) {
    const SaveResult saved = SavePartialImage(request.dataFolder, image, LocalNow());
    if (!saved) {
        err << LogLine(CannotCreateMessage(saved.path, saved.error)) << '\n';
        return {};
    }
    return saved.path;
}

}  // namespace

int RunRead(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto job = PrepareJob(args, JobKind::Statistics, err);
    if (!job) return kUsageError;
    std::error_code ec;
    std::filesystem::create_directories(job->request.dataFolder, ec);
    TerminalObserver observer(err, isatty(STDERR_FILENO));
    const JobResult result = RunJob(job->request, observer);
    if (result.outcome == JobOutcome::Completed) {
        // A file that could not be written is in the log; the image is lost to this tool.
        if (result.savedFile.empty()) return kDeviceError;
        out << result.savedFile << '\n';
        return kOk;
    }
    if (observer.image()) {
        const std::string path = SavePartial(job->request, *observer.image(), err);
        if (!path.empty()) out << path << '\n';
    }
    return kDeviceError;
}

int RunCurrent(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto job = PrepareJob(args, JobKind::CurrentReadings, err);
    if (!job) return kUsageError;
    TerminalObserver observer(err, isatty(STDERR_FILENO));
    if (RunJob(job->request, observer).outcome != JobOutcome::Completed) return kDeviceError;

    const Model model = observer.currentModel();
    PrintGrid(DecodeCurrentReadings(observer.currentTimer().data(), model,
                                    SystemTypeNames(job->settings, model)),
              true, out);
    return kOk;
}

int RunSearch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto job = PrepareJob(args, JobKind::Search, err);
    if (!job) return kUsageError;
    if (job->request.link.type == LinkType::Modem) {
        err << "Ошибка: Для модемных соединений данная функция не поддерживается\n";
        return kUsageError;
    }
    TerminalObserver observer(err, isatty(STDERR_FILENO));
    const JobOutcome outcome = RunJob(job->request, observer).outcome;
    int found = 0;
    for (const std::string& line : observer.lines()) {
        if (!line.starts_with("Найден ")) continue;
        out << line << '\n';
        ++found;
    }
    // A line where nothing answered is no success for a script that asked who is there.
    return outcome == JobOutcome::Completed && found > 0 ? kOk : kDeviceError;
}

}  // namespace quorlex::cli
