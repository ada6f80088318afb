// A simulator with an adapter, a GSM modem or a loop-back plug on a pty for one test, the
// settings that map a COM port to it, and small statistics images whose bytes tell every
// position apart.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "link/link_config.h"
#include "shell/app_settings.h"
#include "simulator/simulator.h"
#include "stats/stat_image.h"

namespace quorlex::test {

// The COM port the tests map to the simulator.
inline constexpr int kSimPort = 5;

class RoleLine {
public:
    explicit RoleLine(SimConfig config);
    ~RoleLine();

    Simulator& sim() { return *sim_; }
    const std::string& device() const { return sim_->PtyPath(); }
    // Default settings with COM5 on the simulator's pty.
    AppSettings Settings() const;
    // A direct line to the pty at the speed.
    LinkConfig Line(std::int32_t baud = 115200) const;

private:
    std::unique_ptr<Simulator> sim_;
};

SimConfig AdapterRole(AdapterMemory memory, FaultPlan faults = {});

// Flash byte i and timer byte i differ from their neighbours and from those of another seed.
StatImage Pattern(Model model, int seed);

}  // namespace quorlex::test
