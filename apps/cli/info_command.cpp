/*
 * Prints a statistics file's meter information as one JSON object: the serial number, the version
 * text converted to UTF-8, and an array of the active systems, each serialized by SystemJson from
 * the decoded device info that the --old-brena flag selects.
 */
#include <ostream>

#include "command.h"
#include "conversions/json_text.h"
#include "image_file.h"
#include "options.h"
#include "stats/cp1251.h"
#include "stats/dev_info.h"

namespace quorlex::cli {

namespace {

// One system as a JSON object; number is the caller's 1-based system index, and the arrays and
// dTmin go through the shared JSON helpers.
std::string SystemJson(int number, const SystemInfo& sys) {
    return "{\"number\":" + std::to_string(number) + ",\"type\":" + std::to_string(sys.type) +
           ",\"flowChannels\":" + JsonArray(sys.flowChannels) +
           ",\"tempChannels\":" + JsonArray(sys.tempChannels) +
           ",\"pressChannels\":" + JsonArray(sys.pressChannels) +
           ",\"channelMarks\":" + JsonArray(sys.channelMarks) + ",\"gmin\":" + JsonArray(sys.gmin) +
           ",\"gmax\":" + JsonArray(sys.gmax) + ",\"dTmin\":" + JsonNumber(sys.dTmin) +
           ",\"du\":" + JsonArray(sys.du) +
           ",\"linkedSystem\":" + std::to_string(sys.linkedSystem) + "}";
}

}  // namespace

int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto options = ParseOptions(args, {}, {"old-brena"}, err);
    if (!options) return kUsageError;
    const auto image = LoadImage(options->file, err);
    if (!image) return kFileError;

    const DevInfo info = GetDevInfo(*image, options->has("old-brena"));
    // The version text is the meter's 16 bytes in its code page, Windows-1251.
    out << "{\"serialNumber\":" << info.serialNumber
        << ",\"versionText\":" << JsonString(Cp1251ToUtf8(info.versionText)) << ",\"systems\":[";
    // Systems are numbered from 1 to kMaxSystems and inactive ones are skipped, so commas follow
    // this flag rather than s; with systems 2 and 4 active, the array holds two objects.
    bool first = true;
    for (int s = 1; s <= kMaxSystems; ++s) {
        if (!info.active(s)) continue;
        out << (first ? "" : ",") << SystemJson(s, info.system(s));
        first = false;
    }
    out << "]}\n";
    return kOk;
}

}  // namespace quorlex::cli
