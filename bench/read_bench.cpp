// Speed of a whole statistics read: ReadAll of a Vesko-Brena in service (400 days of archives:
// every record slot written) against the simulator on a pseudo-terminal paced at 115200 and at
// 9600 baud, with a meter that answers at once and one that thinks 5 ms, each against the time
// its bytes and the meter's latencies need.
//
// A read at 9600 baud takes about twelve minutes and leaves the CPU idle: the ten runs at that
// speed go at the same time, each with a simulator and a line of its own. Sharing the machine
// can only slow a run down, never make it look faster.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/read_thread.h"
#include "fixtures/fixture_builder.h"
#include "scratch_folder.h"
#include "simulator/simulator.h"
#include "spread.h"

namespace {

using namespace quorlex;
using namespace quorlex::bench;

constexpr int kArchiveDays = 400;
constexpr Goal kGoal{1.10};

// Observes nothing: the benchmark measures the job alone.
class QuietObserver final : public ReadObserver {
public:
    void JobStarted() override {}
    void AddLogLine(const std::string&) override {}
    void ShowError(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    void SetStatusText(const std::string&) override {}
    void SetProgressMax(int) override {}
    void SetProgressPosition(int) override {}
    void DeliverStatistics(const std::uint8_t*, Model, const std::string&) override {}
    void DeliverCurrentReadings(const std::uint8_t*, Model) override {}
    void JobEnded(JobOutcome) override {}
};

// Data bytes of the reply to a request frame, by its command, subcommand and arguments.
std::size_t ReplyData(const std::vector<std::uint8_t>& f, const fixtures::MeterMemory& meter) {
    const std::uint8_t command = f[3], subcommand = f[4];
    if (command == 0x00)
        return subcommand == 0 ? meter.identification.size() : meter.version.size();
    if (command == 0x0F && subcommand == 0x03) return f[6];  // count first
    if (command == 0x0F && subcommand == 0x02) return f[7];  // address, count
    return f[8];                                             // address high, low, count
}

struct Line {
    int baud;
    int latencyMs;
};

struct Run {
    bool completed = false;
    double seconds = 0;
    double limitSeconds = 0;  // the bytes on the wire and the meter's latencies
    std::size_t exchanges = 0;
};

Run ReadOnce(const Line& line, const fixtures::MeterMemory& meter) {
    SimConfig simConfig;
    simConfig.meters.emplace_back(1, meter);
    simConfig.pty = true;
    simConfig.line.baud = line.baud;
    simConfig.line.latencyMs = line.latencyMs;
    Simulator sim(std::move(simConfig));
    std::string error;
    Run run;
    if (!sim.Start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return run;
    }
    const ScratchFolder folder("quorlex-read-bench");
    if (folder.path().empty()) return run;

    QuietObserver observer;
    ReadRequest request;
    request.link.device = sim.PtyPath();
    request.link.baudRate = line.baud;
    request.link.delays = {100, 400, 5};
    request.address = 1;
    request.dataFolder = folder.path();
    ReadSelection& selection = request.selection;
    selection.ReadAll = selection.ReadHours = selection.ReadDays = selection.ReadMonths = true;
    TReadThread thread(request, observer);

    const auto started = std::chrono::steady_clock::now();
    thread.Run();
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.completed = thread.Outcome() == JobOutcome::Completed;
    sim.Stop();

    std::size_t bytes = 0;
    for (const HeardFrame& heard : sim.Stats().frames) {
        bytes += heard.frame.size() + 7 + ReplyData(heard.frame, meter);
        ++run.exchanges;
    }
    run.limitSeconds = bytes * 10.0 / line.baud + run.exchanges * line.latencyMs / 1000.0;
    return run;
}

// The runs of each line, one after another or all of them at the same time.
std::vector<std::vector<Run>> ReadRuns(const std::vector<Line>& lines, bool atOnce,
                                       const fixtures::MeterMemory& meter) {
    std::vector<std::vector<Run>> runs(lines.size(), std::vector<Run>(kRepeats));
    std::vector<std::thread> threads;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        for (Run& run : runs[l]) {
            auto read = [&run, &line = lines[l], &meter] { run = ReadOnce(line, meter); };
            if (atOnce)
                threads.emplace_back(read);
            else
                read();
        }
    }
    for (std::thread& t : threads) t.join();
    return runs;
}

bool ReportLine(const Line& line, bool atOnce, const std::vector<Run>& runs) {
    std::vector<double> ratios, seconds;
    int failed = 0;
    for (const Run& run : runs) {
        failed += !run.completed;
        if (!run.completed) continue;
        ratios.push_back(run.seconds / run.limitSeconds);
        seconds.push_back(run.seconds);
    }
    char name[80];
    std::snprintf(name, sizeof name, "pty %d baud, latency %d ms%s (x wire time)", line.baud,
                  line.latencyMs, atOnce ? ", runs at once" : "");
    const bool met = Report(name, ratios, kGoal, failed);
    Detail("%zu exchanges a read; s a read %s, on the wire with the latencies %.2f",
           runs.front().exchanges, SpreadText(seconds, "%.2f").c_str(), runs.front().limitSeconds);
    return met;
}

}  // namespace

int main() {
    fixtures::MeterConfig config = fixtures::DefaultBrena();
    fixtures::SetRunningDays(config, kArchiveDays);
    const fixtures::MeterMemory meter = fixtures::BuildMeter(config);

    PrintHeading("Whole Vesko-Brena read (ReadAll, " + std::to_string(kArchiveDays) +
                 " days of archives), " + std::to_string(kRepeats) + " runs a case");
    bool met = true;
    for (const bool atOnce : {false, true}) {
        const std::vector<Line> lines = atOnce ? std::vector<Line>{{9600, 0}, {9600, 5}}
                                               : std::vector<Line>{{115200, 0}, {115200, 5}};
        const auto runs = ReadRuns(lines, atOnce, meter);
        for (std::size_t l = 0; l < lines.size(); ++l)
            met = ReportLine(lines[l], atOnce, runs[l]) && met;
    }
    return met ? 0 : 1;
}
