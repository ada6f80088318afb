// Where the settings file, "Data", "logs" and "Templates" live.
#include "shell/program_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "temp_folder.h"

namespace quorlex {
namespace {

namespace fs = std::filesystem;

// A program under /opt with a home, and every other field at its default. The tests treat those
// defaults as not writable, unset and with nothing found beside the program. Tests change fields
// on the copy they get.
FolderInputs Installed() {
    FolderInputs inputs;
    inputs.executableFolder = "/opt/quorlex";
    inputs.home = "/home/ivan";
    return inputs;
}

// bin/quorlex with share/quorlex beside bin, as `make install` and the package lay it out.
FolderInputs InstalledTree() {
    // Setting installedShare is what makes the layout count as installed. The tests show it
    // supplies templates and help and keeps user files out of the executable folder.
    FolderInputs inputs;
    inputs.executableFolder = "/usr/bin";
    inputs.installedShare = "/usr/share/quorlex";
    inputs.home = "/root";
    return inputs;
}

// Compares the four user-facing locations at once. Help is checked separately where it matters.
void ExpectFolders(const ProgramFolders& folders, const fs::path& settings, const fs::path& data,
                   const fs::path& logs, const fs::path& templates) {
    EXPECT_EQ(folders.settingsFile, settings);
    EXPECT_EQ(folders.data, data);
    EXPECT_EQ(folders.logs, logs);
    EXPECT_EQ(folders.templates, templates);
}

// QUORLEX_HOME wins over a writable executable folder and an XDG config home. With no templates
// beside the program and no installed share, the templates also go under it.
TEST(ProgramFolders, QuorlexHomeHoldsEverything) {
    FolderInputs inputs = Installed();
    inputs.executableFolderWritable = true;
    inputs.xdgConfigHome = "/xdg/config";
    inputs.quorlexHome = "/srv/q";
    ExpectFolders(ResolveProgramFolders(inputs), "/srv/q/Quorlex.ini", "/srv/q/Data", "/srv/q/logs",
                  "/srv/q/Templates");
}

// A home of one's own keeps the program's templates, wherever they are, unless it brings its own.
struct ShippedTemplatesCase {
    const char* name;
    FolderInputs inputs;
    fs::path templates;
};

class QuorlexHomeTemplates : public ::testing::TestWithParam<ShippedTemplatesCase> {};

// Data and settings stay in the home for every row, and only the templates move. Shipped templates
// are used until templatesInQuorlexHome says the home has its own.
TEST_P(QuorlexHomeTemplates, AreTheProgramsUnlessTheHomeHasSome) {
    FolderInputs inputs = GetParam().inputs;
    inputs.quorlexHome = "/srv/q";
    EXPECT_EQ(ResolveProgramFolders(inputs).templates, GetParam().templates);
    EXPECT_EQ(ResolveProgramFolders(inputs).data, "/srv/q/Data");
    EXPECT_EQ(ResolveProgramFolders(inputs).settingsFile, "/srv/q/Quorlex.ini");
    inputs.templatesInQuorlexHome = true;
    EXPECT_EQ(ResolveProgramFolders(inputs).templates, "/srv/q/Templates");
}

FolderInputs WithTemplatesBeside(FolderInputs inputs) {
    inputs.templatesBesideExecutable = true;
    return inputs;
}

INSTANTIATE_TEST_SUITE_P(
    ProgramFolders, QuorlexHomeTemplates,
    ::testing::Values(ShippedTemplatesCase{"BesideTheProgram", WithTemplatesBeside(Installed()),
                                           "/opt/quorlex/Templates"},
                      ShippedTemplatesCase{"InTheInstalledTree", InstalledTree(),
                                           "/usr/share/quorlex/Templates"}),
    [](const auto& info) { return std::string(info.param.name); });

// With no home folder of its own, a writable executable folder holds everything, like a portable
// copy.
TEST(ProgramFolders, WritableExecutableFolderIsAPortableInstall) {
    FolderInputs inputs = Installed();
    inputs.executableFolderWritable = true;
    inputs.quorlexHome = "";  // set but empty counts as unset
    ExpectFolders(ResolveProgramFolders(inputs), "/opt/quorlex/Quorlex.ini", "/opt/quorlex/Data",
                  "/opt/quorlex/logs", "/opt/quorlex/Templates");
}

// With an unwritable folder and no XDG values, settings go under ~/.config/quorlex and data, logs
// and templates under ~/.local/share/quorlex.
TEST(ProgramFolders, ReadOnlyInstallUsesTheHomeFolders) {
    ExpectFolders(ResolveProgramFolders(Installed()), "/home/ivan/.config/quorlex/Quorlex.ini",
                  "/home/ivan/.local/share/quorlex/Data", "/home/ivan/.local/share/quorlex/logs",
                  "/home/ivan/.local/share/quorlex/Templates");
}

// Absolute XDG values replace ~/.config and ~/.local/share. Templates found beside the program
// stay there either way.
TEST(ProgramFolders, XdgFoldersWhenSetAbsolute) {
    FolderInputs inputs = Installed();
    inputs.xdgConfigHome = "/xdg/config";
    inputs.xdgDataHome = "/xdg/data";
    inputs.templatesBesideExecutable = true;
    ExpectFolders(ResolveProgramFolders(inputs), "/xdg/config/quorlex/Quorlex.ini",
                  "/xdg/data/quorlex/Data", "/xdg/data/quorlex/logs", "/opt/quorlex/Templates");

    inputs.xdgConfigHome = "relative/config";  // not a valid XDG value: ignored
    // An empty XDG value also counts as unset, so the data fallback under the home returns.
    inputs.xdgDataHome = "";
    ExpectFolders(ResolveProgramFolders(inputs), "/home/ivan/.config/quorlex/Quorlex.ini",
                  "/home/ivan/.local/share/quorlex/Data", "/home/ivan/.local/share/quorlex/logs",
                  "/opt/quorlex/Templates");
}

TEST(ProgramFolders, NoHomeAtAllFallsBackToTheExecutableFolder) {
    FolderInputs inputs = Installed();
    // With no home at all, the executable folder holds everything, even though it is not marked
    // writable.
    inputs.home.reset();
    ExpectFolders(ResolveProgramFolders(inputs), "/opt/quorlex/Quorlex.ini", "/opt/quorlex/Data",
                  "/opt/quorlex/logs", "/opt/quorlex/Templates");
}

// Root may write to /usr/bin, yet an installed program keeps nothing of the user's there.
TEST(ProgramFolders, AnInstalledProgramKeepsTheUsersFilesInTheHomeFoldersEvenWhereItMayWrite) {
    FolderInputs inputs = InstalledTree();
    inputs.executableFolderWritable = true;
    const ProgramFolders folders = ResolveProgramFolders(inputs);
    ExpectFolders(folders, "/root/.config/quorlex/Quorlex.ini", "/root/.local/share/quorlex/Data",
                  "/root/.local/share/quorlex/logs", "/usr/share/quorlex/Templates");
    // The help file is taken from the installed share as well.
    EXPECT_EQ(folders.help, "/usr/share/quorlex/Quorlex.html");
}

// The program's own files beside it (a build) come before those of an installed tree.
TEST(ProgramFolders, TheProgramsOwnFilesBesideItComeFirst) {
    FolderInputs inputs = InstalledTree();
    inputs.templatesBesideExecutable = true;
    inputs.helpBesideExecutable = true;
    EXPECT_EQ(ResolveProgramFolders(inputs).templates, "/usr/bin/Templates");
    EXPECT_EQ(ResolveProgramFolders(inputs).help, "/usr/bin/Quorlex.html");
}

// Where the help is in neither place, the message names the file beside the program.
TEST(ProgramFolders, TheHelpIsBesideTheProgramUnlessItIsInstalled) {
    FolderInputs inputs = Installed();
    // There is no help beside the program and no installed share, but the path beside the program
    // is still returned so a message can name it.
    EXPECT_EQ(ResolveProgramFolders(inputs).help, "/opt/quorlex/Quorlex.html");
    inputs.helpBesideExecutable = true;
    EXPECT_EQ(ResolveProgramFolders(inputs).help, "/opt/quorlex/Quorlex.html");
}

TEST(ProgramFolders, AnInstalledProgramWithoutAnyHomeStillFindsItsTemplates) {
    FolderInputs inputs = InstalledTree();
    inputs.home.reset();
    // With no home, the user files fall back to /usr/bin, while the templates still come from the
    // installed share.
    ExpectFolders(ResolveProgramFolders(inputs), "/usr/bin/Quorlex.ini", "/usr/bin/Data",
                  "/usr/bin/logs", "/usr/share/quorlex/Templates");
}

// Sets QUORLEX_HOME for this process and makes both real lookups. It restores the earlier value,
// or unsets it, straight after the calls and before any check runs.
TEST(ProgramFolders, ThisProcessReadsItsExecutableAndEnvironment) {
    const char* saved = std::getenv("QUORLEX_HOME");
    // The value is copied because a later setenv may invalidate the pointer getenv returned.
    const std::string previous = saved ? saved : "";
    ::setenv("QUORLEX_HOME", "/tmp/quorlex-home-test", 1);
    const FolderInputs inputs = CurrentFolderInputs();
    const ProgramFolders folders = LocateProgramFolders();
    if (saved)
        ::setenv("QUORLEX_HOME", previous.c_str(), 1);
    else
        ::unsetenv("QUORLEX_HOME");

    // The expected folder is that of the resolved /proc/self/exe link, so symlinks to the binary
    // do not change it.
    EXPECT_EQ(inputs.executableFolder, fs::canonical("/proc/self/exe").parent_path());
    EXPECT_EQ(inputs.quorlexHome, "/tmp/quorlex-home-test");
    EXPECT_EQ(folders.settingsFile, "/tmp/quorlex-home-test/Quorlex.ini");
    EXPECT_EQ(folders.data, "/tmp/quorlex-home-test/Data");
}

// A relative QUORLEX_HOME is taken from the folder the program starts in: the paths the
// program prints are whole.
TEST(ProgramFolders, ARelativeHomeIsTakenFromTheWorkingFolder) {
    const char* saved = std::getenv("QUORLEX_HOME");
    const std::string previous = saved ? saved : "";
    ::setenv("QUORLEX_HOME", "demo-home", 1);
    const ProgramFolders folders = LocateProgramFolders();
    if (saved)
        ::setenv("QUORLEX_HOME", previous.c_str(), 1);
    else
        ::unsetenv("QUORLEX_HOME");
    // The relative value is joined onto the working folder, so the result is absolute.
    EXPECT_EQ(folders.data, fs::current_path() / "demo-home" / "Data");
}

class CreateFolderTest : public testing::TempFolderTest {};

// CreateFolder returns no message on success, also when the folder already exists, and it makes
// missing parents.
TEST_F(CreateFolderTest, CreatesNestedFoldersAndAcceptsExistingOnes) {
    const fs::path data = folder_ / "home" / "Data";
    EXPECT_EQ(CreateFolder(data), std::nullopt);
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(CreateFolder(data), std::nullopt);
}

// A file where a folder should be makes both that folder and any folder beneath it fail. Each
// failure is reported with its full path, and the file itself keeps its bytes.
TEST_F(CreateFolderTest, ReportsAFolderThatCannotBeMade) {
    WriteRaw(folder_ / "Data", "a file in the way");
    EXPECT_EQ(CreateFolder(folder_ / "Data"),
              "Невозможно создать папку " + (folder_ / "Data").string());
    EXPECT_EQ(CreateFolder(folder_ / "Data" / "inner"),
              "Невозможно создать папку " + (folder_ / "Data" / "inner").string());
    EXPECT_EQ(ReadRaw(folder_ / "Data"), "a file in the way");
}

}  // namespace
}  // namespace quorlex
