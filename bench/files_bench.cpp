// Many statistics files: quorlex-cli scan over 1000 files one after another, and 50 statistics
// windows open at once in the program, each against the memory of the images themselves (an
// image is 514 KiB: the flash and the timer region). Exits non-zero when a process or a window
// holds more than its image and the stated overhead.
//
//   files_bench QUORLEX_CLI

#include <QApplication>
#include <QSettings>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/fixture_builder.h"
#include "run_drained.h"
#include "scratch_folder.h"
#include "shell/ui/main_frm.h"
#include "spread.h"
#include "stats/ui/stat_child_frm.h"

namespace {

using namespace quorlex;
using namespace quorlex::bench;

constexpr int kFiles = 1000;
constexpr int kDistinctImages = 10;
constexpr int kWindows = 50;
constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kImageMiB = kStatFileSize / kMiB;
// What a process or a window may hold besides its image.
constexpr double kCliOverheadMiB = 1.0;
constexpr double kWindowOverheadMiB = 0.5;

// The files: ten meters of both models and of different ages, each under a hundred names.
std::vector<std::string> WriteFiles(const std::filesystem::path& folder) {
    std::vector<std::vector<char>> images;
    for (int i = 0; i < kDistinctImages; ++i) {
        fixtures::MeterConfig config = i % 2 ? fixtures::DefaultOrla() : fixtures::DefaultBrena();
        fixtures::SetRunningDays(config, 30 + 40 * i);
        config.seed = std::uint32_t(i);
        const StatImage image = fixtures::ImageAsRead(fixtures::BuildMeter(config));
        std::vector<char> bytes(image.flash.begin(), image.flash.end());
        bytes.insert(bytes.end(), image.timer.begin(), image.timer.end());
        images.push_back(std::move(bytes));
    }
    std::vector<std::string> files;
    for (int n = 0; n < kFiles; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "%04d%s", n, n % 2 ? ".Orla" : ".Brena");
        files.push_back(folder / name);
        const auto& bytes = images[std::size_t(n % kDistinctImages)];
        std::ofstream(files.back(), std::ios::binary)
            .write(bytes.data(), std::streamsize(bytes.size()));
    }
    return files;
}

// The peak resident memory of a finished process in MiB, nothing when it failed to run. It is
// started by peak_memory: a process started from this large one would count this one's memory
// as its own until its exec.
std::optional<double> PeakOf(const std::vector<std::string>& command, bool mustSucceed) {
    std::vector<std::string> measured = {PEAK_MEMORY};
    measured.insert(measured.end(), command.begin(), command.end());
    std::string kib;
    const auto run = RunDrained(measured, &kib);
    if (!run || (mustSucceed && run->exitCode != 0) || kib.empty()) return std::nullopt;
    return std::strtod(kib.c_str(), nullptr) / 1024.0;
}

bool ScanEveryFile(const std::string& cli, const std::vector<std::string>& files) {
    // The program without an image: a scan of a file that is not there.
    std::vector<double> bare;
    for (int i = 0; i < kRepeats; ++i)
        if (const auto peak = PeakOf({cli, "scan", "/nonexistent.Brena"}, false))
            bare.push_back(*peak);
    std::vector<double> peaks;
    int failed = 0;
    const auto started = std::chrono::steady_clock::now();
    for (const std::string& file : files) {
        const auto peak = PeakOf({cli, "scan", file}, true);
        if (peak)
            peaks.push_back(*peak);
        else
            ++failed;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::vector<double> overheads;
    const double bareMiB = SpreadOf(bare).median;
    for (const double peak : peaks) overheads.push_back(peak - bareMiB - kImageMiB);
    const bool met = Report("quorlex-cli scan, 1000 files: MiB besides the image", overheads,
                            {kCliOverheadMiB}, failed);
    Detail("%.1f s in all, %.2f ms a file; peak of a process %s MiB, without a file %s MiB",
           seconds, seconds * 1000 / kFiles, SpreadText(peaks, "%.2f").c_str(),
           SpreadText(bare, "%.2f").c_str());
    return met;
}

double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The program's main window with its windows of the start-up, then a window for each file as
// for a dropped one; what each window holds besides its image.
bool OpenWindows(const std::vector<std::string>& files, const std::filesystem::path& home) {
    setenv("QUORLEX_HOME", home.c_str(), 1);
    TMainFrm main;
    main.CreateWindows();
    main.show();
    QApplication::processEvents();
    // One window opened and closed first: what the toolkit sets up once is no window's.
    main.OpenCommandLineFile(QString::fromStdString(files[0]));
    QApplication::processEvents();
    for (TStatChildFrm* window : main.findChildren<TStatChildFrm*>()) delete window;
    QApplication::processEvents();

    std::vector<double> perWindow;
    double before = ResidentMiB();
    for (int n = 1; n <= kWindows; ++n) {
        main.OpenCommandLineFile(QString::fromStdString(files[std::size_t(n)]));
        QApplication::processEvents();
        const double now = ResidentMiB();
        perWindow.push_back(now - before - kImageMiB);
        before = now;
    }
    const int open = int(main.findChildren<TStatChildFrm*>().size());
    const bool met = Report("50 statistics windows: MiB a window besides its image", perWindow,
                            {kWindowOverheadMiB}, open == kWindows ? 0 : 1);
    Detail("%d windows open, the program holds %.1f MiB", open, ResidentMiB());
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Использование: files_bench QUORLEX_CLI\n");
        return 2;
    }
    const ScratchFolder scratch("quorlex-files-bench");
    const std::filesystem::path& folder = scratch.path();
    std::filesystem::create_directories(folder / "files");
    std::filesystem::create_directories(folder / "home");
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The main window keeps its place in the user's settings: here a folder of the bench's own.
    setenv("XDG_CONFIG_HOME", (folder / "home").c_str(), 1);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString((folder / "home").string()));
    QApplication application(argc, argv);

    const std::vector<std::string> files = WriteFiles(folder / "files");
    PrintHeading("Many statistics files (an image is " + std::to_string(kImageMiB).substr(0, 4) +
                 " MiB)");
    bool met = ScanEveryFile(argv[1], files);
    met = OpenWindows(files, folder / "home") && met;
    return met ? 0 : 1;
}
