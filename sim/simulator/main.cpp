// quorlex-sim: simulated Vesko meters (or an adapter Karbo, a GSM modem, a loop-back plug) on
// a pseudo-terminal and/or a TCP port.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "simulator/sim_options.h"
#include "simulator/simulator.h"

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
    if (!simulator.PtyPath().empty()) std::printf("pty %s\n", simulator.PtyPath().c_str());
    if (simulator.TcpPort() != 0)
        std::printf("tcp %s:%u\n", bindAddress.c_str(), simulator.TcpPort());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&signals, &signal);
    simulator.Stop();
    return 0;
}
