// The command line of quorlex-sim.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "simulator/meter_choice.h"
#include "simulator/simulator.h"

namespace quorlex {

struct SimOptions {
    SimConfig config;  // everything but the meters
    std::vector<MeterChoice> meters;
    // A settings file "Quorlex.ini" to point at the simulator once it listens; empty: none.
    std::string settingsFile;
    bool help = false;
};

// The options, or nothing with the reason in `error`. A line of meters without --meter has one
// generated Vesko-Brena at address 0; without --tcp and --pty the command line is refused.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string& error);

// What --help prints: every option.
std::string SimUsage();

}  // namespace quorlex
