// A fresh folder per test, removed afterwards, with raw file access.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "test_files.h"

namespace quorlex::testing {

class TempFolderTest : public ::testing::Test {
protected:
    // The folder name joins the process id with the suite and test names, so separate test
    // processes and separate tests do not share a folder. Anything left under that name from an
    // earlier run is removed before the folder is made.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';  // parameterised tests carry slashes in their names
        folder_ = std::filesystem::temp_directory_path() /
                  ("quorlex-settings-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void WriteRaw(const std::filesystem::path& file, const std::string& bytes) {
        // Binary mode keeps line ends and code-page bytes exactly as given, and trunc drops any
        // earlier content.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string ReadRaw(const std::filesystem::path& file) {
        return ReadFileBytes(file);
    }

    std::filesystem::path folder_;
};

}  // namespace quorlex::testing
