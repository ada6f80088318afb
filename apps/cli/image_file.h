// Loading the statistics file that a command names.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "stats/stat_image.h"

namespace quorlex::cli {

// The image of the file, its model from the extension; the program's message on err otherwise.
std::optional<StatImage> LoadImage(const std::string& file, std::ostream& err);

}  // namespace quorlex::cli
