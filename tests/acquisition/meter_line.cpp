#include "meter_line.h"

namespace quorlex::test {

MeterLine::MeterLine(Wire wire, std::vector<SimMeter> meters, LineOptions line,
                     FaultPlan faults)
    : wire_(wire) {
    SimConfig config;
    config.meters = std::move(meters);
    config.line = line;
    config.faults = faults;
    config.pty = wire == Wire::Pty;
    if (wire == Wire::Tcp) config.tcpPort = 0;
    sim_ = std::make_unique<Simulator>(std::move(config));
    std::string error;
    EXPECT_TRUE(sim_->Start(error)) << error;
}

MeterLine::~MeterLine() { sim_->Stop(); }

void MeterLine::Aim(TReadThread& thread) const {
    if (wire_ == Wire::Tcp) {
        thread.SetConnectMode(2);
        thread.SetIPAddress("127.0.0.1");
        thread.IPPort = sim_->TcpPort();
    } else {
        thread.SetConnectMode(0);
        thread.ComDevice = sim_->PtyPath();
        thread.SetBaudRate(115200);
    }
    thread.Delays = {50, 100, 3};
}

std::tm FixedTime() {
    std::tm time{};
    time.tm_year = 2008 - 1900;
    time.tm_mon = 2;
    time.tm_mday = 17;
    time.tm_hour = 14;
    time.tm_min = 5;
    return time;
}

SimMeter Meter(const fixtures::MeterConfig& config, std::uint8_t address) {
    return SimMeter(address, fixtures::BuildMeter(config));
}

}  // namespace quorlex::test
