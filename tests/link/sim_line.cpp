/*
 * Starts a simulator for one test and opens a serial or TCP link with a frame exchange to it, and
 * builds the pattern memories the meters answer from. The constructor starts the simulator on a
 * pty or on TCP port 0, and Config points a LinkConfig at whichever it got. Open and OpenDevice
 * both go through OpenConfig, which closes the old line, opens the new one and either creates the
 * Tmod07 exchange or moves the existing one onto the new line. The exchange refers to the line, so
 * it is dropped before it.
 */
#include "sim_line.h"

#include <fcntl.h>
#include <stdlib.h>

#include "simulator/image_memory.h"

namespace quorlex::test {

std::uint8_t PatternTimerByte(std::uint32_t offset) {
    // Kept to 8 bits: offset 100 gives 301, stored as 45; as 3 is odd, any 256 neighbouring
    // offsets get distinct bytes.
    return static_cast<std::uint8_t>(3 * offset + 1);
}

std::uint8_t PatternFlashByte(std::uint32_t offset) {
    // The product binds before the XOR: offset 300 gives 300 ^ (1 * 29), whose low byte is 44 ^ 29
    // = 49.
    return static_cast<std::uint8_t>(offset ^ (offset >> 8) * 29);
}

StatImage PatternImage(Model model) {
    StatImage image;
    image.model = model;
    for (std::uint32_t i = 0; i < kTimerSize; ++i) image.timer[i] = PatternTimerByte(i);
    for (std::uint32_t i = 0; i < kFlashSize; ++i) image.flash[i] = PatternFlashByte(i);
    // Flash bytes 768 to 1151, the third 384-byte slot, are set to FF.
    if (model == Model::Brena) std::fill_n(image.flash.begin() + 2 * 384, 384, std::uint8_t{0xFF});
    return image;
}

SimConfig OneMeter(Model model, std::uint8_t address) {
    SimConfig config;
    config.meters.emplace_back(address, MemoryFromImage(PatternImage(model)));
    return config;
}

int OpenBarePty(std::string& portPath) {
    // The path is set only when all four steps succeed; otherwise portPath keeps its old value and
    // the master is still returned for the caller to close.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    char name[128] = {};
    if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0 &&
        ::ptsname_r(master, name, sizeof name) == 0)
        portPath = name;
    return master;
}

LinkOpening OpenSerial(const std::string& device, std::int32_t baud) {
    LinkConfig config;
    config.device = device;
    config.baudRate = baud;
    return OpenLink(config);
}

SimLine::SimLine(Wire wire, SimConfig config) : wire_(wire) {
    if (wire == Wire::Pty)
        config.pty = true;
    else
        config.tcpPort = 0;
    sim_ = std::make_unique<Simulator>(std::move(config));
    std::string error;
    EXPECT_TRUE(sim_->Start(error)) << error;
}

// The exchange holds a reference to the line, so it goes first, and the line is closed before the
// simulator stops.
SimLine::~SimLine() {
    frames_.reset();
    line_.reset();
    sim_->Stop();
}

LinkConfig SimLine::Config(std::int32_t byteConst, std::int32_t packetConst,
                           std::int32_t packetRetry, std::int32_t baud) const {
    LinkConfig config;
    config.delays = {byteConst, packetConst, packetRetry};
    if (wire_ == Wire::Pty) {
        config.type = LinkType::Serial;
        config.device = sim_->PtyPath();
        config.baudRate = baud;
    } else {
        config.type = LinkType::Tcp;
        config.host = "127.0.0.1";
        config.port = sim_->TcpPort();
    }
    return config;
}

bool SimLine::Open(std::int32_t byteConst, std::int32_t packetConst, std::int32_t packetRetry,
                   std::int32_t baud) {
    return OpenConfig(Config(byteConst, packetConst, packetRetry, baud));
}

bool SimLine::OpenDevice(const std::string& device, std::int32_t baud) {
    LinkConfig config = Config();
    config.type = LinkType::Serial;
    config.device = device;
    config.baudRate = baud;
    return OpenConfig(config);
}

void SimLine::Close() {
    if (line_) line_->Close();
}

bool SimLine::OpenConfig(const LinkConfig& config) {
    // The old line is closed first, so its hold on the port is let go before the same pty is
    // opened again; if the open then fails, the old line stays closed.
    Close();
    LinkOpening opening = OpenLink(config);
    if (!opening.link) return false;
    line_ = std::move(opening.link);
    if (frames_) {
        frames_->SetLink(*line_);
        frames_->SetDelays(config.delays);
    } else {
        // The first open creates the exchange with stop_'s token, so stop() can cancel it.
        frames_.emplace(*line_, config.delays, stop_.get_token());
    }
    return true;
}

}  // namespace quorlex::test
