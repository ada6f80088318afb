/*
 * Prints, one per line, the date list a statistics window would show for one archive area of a
 * file: the words are parsed, the area checked, the file loaded, then a window model is filled
 * with the image and switched to that area before its lines are read.
 */
#include <chrono>
#include <ostream>

#include "command.h"
#include "image_file.h"
#include "options.h"

namespace quorlex::cli {

int RunDays(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto options = ParseOptions(args, {"area"}, {"hide-first"}, err);
    if (!options) return kUsageError;
    const auto area = ParseArea(options->values.at("area"), "неизвестная область", err);
    if (!area) return kUsageError;
    auto image = LoadImage(options->file, err);
    if (!image) return kFileError;

    // The pickers play no part in the list; any date serves.
    const Date anyDay{std::chrono::year{2000}, std::chrono::January, std::chrono::day{1}};
    StatWindowModel window(anyDay, {.hideFirst = options->has("hide-first"), .oldBrena = false});
    window.Fill(std::move(*image));
    window.SetDataType(*area);
    for (const std::string& line : window.lines()) out << line << '\n';
    return kOk;
}

}  // namespace quorlex::cli
