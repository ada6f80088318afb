// The commands that talk to a meter: read, current, search. Each runs one acquisition job on
// this thread; Ctrl+C raises the stop request, as the stop command of the program does.
#include <csignal>
#include <filesystem>
#include <iostream>
#include <unistd.h>

#include "acquisition/job_setup.h"
#include "command.h"
#include "grid_output.h"
#include "link/stop_request.h"
#include "link_args.h"
#include "shell/program_folders.h"
#include "stats/current_readings.h"
#include "terminal_observer.h"

namespace quorlex::cli {

namespace {

void RequestStop(int) { StopRequested = true; }

// Ctrl+C stops the job gracefully; a second one ends the program at once.
void CatchInterrupt() {
    struct sigaction action {};
    action.sa_handler = RequestStop;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

struct Job {
    TerminalObserver observer;
    TReadThread thread;
    AppSettings settings;

    explicit Job(std::ostream& err) : observer(err, isatty(STDERR_FILENO)), thread(observer) {}
};

// Prepares a job from the words of the command; nullptr after a usage error.
std::unique_ptr<Job> PrepareJob(const std::vector<std::string>& args, bool withSelection,
                                std::ostream& err) {
    std::string error;
    const auto parsed = ParseMeterArgs(args, withSelection, error);
    if (!parsed) {
        err << error << '\n';
        return nullptr;
    }
    auto job = std::make_unique<Job>(err);
    const ProgramFolders folders = LocateProgramFolders();
    job->settings = ReadAppSettings(IniFile(folders.settingsFile));
    SetJobFromSettings(job->thread, job->settings, folders.data);
    ApplyLinkArgs(job->thread, job->settings, parsed->link);
    if (parsed->selection) job->thread.Selection = *parsed->selection;
    CatchInterrupt();
    return job;
}

// An interrupted read keeps what it got: saved beside the full reads as "<name>.partial.<ext>".
std::string SavePartial(const Job& job, std::ostream& err) {
    const StatImage& image = *job.observer.image();
    const std::uint32_t serial = ReadU32BE(image.timer.data() + (image.model == Model::Orla ? 124 : 338));
    std::filesystem::path name = StatFileName(serial, job.thread.Now(), image.model);
    name.replace_extension(".partial" + std::string(ModelExtension(image.model)));
    const std::string path = (std::filesystem::path(job.thread.DataDir) / name).string();
    if (!SaveStatFile(path, image)) {
        err << LogLine(CannotCreateMessage(path)) << '\n';
        return {};
    }
    return path;
}

}  // namespace

int RunRead(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    auto job = PrepareJob(args, true, err);
    if (!job) return kUsageError;
    std::error_code ec;
    std::filesystem::create_directories(job->thread.DataDir, ec);
    job->thread.Run();

    const TerminalObserver& observer = job->observer;
    if (job->thread.Outcome() == JobOutcome::Completed) {
        // A file that could not be written is in the log; the image is lost to this tool.
        if (job->thread.SavedFile().empty()) return kDeviceError;
        out << job->thread.SavedFile() << '\n';
        return kOk;
    }
    if (observer.image()) {
        const std::string path = SavePartial(*job, err);
        if (!path.empty()) out << path << '\n';
    }
    return kDeviceError;
}

int RunCurrent(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    auto job = PrepareJob(args, false, err);
    if (!job) return kUsageError;
    job->thread.CurrentMode = true;
    job->thread.Run();

    const TerminalObserver& observer = job->observer;
    if (job->thread.Outcome() != JobOutcome::Completed) return kDeviceError;
    const Model model = observer.currentModel();
    PrintGrid(DecodeCurrentReadings(observer.currentTimer().data(), model,
                                    SystemTypeNames(job->settings, model)),
              true, out);
    return kOk;
}

int RunSearch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    auto job = PrepareJob(args, false, err);
    if (!job) return kUsageError;
    if (job->thread.ConnectMode() == 1) {
        err << "Ошибка: Для модемных соединений данная функция не поддерживается\n";
        return kUsageError;
    }
    job->thread.SearchMode = true;
    job->thread.Run();

    for (const std::string& line : job->observer.lines())
        if (line.starts_with("Найден ")) out << line << '\n';
    return job->thread.Outcome() == JobOutcome::Completed ? kOk : kDeviceError;
}

}  // namespace quorlex::cli
