// Statistics files are written whole or not at all, and a new read never replaces a file.
#include "stats/stat_file_save.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "conversions/system_reason.h"
#include "temp_dir.h"

namespace quorlex::testing {
namespace {

namespace fs = std::filesystem;

StatImage Marked(std::uint8_t mark) {
    StatImage image;
    image.model = Model::Brena;
    image.flash[0] = mark;
    image.timer[kTimerSize - 1] = mark;
    return image;
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SaveNewStatFile, TakesTheFirstFreeNumberedName) {
    TempDir dir;
    const fs::path name = dir.path() / "00012345-2008-03-17@14-05.Brena";
    for (std::uint8_t mark = 1; mark <= 3; ++mark) {
        const SaveResult saved = SaveNewStatFile(name, Marked(mark));
        ASSERT_TRUE(saved) << saved.error;
    }
    EXPECT_EQ(Names(dir.path()),
              (std::vector<std::string>{"00012345-2008-03-17@14-05-2.Brena",
                                        "00012345-2008-03-17@14-05-3.Brena",
                                        "00012345-2008-03-17@14-05.Brena"}));
    for (const auto& [file, mark] : {std::pair{"00012345-2008-03-17@14-05.Brena", 1},
                                     std::pair{"00012345-2008-03-17@14-05-3.Brena", 3}}) {
        StatImage back;
        ASSERT_TRUE(LoadStatFile((dir.path() / file).string(), back).ok());
        EXPECT_EQ(back.flash[0], mark) << file;
        EXPECT_EQ(back.timer[kTimerSize - 1], mark) << file;
        EXPECT_EQ(fs::file_size(dir.path() / file), kStatFileSize);
    }
}

TEST(SaveStatFile, ReplacesWhatTheNameHeld) {
    TempDir dir;
    const fs::path name = dir.path() / "copy.Orla";
    ASSERT_TRUE(SaveStatFile(name, Marked(1)));
    ASSERT_TRUE(SaveStatFile(name, Marked(2)));
    StatImage back;
    ASSERT_TRUE(LoadStatFile(name.string(), back).ok());
    EXPECT_EQ(back.flash[0], 2);
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"copy.Orla"});
}

fs::perms PermissionsOf(const fs::path& file) {
    return fs::status(file).permissions() & fs::perms::mask;
}

// Files the program writes can be read by others as the file mode mask allows, as any other
// program's; a file that is replaced keeps the permissions it had.
TEST(SaveStatFile, PermissionsFollowTheMaskOrTheReplacedFile) {
    TempDir dir;
    const mode_t previous = ::umask(027);
    const fs::path read = dir.path() / "read.Brena", saved = dir.path() / "saved.Orla";
    ASSERT_TRUE(SaveNewStatFile(read, Marked(1)));
    ASSERT_TRUE(SaveStatFile(saved, Marked(1)));
    ::umask(previous);
    for (const fs::path& file : {read, saved})
        EXPECT_EQ(PermissionsOf(file), fs::perms(0640)) << file;

    fs::permissions(saved, fs::perms(0604));
    ASSERT_TRUE(SaveStatFile(saved, Marked(2)));
    ASSERT_TRUE(SaveFileWhole(dir.path() / "export.csv", "a;b\r\n"));
    EXPECT_EQ(PermissionsOf(saved), fs::perms(0604));
    EXPECT_EQ(PermissionsOf(dir.path() / "export.csv"), fs::perms(0666) & ~fs::perms(previous));
}

// A folder that is missing or is a file: the system's reason, and nothing left behind.
TEST(SaveNewStatFile, AFolderThatCannotTakeTheFile) {
    TempDir dir;
    std::ofstream(dir.path() / "plain").put('x');
    const struct {
        const char* name;
        fs::path path;
        int error;
    } cases[] = {
        {"missing folder", dir.path() / "missing" / "a.Brena", ENOENT},
        {"folder is a file", dir.path() / "plain" / "a.Brena", ENOTDIR},
    };
    for (const auto& c : cases) {
        const SaveResult saved = SaveNewStatFile(c.path, Marked(1));
        EXPECT_FALSE(saved) << c.name;
        EXPECT_EQ(saved.error, c.error) << c.name;
        EXPECT_EQ(CannotCreateMessage(saved.path, saved.error),
                  "Невозможно создать файл " + c.path.string() + ": " +
                      SystemReason(c.error));
    }
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"plain"});
}

// The error of a save in a child process whose files may not grow beyond 100000 bytes (a size
// limit stands in for a full disc); -1 when the child did not end as it should.
int OnAFullDisc(const std::function<SaveResult()>& save) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100000, 100000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(std::min(save().error, 255));
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A disc that takes only part of the file (a size limit stands in for a full disc): no file
// under the name, no short file, no temporary file left behind.
TEST(SaveNewStatFile, ADiscThatRunsFullLeavesNoShortFile) {
    TempDir dir;
    const fs::path name = dir.path() / "full.Brena";
    EXPECT_EQ(OnAFullDisc([&] { return SaveNewStatFile(name, Marked(1)); }), EFBIG);
    EXPECT_TRUE(Names(dir.path()).empty());
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An export replaces the file it names; a disc that runs full keeps the file as it was.
TEST(SaveFileWhole, ReplacesTheFileOrKeepsItWhole) {
    TempDir dir;
    const fs::path name = dir.path() / "records.csv";
    ASSERT_TRUE(SaveFileWhole(name, "old"));
    const std::string text(200000, 'x');
    ASSERT_TRUE(SaveFileWhole(name, std::string_view("a\0b", 3)));
    EXPECT_EQ(ReadAll(name), std::string("a\0b", 3));

    EXPECT_EQ(OnAFullDisc([&] { return SaveFileWhole(name, text); }), EFBIG);
    EXPECT_EQ(ReadAll(name), std::string("a\0b", 3));
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"records.csv"});
}

}  // namespace
}  // namespace quorlex::testing
