#include "stats/stat_file_save.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <initializer_list>
#include <span>

#include "conversions/system_reason.h"

namespace quorlex {

namespace {

namespace fs = std::filesystem;

// The name taken by the n-th try: the name itself, then "<stem>-n<extension>".
fs::path Numbered(const fs::path& path, int n) {
    if (n == 1) return path;
    fs::path numbered = path;
    numbered.replace_filename(path.stem().string() + "-" + std::to_string(n) +
                              path.extension().string());
    return numbered;
}

int WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        data += n;
        size -= std::size_t(n);
    }
    return 0;
}

// The flushed file's directory entry must reach the disc too.
void SyncFolder(const fs::path& path) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The permissions a program's new file gets: all may read and write it, but for what the
// process's file mode mask takes away (read from the kernel: setting the mask to learn it
// would race with other threads).
mode_t NewFileMode() {
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[128];
        while (std::fgets(line, sizeof line, status))
            if (unsigned value = 0; std::sscanf(line, "Umask: %o", &value) == 1) mask = value;
        std::fclose(status);
    }
    return 0666 & ~mask;
}

// A file that is replaced keeps its permissions; a new one gets those of a new file.
mode_t ModeFor(const fs::path& path) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        return existing.st_mode & 07777;
    return NewFileMode();
}

// The blocks in a hidden temporary file beside path, with the permissions of mode, flushed;
// its name, or the errno.
int WriteTemporary(const fs::path& path, std::initializer_list<std::span<const std::uint8_t>> blocks,
                   mode_t mode, std::string& temporary) {
    fs::path pattern = path;
    pattern.replace_filename("." + path.filename().string() + ".XXXXXX");
    temporary = pattern.string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    int error = ::fchmod(fd, mode) == 0 ? 0 : errno;
    for (const auto& block : blocks)
        if (error == 0) error = WriteAll(fd, block.data(), block.size());
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) ::unlink(temporary.c_str());
    return error;
}

// Gives the temporary file the name unless one is there: 0, EEXIST, or another errno.
int TakeFreeName(const std::string& temporary, const fs::path& name) {
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the no-replace rename: a second link cannot replace either.
    if (::link(temporary.c_str(), name.c_str()) != 0) return errno;
    ::unlink(temporary.c_str());
    return 0;
}

// Writes the blocks under the name, replacing what it held.
SaveResult Replace(const fs::path& path,
                   std::initializer_list<std::span<const std::uint8_t>> blocks) {
    std::string temporary;
    if (const int error = WriteTemporary(path, blocks, ModeFor(path), temporary); error != 0)
        return {path.string(), error};
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return {path.string(), error};
    }
    SyncFolder(path);
    return {path.string(), 0};
}

}  // namespace

SaveResult SaveStatFile(const fs::path& path, const StatImage& image) {
    return Replace(path, {std::span(image.flash.data(), kFlashSize),
                          std::span(image.timer.data(), kTimerSize)});
}

SaveResult SaveTimerDump(const fs::path& path, const std::uint8_t* timer) {
    return Replace(path, {std::span(timer, kTimerSize)});
}

SaveResult SaveFileWhole(const fs::path& path, std::string_view bytes) {
    return Replace(path,
                   {std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())});
}

SaveResult SaveNewStatFile(const fs::path& path, const StatImage& image) {
    std::string temporary;
    const auto blocks = {std::span<const std::uint8_t>(image.flash.data(), kFlashSize),
                         std::span<const std::uint8_t>(image.timer.data(), kTimerSize)};
    if (const int error = WriteTemporary(path, blocks, NewFileMode(), temporary); error != 0)
        return {path.string(), error};
    int error = EEXIST;
    fs::path name;
    for (int n = 1; error == EEXIST && n < 10000; ++n) {
        name = Numbered(path, n);
        error = TakeFreeName(temporary, name);
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return {path.string(), error};
    }
    SyncFolder(name);
    return {name.string(), 0};
}

std::string CannotCreateMessage(const std::string& path, int error) {
    return CannotCreateMessage(path) + ": " + SystemReason(error);
}

}  // namespace quorlex
