// The settings file "Quorlex.ini" pointed at a running simulator: a TCP/IP link to its port and
// the network address of its meter. Every other setting of the file is kept, so that a user's
// own changes to it live on from one start of the demonstration to the next.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace quorlex {

// False, with the reason in error, when the file cannot be written.
bool PointSettingsAt(const std::filesystem::path& file, const std::string& host, std::uint16_t port,
                     std::uint8_t address, std::string& error);

}  // namespace quorlex
