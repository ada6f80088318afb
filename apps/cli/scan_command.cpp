/*
 * Prints ScanDump of the image file line by line; the command takes only a file name, so any
 * --option is rejected as unknown.
 */
#include <ostream>

#include "command.h"
#include "image_file.h"
#include "options.h"
#include "stats/scan_report.h"

namespace quorlex::cli {

int RunScan(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto options = ParseOptions(args, {}, {}, err);
    if (!options) return kUsageError;
    const auto image = LoadImage(options->file, err);
    if (!image) return kFileError;
    for (const std::string& line : ScanDump(*image)) out << line << '\n';
    return kOk;
}

}  // namespace quorlex::cli
