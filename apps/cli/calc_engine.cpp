#include "calc_engine.h"

#include <dlfcn.h>

#include <filesystem>
#include <ostream>

#include "reports/calc/calc_module.h"

namespace quorlex::cli {

std::optional<SpreadsheetStarter> LoadCalcStarter(const CalcOptions& options, std::ostream& err) {
    std::error_code error;
    const std::filesystem::path module =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / kCalcModuleFile;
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
