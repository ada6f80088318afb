// Speed of a whole statistics read: a Vesko-Brena read with ReadAll against the simulator on a
// pseudo-terminal paced at 115200 baud, compared with the time its bytes need on the wire.
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "acquisition/read_thread.h"
#include "fixtures/fixture_builder.h"
#include "simulator/simulator.h"

namespace {

using namespace quorlex;

constexpr int kBaud = 115200;
constexpr double kGoalRatio = 1.15;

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
    if (command == 0x00) return subcommand == 0 ? meter.identification.size() : meter.version.size();
    if (command == 0x0F && subcommand == 0x03) return f[6];   // count first
    if (command == 0x0F && subcommand == 0x02) return f[7];   // address, count
    return f[8];                                              // address high, low, count
}

}  // namespace

int main() {
    fixtures::MeterConfig config = fixtures::DefaultBrena();
    fixtures::SetRunningDays(config, 20);
    const fixtures::MeterMemory meter = fixtures::BuildMeter(config);

    SimConfig simConfig;
    simConfig.meters.emplace_back(1, meter);
    simConfig.pty = true;
    simConfig.line.baud = kBaud;
    Simulator sim(std::move(simConfig));
    std::string error;
    if (!sim.Start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    QuietObserver observer;
    ReadRequest request;
    request.link.device = sim.PtyPath();
    request.link.baudRate = kBaud;
    request.link.delays = {100, 400, 5};
    request.address = 1;
    request.dataFolder = std::filesystem::temp_directory_path();
    ReadSelection& selection = request.selection;
    selection.ReadAll = selection.ReadHours = selection.ReadDays = selection.ReadMonths = true;
    TReadThread thread(request, observer);

    const auto started = std::chrono::steady_clock::now();
    thread.Run();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (thread.Outcome() != JobOutcome::Completed) return 1;
    std::filesystem::remove(thread.SavedFile());

    std::size_t bytes = 0, frames = 0;
    for (const HeardFrame& heard : sim.Stats().frames) {
        bytes += heard.frame.size() + 7 + ReplyData(heard.frame, meter);
        ++frames;
    }
    const double wire = bytes * 10.0 / kBaud;
    const double ratio = seconds / wire;
    std::printf("Full Vesko-Brena read (ReadAll, 20 days of archives), pty at %d baud\n", kBaud);
    std::printf("  %zu exchanges, %zu bytes: %.2f s, on the wire %.2f s, ratio %.3f (goal %.2f) %s\n",
                frames, bytes, seconds, wire, ratio, kGoalRatio,
                ratio <= kGoalRatio ? "met" : "NOT MET");
    sim.Stop();
    return 0;
}
