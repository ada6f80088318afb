/*
 * Runs a meter simulator for one test, behind a pseudo-terminal or a TCP port, and turns its
 * endpoint into the link and read request a job needs. The constructor starts the simulator and
 * the destructor stops it, so the line lives exactly as long as the test's MeterLine. Free helpers
 * build read selections, a fixed clock for reads to finish at, and simulated meters from fixture
 * configurations.
 */
#include "meter_line.h"

namespace quorlex::test {

MeterLine::MeterLine(Wire wire, std::vector<SimMeter> meters, LineOptions line,
                     FaultPlan faults)
    : wire_(wire) {
    SimConfig config;
    config.meters = std::move(meters);
    config.line = line;
    config.faults = faults;
    // A pty is asked for only on the Pty wire. On TCP, port 0 leaves the choice to the simulator,
    // and Link reads the real port back through TcpPort.
    config.pty = wire == Wire::Pty;
    if (wire == Wire::Tcp) config.tcpPort = 0;
    sim_ = std::make_unique<Simulator>(std::move(config));
    std::string error;
    // Only EXPECT is usable in a constructor, so a failed start marks the test failed but lets it
    // run on; the error text says why.
    EXPECT_TRUE(sim_->Start(error)) << error;
}

// Stopping here releases the port or pty at the end of each test's scope, even after a failed
// assertion.
MeterLine::~MeterLine() { sim_->Stop(); }

LinkConfig MeterLine::Link() const {
    LinkConfig link;
    if (wire_ == Wire::Tcp) {
        link.type = LinkType::Tcp;
        link.host = "127.0.0.1";
        link.port = sim_->TcpPort();
    } else {
        link.type = LinkType::Serial;
        link.device = sim_->PtyPath();
        link.baudRate = 115200;
    }
    link.delays = {50, 100, 3};
    return link;
}

ReadRequest MeterLine::Order(JobKind kind) const {
    ReadRequest request;
    request.kind = kind;
    request.link = Link();
    // Address 1 matches the default address of Meter, so a default order reaches a default meter.
    request.address = 1;
    return request;
}

ReadSelection AllRecords() {
    ReadSelection s;
    // The chained assignment sets all four flags to true.
    s.ReadAll = s.ReadHours = s.ReadDays = s.ReadMonths = true;
    return s;
}

ReadSelection LastRecords(int hours, int days) {
    ReadSelection s;
    s.ReadLast = s.ReadHours = s.ReadDays = true;
    s.HourCount = hours;
    s.DayCount = days;
    return s;
}

std::tm FixedTime() {
    std::tm time{};
    time.tm_year = 2008 - 1900;
    // tm_mon counts from 0, so 2 is the third month, and tm_year counts from 1900.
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
