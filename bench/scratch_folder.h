// A folder of a benchmark's own under the temporary folder, removed with everything in it when
// the benchmark is done with it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace quorlex::bench {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name) {
        std::string pattern = std::filesystem::temp_directory_path() / (name + "-XXXXXX");
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace quorlex::bench
