/*
 * Builds one generated meter's memory, keeps what a read of its timer memory gives, and serves
 * that meter from an in-process Simulator, either on TCP port 0, whose real port is read back
 * through TcpPort, or on a pseudo-terminal. Settings then writes the settings text that leads the
 * program to that endpoint. Brena makes the meter configuration the window tests use. The
 * simulator is started by the constructor and stopped by the destructor.
 */
#include "simulated_meter.h"

#include <gtest/gtest.h>

namespace quorlex::test {

SimulatedMeter::SimulatedMeter(const fixtures::MeterConfig& config, std::uint8_t address,
                               int latencyMs, Wire wire)
    : wire_(wire) {
    const fixtures::MeterMemory memory = fixtures::BuildMeter(config);
    timer_ = fixtures::ImageAsRead(memory).timer;
    SimConfig sim;
    sim.meters.emplace_back(address, memory);
    if (wire == Wire::Tcp)
        sim.tcpPort = 0;
    else
        sim.pty = true;
    sim.line.latencyMs = latencyMs;
    simulator_ = std::make_unique<Simulator>(std::move(sim));
    std::string error;
    // A failed start is recorded as a test failure with the simulator's error, but construction
    // still completes.
    EXPECT_TRUE(simulator_->Start(error)) << error;
}

SimulatedMeter::~SimulatedMeter() { simulator_->Stop(); }

std::string SimulatedMeter::Settings(int netAddress) const {
    const std::string address = "NetAddress=" + std::to_string(netAddress) + "\n";
    // The pseudo-terminal path goes in as COM1, and ConnectMode=0 with ComPort=1 selects it; the
    // TCP branch below uses ConnectMode=2, the loopback address and the simulator's port. Both
    // give the same short timing allowances.
    if (wire_ == Wire::Pty)
        return "[Settings]\nConnectMode=0\nComPort=1\nBaudRate=6\n" + address +
               "[Ports]\nCOM1=" + simulator_->PtyPath() +
               "\n[Serial]\nByteConst=50\nPacketConst=150\nPacketRetry=2\n";
    return "[Settings]\nConnectMode=2\nIPAddress=127.0.0.1\nIPPort=" +
           std::to_string(simulator_->TcpPort()) + "\n" + address +
           "[Ethernet]\nByteConst=50\nPacketConst=150\nPacketRetry=2\n";
}

fixtures::MeterConfig Brena(int days) {
    fixtures::MeterConfig config = fixtures::DefaultBrena();
    config.serial = 4711;
    // The days of running set how much history the generated meter carries.
    fixtures::SetRunningDays(config, days);
    return config;
}

}  // namespace quorlex::test
