/*
 * Wraps a Simulator, forced onto a pty, for the life of one test object: it is started in the
 * constructor and stopped in the destructor. Settings and Line take their device from the running
 * simulator's pty path. The file also builds adapter-role configs and seeded statistics images.
 */
#include "role_line.h"

namespace quorlex::test {

RoleLine::RoleLine(SimConfig config) {
    // Set whatever the caller passed, since Settings and Line both point at the pty path.
    config.pty = true;
    sim_ = std::make_unique<Simulator>(std::move(config));
    std::string error;
    EXPECT_TRUE(sim_->Start(error)) << error;
}

RoleLine::~RoleLine() { sim_->Stop(); }

AppSettings RoleLine::Settings() const {
    AppSettings settings = DefaultAppSettings();
    settings.portPaths[kSimPort] = device();
    return settings;
}

LinkConfig RoleLine::Line(std::int32_t baud) const {
    LinkConfig line;
    line.comPort = kSimPort;
    line.device = device();
    line.baudRate = baud;
    return line;
}

SimConfig AdapterRole(AdapterMemory memory, FaultPlan faults) {
    SimConfig config;
    config.role = LineRole::Adapter;
    config.adapter = std::move(memory);
    config.faults = faults;
    return config;
}

// Timer bytes step by 3 from the seed, and flash bytes mix the index with its high byte and the
// seed, so neighbouring bytes differ.
StatImage Pattern(Model model, int seed) {
    StatImage image;
    image.model = model;
    for (std::size_t i = 0; i < kTimerSize; ++i)
        image.timer[i] = static_cast<std::uint8_t>(3 * i + seed);
    for (std::size_t i = 0; i < kFlashSize; ++i)
        image.flash[i] = static_cast<std::uint8_t>(i ^ (i >> 8) * 29 ^ seed * 101);
    return image;
}

}  // namespace quorlex::test
