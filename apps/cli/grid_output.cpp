/*
 * Writes a view's text grid to a stream, and reads a model's system type names from the settings
 * file, which is located afresh on each call.
 */
#include "grid_output.h"

#include <ostream>

#include "shell/app_settings.h"
#include "shell/ini_file.h"
#include "shell/program_folders.h"

namespace quorlex::cli {

void PrintGrid(const TextGrid& grid, bool withCaption, std::ostream& out) {
    if (withCaption) out << grid.caption << '\n';
    for (const auto& row : grid.cells) {
        // A tab goes only between cells, so a row of three cells gets two tabs and no trailing
        // one.
        for (std::size_t column = 0; column < row.size(); ++column)
            out << (column ? "\t" : "") << row[column];
        out << '\n';
    }
}

std::vector<std::string> SettingsTypeNames(Model model) {
    return SystemTypeNames(ReadAppSettings(IniFile(LocateProgramFolders().settingsFile)), model);
}

}  // namespace quorlex::cli
