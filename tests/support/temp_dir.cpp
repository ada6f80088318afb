#include "temp_dir.h"

#include <unistd.h>

#include <atomic>

namespace quorlex::testing {

TempDir::TempDir() {
    // Unique within the process by the counter, across processes by the process number.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("quorlex-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace quorlex::testing
