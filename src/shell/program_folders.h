// Where the program keeps "Quorlex.ini", "Data", "logs" and "Templates", and where its help
// lies. Every other part asks here instead of building paths of its own.
//
// The program's own files (the help "Quorlex.html" and the report "Templates") lie beside
// the executable in a build or a portable copy, and in ../share/quorlex of an installed one
// (bin/quorlex with share/quorlex beside bin).
//
// QUORLEX_HOME, when set, names one folder that holds them all, but for "Templates": the
// program's own ones serve unless that folder has a "Templates" of its own. Otherwise a
// writable folder of the executable holds them all (a portable install), unless the program
// is installed: an installed program's folder is the system's (/usr/bin, /usr/local/bin) even
// where root may write to it. Otherwise the user's XDG folders: the settings in
// $XDG_CONFIG_HOME/quorlex (~/.config/quorlex), "Data" and "logs" in $XDG_DATA_HOME/quorlex
// (~/.local/share/quorlex), and the program's own "Templates" when it has them, else
// "Templates" in that data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quorlex {

struct ProgramFolders {
    std::filesystem::path settingsFile;
    std::filesystem::path data;
    std::filesystem::path logs;
    std::filesystem::path templates;
    std::filesystem::path help;
};

// What the choice depends on; empty optionals are unset variables.
struct FolderInputs {
    std::filesystem::path executableFolder;
    bool executableFolderWritable = false;
    bool templatesBesideExecutable = false;
    bool helpBesideExecutable = false;
    // share/quorlex beside the executable's folder when it is there: the program is installed.
    std::optional<std::filesystem::path> installedShare;
    std::optional<std::string> quorlexHome;
    bool templatesInQuorlexHome = false;
    std::optional<std::string> xdgConfigHome;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
};

// The inputs of this process: /proc/self/exe and the environment.
FolderInputs CurrentFolderInputs();

ProgramFolders ResolveProgramFolders(const FolderInputs& inputs);

// The folders of this process.
ProgramFolders LocateProgramFolders();

// Creates the folder with its parents; on failure returns the user's message
// "Невозможно создать папку " and the folder.
std::optional<std::string> CreateFolder(const std::filesystem::path& folder);

}  // namespace quorlex
