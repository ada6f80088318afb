// A command run as a whole process by the benchmarks, its output drained through a pipe.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorlex::bench {

struct Finished {
    int exitCode;
    double seconds;  // from before the spawn to after the wait
};

// Runs the command (its first word a path) with its standard output into a pipe drained here,
// kept in `output` when one is given; nothing when it could not be started or did not exit.
std::optional<Finished> RunDrained(const std::vector<std::string>& command,
                                   std::string* output = nullptr);

}  // namespace quorlex::bench
