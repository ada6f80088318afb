// Runs the quorlex-cli program as a user would and keeps what it printed.
#pragma once

#include <string>
#include <vector>

#include "stats/stat_image.h"
#include "test_images.h"

namespace quorlex::testing {

struct CliRun {
    int code;
    std::string out, err;
};

// The program's output and exit code; dir keeps its printed streams and is the program's
// home folder (QUORLEX_HOME) for its settings. program is the quorlex-cli of the build unless
// a test runs a copy of it.
CliRun RunCli(const TempDir& dir, const std::vector<std::string>& args,
              const std::string& program = QUORLEX_CLI);

// The lines of a program's output, without their line ends.
std::vector<std::string> SplitLines(const std::string& text);

// Writes the image as a statistics file of the given size into dir and returns its path.
std::string ImageFile(const TempDir& dir, const std::string& name, const StatImage& image,
                      std::size_t size = kStatFileSize);

}  // namespace quorlex::testing
