// quorlex-sim: simulated Vesko meters (or an adapter Karbo, a GSM modem, a loop-back plug) on
// a pseudo-terminal and/or a TCP port.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "conversions/conversions.h"
#include "simulator/sim_options.h"
#include "simulator/sim_settings.h"
#include "simulator/simulator.h"
#include "stats/timer_layout.h"

namespace {

// "Прибор Vesko-Brena № 00012345, сетевой адрес 1", for the user to know whom to ask.
std::string MeterLine(const quorlex::SimMeter& meter) {
    using namespace quorlex;
    const Model model = meter.memory().model;
    const std::uint32_t serial =
        ReadU32BE(meter.memory().timer.data() + TimerPlacesOf(model).serialNumber);
    char line[160];
    std::snprintf(line, sizeof line, "Прибор %s № %.8u, сетевой адрес %u%s\n",
                  std::string(ModelName(model)).c_str(), serial, unsigned(meter.address()),
                  meter.address() == 0 ? " (поиск приборов опрашивает адреса 1..127)" : "");
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quorlex;
    std::string error;
    auto options = ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "%s\nСправка: quorlex-sim --help\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(SimUsage().c_str(), stdout);
        return 0;
    }
    auto meters = BuildMeters(options->meters, error);
    if (!meters) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // A meter's clock runs on from its start, as a real one's does.
    const SimTime started = SimClock::now();
    std::string meterLines;
    for (SimMeter& meter : *meters) {
        meter.RunClock(started);
        meterLines += MeterLine(meter);
    }
    const std::uint8_t firstAddress = meters->empty() ? 0 : meters->front().address();
    options->config.meters = std::move(*meters);
    if (options->config.role == LineRole::Adapter)
        options->config.adapter = BuildAdapter(DefaultAdapterFiles());

    // The signals are taken by sigwait below, not by a handler in some thread.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    const std::string bindAddress = options->config.bindAddress;
    Simulator simulator(std::move(options->config));
    if (!simulator.Start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // The settings first: whoever reads the endpoint finds the file ready.
    if (!options->settingsFile.empty() &&
        !PointSettingsAt(options->settingsFile, bindAddress, simulator.TcpPort(), firstAddress,
                         error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // The meters on stderr; stdout carries only the endpoints, for scripts.
    std::fputs(meterLines.c_str(), stderr);
    if (!simulator.PtyPath().empty()) std::printf("pty %s\n", simulator.PtyPath().c_str());
    if (simulator.TcpPort() != 0)
        std::printf("tcp %s:%u\n", bindAddress.c_str(), simulator.TcpPort());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&signals, &signal);
    simulator.Stop();
    return 0;
}
