/*
 * Reads a file whole in binary mode, and writes a test image as its flash bytes followed by its
 * timer bytes, zero-padded or cut to the requested length.
 */
#include "test_files.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace quorlex::testing {

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteImageFile(const std::filesystem::path& path, const StatImage& image, std::size_t size) {
    std::vector<std::uint8_t> bytes(image.flash);
    bytes.insert(bytes.end(), image.timer.begin(), image.timer.end());
    bytes.resize(size, 0);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace quorlex::testing
