#include "sim_line.h"

#include "link/stop_request.h"
#include "simulator/image_memory.h"

namespace quorlex::test {

std::uint8_t PatternTimerByte(std::uint32_t offset) {
    return static_cast<std::uint8_t>(3 * offset + 1);
}

std::uint8_t PatternFlashByte(std::uint32_t offset) {
    return static_cast<std::uint8_t>(offset ^ (offset >> 8) * 29);
}

StatImage PatternImage(Model model) {
    StatImage image;
    image.model = model;
    for (std::uint32_t i = 0; i < kTimerSize; ++i) image.timer[i] = PatternTimerByte(i);
    for (std::uint32_t i = 0; i < kFlashSize; ++i) image.flash[i] = PatternFlashByte(i);
    if (model == Model::Brena) std::fill_n(image.flash.begin() + 2 * 384, 384, std::uint8_t{0xFF});
    return image;
}

SimConfig OneMeter(Model model, std::uint8_t address) {
    SimConfig config;
    config.meters.emplace_back(address, MemoryFromImage(PatternImage(model)));
    return config;
}

SimLine::SimLine(Wire wire, SimConfig config) : wire_(wire) {
    StopRequested = false;
    if (wire == Wire::Pty)
        config.pty = true;
    else
        config.tcpPort = 0;
    sim_ = std::make_unique<Simulator>(std::move(config));
    std::string error;
    EXPECT_TRUE(sim_->Start(error)) << error;
}

SimLine::~SimLine() {
    link_.Close();
    sim_->Stop();
    StopRequested = false;
}

bool SimLine::Open(std::int32_t byteConst, std::int32_t packetConst, std::int32_t packetRetry) {
    link_.SetByteConst(byteConst);
    link_.SetPacketConst(packetConst);
    link_.SetPacketRetry(packetRetry);
    if (wire_ == Wire::Pty) {
        link_.SetUseSocket(false);
        link_.SetPortDevice(sim_->PtyPath());
    } else {
        link_.SetUseSocket(true);
        link_.SetIPAddress("127.0.0.1");
        link_.SetIPPort(sim_->TcpPort());
    }
    return link_.Open(1, 115200);
}

}  // namespace quorlex::test
