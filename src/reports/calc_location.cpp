/*
 * Finds the engine's program folder from an environment variable or a fixed default. It checks
 * that soffice is executable and that the bridge files exist, and reports the first missing item
 * as a message.
 */
#include "reports/calc_location.h"

#include <unistd.h>

#include <cstdlib>

namespace quorlex {

namespace {

constexpr const char* kDebianProgramFolder = "/usr/lib/libreoffice/program";

}  // namespace

CalcLocation DefaultCalcLocation() {
    const char* folder = std::getenv("QUORLEX_OFFICE_PROGRAM");
    // An empty variable counts as unset.
    return {folder && *folder ? folder : kDebianProgramFolder};
}

std::optional<std::string> MissingCalcPart(const CalcLocation& location) {
    std::error_code ec;
    if (::access(location.soffice().c_str(), X_OK) != 0)
        return "Не найдена программа LibreOffice Calc: " + location.soffice().string();
    // The bridge: its bootstrap file, the type library and the remote protocol's library.
    for (const auto& part : {location.fundamentalrc(), location.program / "types.rdb",
                             location.program / "libbinaryurplo.so"}) {
        // The error code keeps is_regular_file from throwing, and a path it cannot check counts as
        // missing.
        if (!std::filesystem::is_regular_file(part, ec))
            return "Не найден мост UNO к LibreOffice Calc: " + part.string();
    }
    return std::nullopt;
}

}  // namespace quorlex
