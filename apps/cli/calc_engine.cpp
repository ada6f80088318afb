#include "calc_engine.h"

#include <dlfcn.h>

#include <filesystem>
#include <ostream>

#include "reports/calc/calc_module.h"

namespace quorlex::cli {

namespace fs = std::filesystem;

namespace {

// The module beside the program (a build, a portable copy), else in the installed tree's
// lib/quorlex, which keeps it out of bin; when it is in neither, the one beside the program is
// the one the message names.
fs::path CalcModulePath() {
    std::error_code error;
    const fs::path programFolder = fs::read_symlink("/proc/self/exe", error).parent_path();
    const fs::path beside = programFolder / kCalcModuleFile;
    const fs::path installed = programFolder.parent_path() / "lib" / "quorlex" / kCalcModuleFile;
    if (!fs::exists(beside, error) && fs::exists(installed, error)) return installed;
    return beside;
}

}  // namespace

std::optional<SpreadsheetStarter> LoadCalcStarter(const CalcOptions& options, std::ostream& err) {
    const fs::path module = CalcModulePath();
    // Kept loaded to the end of the process: the starter and what it makes live in it.
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto entry =
        handle ? reinterpret_cast<CalcModuleEntry>(::dlsym(handle, kCalcModuleEntry)) : nullptr;
    if (!entry) {
        err << "Невозможно загрузить модуль LibreOffice Calc " << module.string() << ": "
            << ::dlerror() << '\n';
        return std::nullopt;
    }
    SpreadsheetStarter starter;
    entry(options, starter);
    return starter;
}

}  // namespace quorlex::cli
