/*
 * Gathers what the folder choice depends on into FolderInputs and turns those inputs into
 * ProgramFolders. CurrentFolderInputs reads the executable's path, the file system and the
 * environment. ResolveProgramFolders uses those inputs alone: UserFolders picks the settings,
 * data, logs and templates paths, and ResolveProgramFolders then adds the help file.
 * LocateProgramFolders chains the two for this process.
 */
#include "shell/program_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace quorlex {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable stays distinct from one set to an empty text, although the callers below
    // treat both as unset.
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// XDG variables count only when they hold an absolute path.
std::optional<fs::path> XdgFolder(const std::optional<std::string>& variable) {
    if (!variable || variable->empty() || fs::path(*variable).is_relative()) return std::nullopt;
    return fs::path(*variable);
}

constexpr const char* kHelpFile = "Quorlex.html";

ProgramFolders AllIn(const fs::path& folder) {
    // The help path is left empty here, and ResolveProgramFolders fills it.
    return {folder / "Quorlex.ini", folder / "Data", folder / "logs", folder / "Templates", {}};
}

// The report templates the program comes with, beside it or in its installed tree.
std::optional<fs::path> ShippedTemplates(const FolderInputs& inputs) {
    // Templates beside the executable take precedence over the installed tree.
    if (inputs.templatesBesideExecutable) return inputs.executableFolder / "Templates";
    if (inputs.installedShare) return *inputs.installedShare / "Templates";
    return std::nullopt;
}

// The folders of the user's files; "Templates" the user's own or the program's.
ProgramFolders UserFolders(const FolderInputs& inputs) {
    const std::optional<fs::path> shipped = ShippedTemplates(inputs);
    // QUORLEX_HOME comes before both the executable's folder and the XDG folders.
    if (inputs.quorlexHome && !inputs.quorlexHome->empty()) {
        ProgramFolders folders = AllIn(*inputs.quorlexHome);
        if (!inputs.templatesInQuorlexHome && shipped) folders.templates = *shipped;
        return folders;
    }
    // An executable folder with share/quorlex beside it is not used, even when it is writable.
    if (inputs.executableFolderWritable && !inputs.installedShare)
        return AllIn(inputs.executableFolder);

    // Without a home folder there is nowhere else to go but beside the executable.
    const std::optional<fs::path> home =
        inputs.home && !inputs.home->empty() ? std::optional<fs::path>(*inputs.home) : std::nullopt;
    const auto config = XdgFolder(inputs.xdgConfigHome);
    const auto data = XdgFolder(inputs.xdgDataHome);
    // Both XDG folders set is enough without a home, and a home fills in whichever is missing, so
    // *home below is read only when it is there.
    if (!home && (!config || !data)) {
        ProgramFolders folders = AllIn(inputs.executableFolder);
        if (shipped) folders.templates = *shipped;
        return folders;
    }

    // Example: HOME=/home/u with no XDG variables gives /home/u/.config/quorlex/Quorlex.ini, with
    // "Data" and "logs" in /home/u/.local/share/quorlex.
    const fs::path configFolder = (config ? *config : *home / ".config") / "quorlex";
    const fs::path dataFolder = (data ? *data : *home / ".local" / "share") / "quorlex";
    ProgramFolders folders;
    folders.settingsFile = configFolder / "Quorlex.ini";
    folders.data = dataFolder / "Data";
    folders.logs = dataFolder / "logs";
    folders.templates = shipped ? *shipped : dataFolder / "Templates";
    return folders;
}

}  // namespace

FolderInputs CurrentFolderInputs() {
    FolderInputs inputs;
    std::error_code ec;
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    // When /proc/self/exe cannot be read, the folder the program starts in stands for the
    // executable's.
    inputs.executableFolder = ec ? fs::current_path(ec) : executable.parent_path();
    inputs.executableFolderWritable = ::access(inputs.executableFolder.c_str(), W_OK) == 0;
    inputs.templatesBesideExecutable = fs::is_directory(inputs.executableFolder / "Templates", ec);
    inputs.helpBesideExecutable = fs::is_regular_file(inputs.executableFolder / kHelpFile, ec);
    // For /usr/bin/quorlex this looks at /usr/share/quorlex.
    const fs::path share = inputs.executableFolder.parent_path() / "share" / "quorlex";
    if (fs::is_directory(share, ec)) inputs.installedShare = share;
    inputs.quorlexHome = Environment("QUORLEX_HOME");
    // A relative home is taken from the folder the program starts in, and stays so.
    if (inputs.quorlexHome && !inputs.quorlexHome->empty())
        inputs.quorlexHome = fs::absolute(*inputs.quorlexHome, ec).string();
    if (inputs.quorlexHome)
        inputs.templatesInQuorlexHome =
            fs::is_directory(fs::path(*inputs.quorlexHome) / "Templates", ec);
    inputs.xdgConfigHome = Environment("XDG_CONFIG_HOME");
    inputs.xdgDataHome = Environment("XDG_DATA_HOME");
    inputs.home = Environment("HOME");
    if (!inputs.home || inputs.home->empty()) {
        // With HOME unset or empty, the current user's password entry gives the home folder.
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
            inputs.home = std::string(user->pw_dir);
    }
    return inputs;
}

ProgramFolders ResolveProgramFolders(const FolderInputs& inputs) {
    ProgramFolders folders = UserFolders(inputs);
    // The help lies beside the executable when it is there or when the program is not installed,
    // else in share/quorlex.
    folders.help = inputs.helpBesideExecutable || !inputs.installedShare
                       ? inputs.executableFolder / kHelpFile
                       : *inputs.installedShare / kHelpFile;
    return folders;
}

ProgramFolders LocateProgramFolders() { return ResolveProgramFolders(CurrentFolderInputs()); }

std::optional<std::string> CreateFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // create_directories reports no error for a folder that already exists, so that counts as
    // success; a file in the folder's place fails the is_directory check.
    if (!ec && fs::is_directory(folder, ec)) return std::nullopt;
    return "Невозможно создать папку " + folder.string();
}

}  // namespace quorlex
