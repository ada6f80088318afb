// The views of a statistics file: the table of raw records, the technical information and
// the current readings of its timer region, printed cell for cell as their windows show them.
#include <ostream>

#include "command.h"
#include "grid_output.h"
#include "image_file.h"
#include "options.h"
#include "stats/current_readings.h"
#include "stats/stat_table.h"
#include "stats/tech_info.h"

namespace quorlex::cli {

int RunTable(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto options = ParseOptions(args, {"area", "index"}, {}, err);
    if (!options) return kUsageError;
    const auto dataType = ParseArea(options->values.at("area"), "неизвестная область", err);
    if (!dataType) return kUsageError;
    const auto index = ParseSystemNumber("index", options->values.at("index"), err);
    if (!index) return kUsageError;
    const auto image = LoadImage(options->file, err);
    if (!image) return kFileError;
    // The window offers no buttons past the model's indexes.
    if (*index > StatTableIndexCount(image->model)) {
        err << "индекс " << *index << " недоступен для " << ModelName(image->model) << " (1.."
            << StatTableIndexCount(image->model) << ")\n";
        return kUsageError;
    }
    PrintGrid(StatTable(*image, AreaOf(*dataType), *index), false, out);
    return kOk;
}

namespace {

// A view of the file's timer region: the file alone, then the grid with its caption.
template <class Decode>
int RunTimerView(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 Decode decode) {
    const auto options = ParseOptions(args, {}, {}, err);
    if (!options) return kUsageError;
    const auto image = LoadImage(options->file, err);
    if (!image) return kFileError;
    PrintGrid(decode(image->timer.data(), image->model, SettingsTypeNames(image->model)), true,
              out);
    return kOk;
}

}  // namespace

int RunTech(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunTimerView(
        args, out, err,
        [](const std::uint8_t* timer, Model model, const std::vector<std::string>& names) {
            return DecodeTechInfo(timer, model, names).grid;
        });
}

int RunCurrentFile(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunTimerView(args, out, err, DecodeCurrentReadings);
}

}  // namespace quorlex::cli
