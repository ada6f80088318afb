// Speed of the frame exchange against the simulator: 64-byte flash reads on a paced
// pseudo-terminal and on loopback TCP with a meter latency, each against what the line itself
// allows (the bytes' time on the wire plus the latency), and on TCP without latency against a
// bare socket ping-pong of the same byte counts between the same two places.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/fixture_builder.h"
#include "link/link_config.h"
#include "link/tmod07.h"
#include "separate_cpus.h"
#include "simulator/simulator.h"
#include "spread.h"

namespace {

using namespace quorlex;
using namespace quorlex::bench;
using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kAddress = 1;
constexpr std::uint8_t kCount = 64;
constexpr std::size_t kRequestBytes = 12;        // a flash read request
constexpr std::size_t kReplyBytes = 7 + kCount;  // its reply
constexpr int kWarmUp = 20;                      // exchanges before the clock starts
constexpr Goal kWireGoal{1.10};
constexpr Goal kPingPongGoal{1.5};

struct Scenario {
    std::string name;
    bool pty = false;
    int baud = 0;
    int latencyMs = 0;
    int exchanges = 0;
};

struct Run {
    double seconds = 0;  // of the counted exchanges
    int failures = 0;
    int again = 0;  // frames sent again after a failed attempt
};

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// One run: a fresh simulator, warm-up exchanges, then the counted ones.
Run Exchanges(const Scenario& s, const fixtures::MeterMemory& memory) {
    SimConfig config;
    config.meters.emplace_back(kAddress, memory);
    config.line.baud = s.baud;
    config.line.latencyMs = s.latencyMs;
    config.pty = s.pty;
    if (!s.pty) config.tcpPort = 0;
    Run run;
    run.failures = s.exchanges;
    std::optional<SeparateCpus> cpus;
    if (!s.pty) cpus.emplace();  // a converter and its meter are devices of their own
    Simulator sim(std::move(config));
    std::string error;
    const bool started = sim.Start(error);
    if (cpus) cpus->CallerAside();
    if (!started) {
        std::fprintf(stderr, "%s: %s\n", s.name.c_str(), error.c_str());
        return run;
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
    const LinkOpening opening = OpenLink(line);
    if (!opening.link) {
        std::fprintf(stderr, "%s: %s\n", s.name.c_str(), opening.detail.c_str());
        return run;
    }
    Tmod07 link(*opening.link, {100, 400, 3});
    std::uint8_t dest[kCount];
    run.failures = 0;
    auto read = [&](int i) {
        const std::uint32_t offset = static_cast<std::uint32_t>(i % 8192) * kCount;
        link.ReadFlashMemory(kAddress, offset, kCount, dest);
        if (link.LastError() != 0 || dest[kCount - 1] != memory.flash[offset + kCount - 1])
            ++run.failures;
    };
    for (int i = 0; i < kWarmUp; ++i) read(i);
    const auto start = Clock::now();
    for (int i = 0; i < s.exchanges; ++i) read(i);
    run.seconds = Seconds(start);
    run.again = static_cast<int>(sim.Stats().frames.size()) - s.exchanges - kWarmUp;
    return run;
}

// What the line allows for one exchange: request and reply on the wire, and the latency.
double LimitMs(const Scenario& s) {
    const double wire = s.baud > 0 ? (kRequestBytes + kReplyBytes) * 10.0 * 1000.0 / s.baud : 0;
    return wire + s.latencyMs;
}

bool PacedCase(const Scenario& s, const fixtures::MeterMemory& memory) {
    std::vector<double> ratios, ms;
    int failed = 0, again = 0;
    for (int r = 0; r < kRepeats; ++r) {
        const Run run = Exchanges(s, memory);
        const double perExchangeMs = run.seconds * 1000.0 / s.exchanges;
        ratios.push_back(perExchangeMs / LimitMs(s));
        ms.push_back(perExchangeMs);
        failed += run.failures > 0;
        again += run.again;
    }
    const bool met =
        Report(s.name + (s.pty ? " (x wire time)" : " (x latency)"), ratios, kWireGoal, failed);
    Detail("%d reads a run; ms a read %s, on the wire %.3f; frames sent again %d", s.exchanges,
           SpreadText(ms, "%.3f").c_str(), LimitMs(s), again);
    return met;
}

// The bare ping-pong: a request's bytes out, a reply's bytes back, over blocking loopback
// sockets with Nagle off, nothing else; its far end runs where the simulator runs.
class PingPong {
public:
    PingPong() {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof sa;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
            ::listen(listen_, 1) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&sa), &len) != 0)
            return;
        port_ = sa.sin_port;
        far_ = std::thread([this] { Serve(); });
    }
    ~PingPong() {
        if (client_ >= 0) ::close(client_);
        if (far_.joinable()) far_.join();
        ::close(listen_);
    }

    bool Connect() {
        if (!port_) return false;
        client_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sa.sin_port = port_;
        NoDelay(client_);
        return ::connect(client_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
    }

    // Seconds of `exchanges` counted exchanges after the warm-up; nothing when a transfer failed.
    std::optional<double> Exchanges(int exchanges) {
        std::uint8_t request[kRequestBytes] = {0x55}, reply[kReplyBytes];
        for (int i = 0; i < kWarmUp; ++i)
            if (!Transfer(client_, request, reply)) return std::nullopt;
        const auto start = Clock::now();
        for (int i = 0; i < exchanges; ++i)
            if (!Transfer(client_, request, reply)) return std::nullopt;
        return Seconds(start);
    }

private:
    static void NoDelay(int fd) {
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    static bool Exactly(int fd, std::uint8_t* into, std::size_t size) {
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = ::recv(fd, into + done, size - done, 0);
            if (n <= 0) return false;
            done += std::size_t(n);
        }
        return true;
    }
    static bool Transfer(int fd, const std::uint8_t (&out)[kRequestBytes],
                         std::uint8_t (&in)[kReplyBytes]) {
        return ::send(fd, out, sizeof out, MSG_NOSIGNAL) == ssize_t(sizeof out) &&
               Exactly(fd, in, sizeof in);
    }
    void Serve() {
        const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        NoDelay(fd);
        std::uint8_t request[kRequestBytes], reply[kReplyBytes] = {0xAA};
        while (Exactly(fd, request, sizeof request) &&
               ::send(fd, reply, sizeof reply, MSG_NOSIGNAL) == ssize_t(sizeof reply)) {
        }
        ::close(fd);
    }

    int listen_ = -1;
    int client_ = -1;
    in_port_t port_ = 0;
    std::thread far_;
};

std::optional<double> PingPongSeconds(int exchanges) {
    SeparateCpus cpus;
    PingPong pingPong;
    cpus.CallerAside();
    if (!pingPong.Connect()) return std::nullopt;
    return pingPong.Exchanges(exchanges);
}

bool LoopbackCase(const fixtures::MeterMemory& memory) {
    const Scenario s{"tcp, no latency, exchange / bare ping-pong", false, 0, 0, 2000};
    std::vector<double> ratios, exchangeUs, pingPongUs;
    int failed = 0;
    for (int r = 0; r < kRepeats; ++r) {
        const Run run = Exchanges(s, memory);
        const std::optional<double> bare = PingPongSeconds(s.exchanges);
        if (run.failures || !bare) {
            ++failed;
            continue;
        }
        ratios.push_back(run.seconds / *bare);
        exchangeUs.push_back(run.seconds * 1e6 / s.exchanges);
        pingPongUs.push_back(*bare * 1e6 / s.exchanges);
    }
    const bool met = Report(s.name, ratios, kPingPongGoal, failed);
    Detail("%d reads a run; us a read %s, a bare ping-pong %s", s.exchanges,
           SpreadText(exchangeUs, "%.1f").c_str(), SpreadText(pingPongUs, "%.1f").c_str());
    return met;
}

}  // namespace

int main() {
    const fixtures::MeterMemory memory = fixtures::BuildMeter(fixtures::DefaultBrena());
    PrintHeading("ReadFlashMemory of 64 bytes against quorlex-sim, " + std::to_string(kRepeats) +
                 " runs a case");
    const Scenario paced[] = {
        {"pty, 115200 baud", true, 115200, 0, 1000},
        // A read takes 86 ms at this speed.
        {"pty, 9600 baud", true, 9600, 0, 100},
        {"tcp, meter latency 5 ms", false, 0, 5, 500},
    };
    bool met = true;
    for (const Scenario& s : paced) met = PacedCase(s, memory) && met;
    met = LoopbackCase(memory) && met;
    return met ? 0 : 1;
}
