// Files as tests write and read them: whole, byte for byte.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "stats/stat_image.h"

namespace quorlex::testing {

// The whole file, or an empty text when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

// Writes the flash and timer regions, cut or padded with zeros to size bytes.
void WriteImageFile(const std::filesystem::path& path, const StatImage& image,
                    std::size_t size = kStatFileSize);

}  // namespace quorlex::testing
