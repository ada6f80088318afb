// Speed of quorlex-cli as a whole process: `scan` and `records` (one area, one system) on full
// statistics files of meters in service, each against `cat` of the same file, both writing
// into a pipe that this program drains. Goal: at most twice the time of `cat`.
//
//   cli_bench QUORLEX_CLI QUORLEX_FIXTURE

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "run_drained.h"
#include "scratch_folder.h"
#include "spread.h"

namespace {

using namespace quorlex::bench;

constexpr int kArchiveDays = 400;
constexpr int kRuns = 7;
constexpr int kProcessesPerRun = 20;  // a process takes about a millisecond
constexpr Goal kGoal{2.0};

// The wall time in seconds of a run of the command that succeeded.
std::optional<double> SecondsOf(const std::vector<std::string>& command) {
    const auto run = RunDrained(command);
    if (!run || run->exitCode != 0) return std::nullopt;
    return run->seconds;
}

struct Case {
    std::string name;
    std::vector<std::string> command;  // the file is its third word
};

// Runs of the command and of `cat` taking turns; each figure is the ratio of the times of
// one run's processes.
bool Measure(const Case& c) {
    const std::vector<std::string> cat = {"/bin/cat", c.command[2]};
    std::vector<double> ratios, commandMs, catMs;
    int failed = 0;
    for (int run = 0; run < kRuns; ++run) {
        double commandSeconds = 0, catSeconds = 0;
        bool ok = true;
        for (int p = 0; p < kProcessesPerRun && ok; ++p) {
            const auto a = SecondsOf(c.command), b = SecondsOf(cat);
            ok = a && b;
            commandSeconds += a.value_or(0);
            catSeconds += b.value_or(0);
        }
        if (!ok) {
            ++failed;
            continue;
        }
        ratios.push_back(commandSeconds / catSeconds);
        commandMs.push_back(commandSeconds * 1000 / kProcessesPerRun);
        catMs.push_back(catSeconds * 1000 / kProcessesPerRun);
    }
    const bool met = Report(c.name + " (x cat)", ratios, kGoal, failed);
    Detail("ms a process: quorlex-cli %s, cat %s", SpreadText(commandMs, "%.2f").c_str(),
           SpreadText(catMs, "%.2f").c_str());
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Использование: cli_bench QUORLEX_CLI QUORLEX_FIXTURE\n");
        return 2;
    }
    const std::string cli = argv[1], fixture = argv[2];
    const ScratchFolder folder("quorlex-cli-bench");
    std::vector<Case> cases;
    for (const std::string model : {"brena", "orla"}) {
        const std::string file = folder.path() / (model == "orla" ? "meter.Orla" : "meter.Brena");
        if (!SecondsOf({fixture, "--model", model, "--days", std::to_string(kArchiveDays), "--out",
                         file})) {
            std::fprintf(stderr, "Невозможно создать файл %s\n", file.c_str());
            return 1;
        }
        const std::string name = model == "orla" ? "Vesko-Orla" : "Vesko-Brena";
        cases.push_back({name + ": scan", {cli, "scan", file}});
        cases.push_back({name + ": records, hourly, system 1",
                         {cli, "records", file, "--area", "hourly", "--system", "1"}});
    }

    PrintHeading("quorlex-cli on files of " + std::to_string(kArchiveDays) + " days, " +
                 std::to_string(kRuns) + " runs of " + std::to_string(kProcessesPerRun) +
                 " processes a case");
    bool met = true;
    for (const Case& c : cases) met = Measure(c) && met;
    return met ? 0 : 1;
}
