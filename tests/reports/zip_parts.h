// Zip archives for the tests of stored .xlsx files: made from parts, and read back part by part.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace quorlex::testing {

using ArchiveParts = std::map<std::string, std::string>;  // name, bytes

void WriteArchive(const std::filesystem::path& path, const ArchiveParts& parts);
// Every part of the archive; none when it cannot be read.
ArchiveParts ReadArchive(const std::filesystem::path& path);

}  // namespace quorlex::testing
