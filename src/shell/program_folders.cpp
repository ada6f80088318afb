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
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// XDG variables count only when they hold an absolute path.
std::optional<fs::path> XdgFolder(const std::optional<std::string>& variable) {
    if (!variable || variable->empty() || fs::path(*variable).is_relative()) return std::nullopt;
    return fs::path(*variable);
}

ProgramFolders AllIn(const fs::path& folder) {
    return {folder / "Quorlex.ini", folder / "Data", folder / "logs", folder / "Templates"};
}

}  // namespace

FolderInputs CurrentFolderInputs() {
    FolderInputs inputs;
    std::error_code ec;
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    inputs.executableFolder = ec ? fs::current_path(ec) : executable.parent_path();
    inputs.executableFolderWritable = ::access(inputs.executableFolder.c_str(), W_OK) == 0;
    inputs.templatesBesideExecutable = fs::is_directory(inputs.executableFolder / "Templates", ec);
    inputs.quorlexHome = Environment("QUORLEX_HOME");
    // A relative home is taken from the folder the program starts in, and stays so.
    if (inputs.quorlexHome && !inputs.quorlexHome->empty())
        inputs.quorlexHome = fs::absolute(*inputs.quorlexHome, ec).string();
    if (inputs.quorlexHome)
        inputs.templatesInQuorlexHome = fs::is_directory(fs::path(*inputs.quorlexHome) / "Templates", ec);
    inputs.xdgConfigHome = Environment("XDG_CONFIG_HOME");
    inputs.xdgDataHome = Environment("XDG_DATA_HOME");
    inputs.home = Environment("HOME");
    if (!inputs.home || inputs.home->empty()) {
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
            inputs.home = std::string(user->pw_dir);
    }
    return inputs;
}

ProgramFolders ResolveProgramFolders(const FolderInputs& inputs) {
    if (inputs.quorlexHome && !inputs.quorlexHome->empty()) {
        ProgramFolders folders = AllIn(*inputs.quorlexHome);
        if (!inputs.templatesInQuorlexHome && inputs.templatesBesideExecutable)
            folders.templates = inputs.executableFolder / "Templates";
        return folders;
    }
    if (inputs.executableFolderWritable) return AllIn(inputs.executableFolder);

    // Without a home folder there is nowhere else to go but beside the executable.
    const std::optional<fs::path> home =
        inputs.home && !inputs.home->empty() ? std::optional<fs::path>(*inputs.home) : std::nullopt;
    const auto config = XdgFolder(inputs.xdgConfigHome);
    const auto data = XdgFolder(inputs.xdgDataHome);
    if (!home && (!config || !data)) return AllIn(inputs.executableFolder);

    const fs::path configFolder = (config ? *config : *home / ".config") / "quorlex";
    const fs::path dataFolder = (data ? *data : *home / ".local" / "share") / "quorlex";
    ProgramFolders folders;
    folders.settingsFile = configFolder / "Quorlex.ini";
    folders.data = dataFolder / "Data";
    folders.logs = dataFolder / "logs";
    folders.templates = inputs.templatesBesideExecutable ? inputs.executableFolder / "Templates"
                                                         : dataFolder / "Templates";
    return folders;
}

ProgramFolders LocateProgramFolders() { return ResolveProgramFolders(CurrentFolderInputs()); }

std::optional<std::string> CreateFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec && fs::is_directory(folder, ec)) return std::nullopt;
    return "Невозможно создать папку " + folder.string();
}

}  // namespace quorlex
