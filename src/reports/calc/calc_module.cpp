#include "reports/calc/calc_module.h"

extern "C" [[gnu::visibility("default")]] void QuorlexCalcStarter(
    const quorlex::CalcOptions& options, quorlex::SpreadsheetStarter& starter) {
    starter = quorlex::CalcStarter(options);
}

// The entry point has the type the loader casts it to.
static_assert(std::is_same_v<decltype(&QuorlexCalcStarter), quorlex::CalcModuleEntry>);
