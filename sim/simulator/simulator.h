// The meter simulator: meters on one line, reached through a pseudo-terminal (like a COM port)
// and/or a TCP port (like a serial-to-Ethernet converter), served by a thread of its own.
// Tests start it in-process; the program quorlex-sim wraps it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "simulator/adapter_memory.h"
#include "simulator/line_session.h"
#include "simulator/sim_adapter.h"
#include "simulator/sim_core.h"
#include "simulator/sim_gsm.h"

namespace quorlex {

// What the far end of the line is.
enum class LineRole {
    Meters,    // meters, behind a modem when LineOptions::modem
    Adapter,   // the data-transfer adapter Karbo
    Gsm,       // a GSM modem asked for its signal level
    Loopback,  // a loop-back plug
};

struct SimConfig {
    LineRole role = LineRole::Meters;
    std::vector<SimMeter> meters;
    AdapterMemory adapter;
    std::vector<GsmAnswer> gsmAnswers{GsmAnswer::Level(23)};
    bool swallow = false;  // a loop-back line that gives nothing back
    LineOptions line;      // speed and latency serve every role
    FaultPlan faults;      // in the replies of meters and adapter
    bool pty = false;
    std::optional<std::uint16_t> tcpPort;  // 0 picks a free port
    std::string bindAddress = "127.0.0.1";
};

class Simulator {
public:
    explicit Simulator(SimConfig config);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Opens the endpoints and starts serving, once; false with the reason in `error`.
    bool Start(std::string& error);
    void Stop();

    const std::string& PtyPath() const { return ptyPath_; }  // the slave to open as a port
    std::uint16_t TcpPort() const { return tcpPort_; }

    SimStats Stats() const { return core_.Stats(); }
    // New faults from the next reply on; the counts start afresh.
    void SetFaults(const FaultPlan& faults);

    // The adapter's requests, in the order heard.
    std::vector<AdapterRequest> AdapterRequests() const { return adapter_.Heard(); }
    // What the GSM modem answers from its next "AT+CSQ" on.
    void SetGsmAnswers(std::vector<GsmAnswer> answers) { gsm_.SetAnswers(std::move(answers)); }
    int GsmCsqCommands() const { return gsm_.CsqCommands(); }
    void SetSwallow(bool swallow) { swallow_ = swallow; }

private:
    struct Endpoint;

    bool OpenPty(std::string& error);
    bool OpenListener(std::string& error);
    void Run();
    void Accept();
    void Serve(Endpoint& endpoint, bool readable);
    std::unique_ptr<FarEnd> MakeFarEnd();
    void AddEndpoint(int fd, bool tcp);

    SimConfig config_;
    SimCore core_;
    SimAdapter adapter_;
    SimGsm gsm_;
    std::atomic<bool> swallow_;
    int wakeFd_ = -1;
    int listenFd_ = -1;
    int ptySlaveFd_ = -1;  // held open so that the line stays up between clients
    std::string ptyPath_;
    std::uint16_t tcpPort_ = 0;
    std::vector<std::unique_ptr<Endpoint>> endpoints_;
    std::thread thread_;
};

}  // namespace quorlex
