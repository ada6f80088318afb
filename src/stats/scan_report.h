// The scan report: a diagnostic walk over the archive areas of an image in slot order that
// counts valid, damaged and empty records, lists the damaged ones and states the period found.
#pragma once

#include <string>
#include <vector>

#include "stats/stat_image.h"

namespace quorlex {

// The lines of the report, in order; the image is not changed.
std::vector<std::string> ScanDump(const StatImage& image);

}  // namespace quorlex
