// Speed of the frame exchange against the simulator: 64-byte flash reads on a paced
// pseudo-terminal and on loopback TCP, each compared with what the line itself allows (the
// bytes' time on the wire plus the meter's latency), and on TCP without latency with the old
// scheme that slept 20 ms after every empty read.
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/fixture_builder.h"
#include "link/link_timing.h"
#include "link/link_config.h"
#include "link/tmod07.h"
#include "simulator/image_memory.h"
#include "simulator/simulator.h"

namespace {

using namespace quorlex;
using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kAddress = 1;
constexpr std::uint8_t kCount = 64;
constexpr double kRequestBytes = 12;        // a flash read request
constexpr double kReplyBytes = 7 + kCount;  // its reply
constexpr double kGoalRatio = 1.10;
constexpr double kGoalSpeedUp = 20.0;

// The old receive: one non-blocking read, and a 20 ms sleep whenever it brought nothing.
class BlindSleepLink final : public Link {
public:
    explicit BlindSleepLink(std::unique_ptr<Link> inner) : inner_(std::move(inner)) {}
    LinkType Type() const override { return inner_->Type(); }
    std::size_t Write(const std::uint8_t* data, std::size_t size) override {
        return inner_->Write(data, size);
    }
    ReadStatus ReadByte(std::uint8_t& byte, int) override {
        const ReadStatus status = inner_->ReadByte(byte, 0);
        if (status == ReadStatus::Nothing)
            std::this_thread::sleep_for(std::chrono::milliseconds(kEmptyReadSleepMs));
        return status;
    }
    void Purge() override { inner_->Purge(); }
    void Close() override { inner_->Close(); }
    bool IsOpen() const override { return inner_->IsOpen(); }

private:
    std::unique_ptr<Link> inner_;
};

// Puts the simulator's thread (started while this is alive) on one CPU and the caller on
// another, as a converter and its meter are devices of their own: the scheduler cannot then
// run the simulator's reply in the middle of the caller's send, before its first read, which
// no real meter manages. Does nothing on a single CPU.
class SeparateCpus {
public:
    SeparateCpus() {
        if (::sched_getaffinity(0, sizeof saved_, &saved_) != 0 || CPU_COUNT(&saved_) < 2) return;
        std::vector<int> cpus;
        for (int c = 0; c < CPU_SETSIZE && cpus.size() < 2; ++c)
            if (CPU_ISSET(c, &saved_)) cpus.push_back(c);
        Pin(cpus[1]);
        callerCpu_ = cpus[0];
    }
    // After the simulator started: the caller moves to its own CPU.
    void CallerAside() const {
        if (callerCpu_ >= 0) Pin(callerCpu_);
    }
    ~SeparateCpus() {
        if (callerCpu_ >= 0) ::sched_setaffinity(0, sizeof saved_, &saved_);
    }

private:
    static void Pin(int cpu) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        ::sched_setaffinity(0, sizeof set, &set);
    }
    cpu_set_t saved_{};
    int callerCpu_ = -1;
};

struct Scenario {
    std::string name;
    bool pty = false;
    int baud = 0;
    int latencyMs = 0;
    int exchanges = 0;
    bool blindSleep = false;
    bool separateCpus = false;
};

struct Result {
    int exchanges = 0;
    int failures = 0;
    double seconds = 0;
    double medianMs = 0;  // the typical exchange, apart from the machine's hiccups
    double slowestMs = 0;
    int repeats = 0;  // frames sent again after a failed attempt
    double perExchangeMs() const { return seconds * 1000.0 / exchanges; }
};

fixtures::MeterMemory Meter() { return fixtures::BuildMeter(fixtures::DefaultBrena()); }

Result Run(const Scenario& s, const fixtures::MeterMemory& memory) {
    SimConfig config;
    config.meters.emplace_back(kAddress, memory);
    config.line.baud = s.baud;
    config.line.latencyMs = s.latencyMs;
    config.pty = s.pty;
    if (!s.pty) config.tcpPort = 0;
    std::optional<SeparateCpus> cpus;
    if (s.separateCpus) cpus.emplace();
    Simulator sim(std::move(config));
    std::string error;
    Result result;
    result.exchanges = s.exchanges;
    const bool started = sim.Start(error);
    if (cpus) cpus->CallerAside();
    if (!started) {
        std::fprintf(stderr, "%s: %s\n", s.name.c_str(), error.c_str());
        result.failures = s.exchanges;
        return result;
    }

    LinkConfig line;
    if (s.pty) {
        line.device = sim.PtyPath();
        line.baudRate = s.baud;
    } else {
        line.type = LinkType::Tcp;
        line.host = "127.0.0.1";
        line.port = sim.TcpPort();
    }
    LinkOpening opening = OpenLink(line);
    if (!opening.link) {
        std::fprintf(stderr, "%s: %s\n", s.name.c_str(), opening.detail.c_str());
        result.failures = s.exchanges;
        return result;
    }
    if (s.blindSleep) opening.link = std::make_unique<BlindSleepLink>(std::move(opening.link));
    Tmod07 link(*opening.link, {100, 400, 3});

    std::uint8_t dest[kCount];
    std::vector<double> times;
    times.reserve(s.exchanges);
    const auto start = Clock::now();
    for (int i = 0; i < s.exchanges; ++i) {
        const auto before = Clock::now();
        const std::uint32_t offset = static_cast<std::uint32_t>(i % 8192) * kCount;
        link.ReadFlashMemory(kAddress, offset, kCount, dest);
        if (link.LastError() != 0 || dest[kCount - 1] != memory.flash[offset + kCount - 1])
            ++result.failures;
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.repeats = static_cast<int>(sim.Stats().frames.size()) - s.exchanges;
    result.slowestMs = *std::max_element(times.begin(), times.end());
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    result.medianMs = times[times.size() / 2];
    return result;
}

// What the line allows for one exchange: request and reply on the wire, and the latency.
double LimitMs(const Scenario& s) {
    const double wire = s.baud > 0 ? (kRequestBytes + kReplyBytes) * 10.0 * 1000.0 / s.baud : 0;
    return wire + s.latencyMs;
}

// Times in ms; "again" counts frames sent again after a failed attempt.
void Print(const Scenario& s, const Result& r) {
    std::printf("%-36s %5d %7.2fs %9.3f %9.3f %8.1f %5d  ", s.name.c_str(), r.exchanges, r.seconds,
                r.perExchangeMs(), r.medianMs, r.slowestMs, r.repeats);
    if (r.failures) std::printf("%d FAILED  ", r.failures);
}

}  // namespace

int main() {
    const fixtures::MeterMemory memory = Meter();
    bool met = true;
    std::printf("ReadFlashMemory of %d bytes against quorlex-sim\n", kCount);
    std::printf("%-36s %5s %8s %9s %9s %8s %5s  %s\n", "line", "reads", "time", "mean ms",
                "median ms", "slowest", "again", "result");

    const Scenario paced[] = {
        {"pty, 115200 baud", true, 115200, 0, 2000},
        // 2000 reads would take five minutes at this speed.
        {"pty, 9600 baud", true, 9600, 0, 300},
        {"tcp, meter latency 5 ms", false, 0, 5, 2000},
    };
    for (const Scenario& s : paced) {
        const Result r = Run(s, memory);
        const double ratio = r.perExchangeMs() / LimitMs(s);
        Print(s, r);
        const bool ok = r.failures == 0 && ratio <= kGoalRatio;
        met = met && ok;
        std::printf("limit %.3f ms, ratio %.3f  %s (goal <= %.2f)\n", LimitMs(s), ratio,
                    ok ? "ok" : "MISSED", kGoalRatio);
    }

    const Scenario ours{"tcp, no latency", false, 0, 0, 2000, false, true};
    const Scenario blind{"tcp, no latency, 20 ms blind sleeps", false, 0, 0, 100, true, true};
    const Result r = Run(ours, memory);
    Print(ours, r);
    std::printf("%.0f reads/s\n", 1000.0 / r.perExchangeMs());
    const Result b = Run(blind, memory);
    Print(blind, b);
    std::printf("%.1f reads/s\n", 1000.0 / b.perExchangeMs());
    const double speedUp = b.perExchangeMs() / r.perExchangeMs();
    const bool ok = r.failures == 0 && b.failures == 0 && speedUp >= kGoalSpeedUp;
    met = met && ok;
    std::printf("speed-up over blind sleeps: %.0fx  %s (goal >= %.0fx)\n", speedUp,
                ok ? "ok" : "MISSED", kGoalSpeedUp);
    return met ? 0 : 1;
}
