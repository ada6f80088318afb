// A file of the fuzz target's own, for inputs that the system reads from a file by its name:
// on a memory file system where there is one, so that a run costs no disc.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace quorlex::fuzz {

// The file's name, ending in the extension.
inline std::string ScratchFile(const std::string& extension) {
    const char* folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(folder) + "/quorlex-fuzz-" + std::to_string(::getpid()) + extension;
}

// Replaces the file's content with the bytes; false when that failed.
inline bool WriteScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = ::write(fd, data, size) == ssize_t(size);
    ::close(fd);
    return written;
}

}  // namespace quorlex::fuzz
