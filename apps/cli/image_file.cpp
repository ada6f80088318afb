/*
 * Wraps the statistics file loader so that a failed load becomes nullopt, with its message written
 * to err.
 */
#include "image_file.h"

#include <ostream>

namespace quorlex::cli {

std::optional<StatImage> LoadImage(const std::string& file, std::ostream& err) {
    StatImage image;
    const LoadResult result = LoadStatFile(file, image);
    if (!result.ok()) {
        err << result.message << '\n';
        return std::nullopt;
    }
    return image;
}

}  // namespace quorlex::cli
