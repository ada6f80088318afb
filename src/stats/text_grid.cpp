/*
 * Builds grid cell text: a grid filled with one string, a type code's display name (its number
 * when unnamed), and a seconds counter as hours:minutes:seconds.
 */
#include "stats/text_grid.h"

#include <cstdio>

namespace quorlex {

std::vector<std::vector<std::string>> FilledCells(int rows, int columns, const std::string& text) {
    return std::vector<std::vector<std::string>>(
        std::size_t(rows), std::vector<std::string>(std::size_t(columns), text));
}

std::string TypeName(const std::vector<std::string>& names, std::uint8_t code) {
    return code < names.size() ? names[code] : std::to_string(code);
}

std::string FormatCounter(std::uint32_t seconds) {
    char out[32];
    // Hours are not wrapped at 24: 90061 seconds gives 25:01:01.
    std::snprintf(out, sizeof out, "%u:%.2u:%.2u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return out;
}

}  // namespace quorlex
