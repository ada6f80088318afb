#include <cstdio>
#include <ostream>

#include "command.h"
#include "image_file.h"
#include "json.h"
#include "options.h"
#include "stats/record_index.h"

namespace quorlex::cli {

namespace {

// The record stamp's bytes as stored: day.month.year hour.
std::string StampText(const std::uint8_t* stamp) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2X.%.2X.%.2X %.2X", unsigned(stamp[1]), unsigned(stamp[2]),
                  unsigned(stamp[3]), unsigned(stamp[0]));
    return text;
}

std::string RecordJson(int position, std::uint32_t offset, const std::uint8_t* stamp,
                       const DecodedValues& v) {
    return "{\"pos\":" + std::to_string(position) + ",\"offset\":" + std::to_string(offset) +
           ",\"stamp\":\"" + StampText(stamp) + "\",\"heat\":" + JsonArray(v.heat) +
           ",\"heatInc\":" + JsonArray(v.heatInc) + ",\"mass\":" + JsonArray(v.mass) +
           ",\"massInc\":" + JsonArray(v.massInc) + ",\"volume\":" + JsonArray(v.volume) +
           ",\"volumeInc\":" + JsonArray(v.volumeInc) + ",\"temp\":" + JsonArray(v.temp) +
           ",\"press\":" + JsonArray(v.press) + ",\"timeTotal\":" + JsonArray(v.timeTotal) +
           ",\"timeInc\":" + JsonArray(v.timeInc) + ",\"flags\":" + JsonString(v.flagsText) + "}";
}

}  // namespace

int RunRecords(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto options = ParseOptions(args, {"area", "system"}, {"old-brena"}, err);
    if (!options) return kUsageError;
    const auto dataType = ParseArea(options->values.at("area"), "неизвестная область", err);
    if (!dataType) return kUsageError;
    const auto system = ParseSystemNumber("system", options->values.at("system"), err);
    if (!system) return kUsageError;
    const auto image = LoadImage(options->file, err);
    if (!image) return kFileError;

    const RecordIndex index = ISortStatData(*image);
    const DevInfo info = GetDevInfo(*image, options->has("old-brena"));
    const AreaSlots& area = LayoutOf(image->model).area(AreaOf(*dataType));
    for (int pos = area.first; pos < area.first + area.sorted; ++pos) {
        if (index[pos].key == kInvalidKey) continue;
        const DecodedValues v = DecodeRecord(*image, info, index, pos, *system, area.first);
        out << RecordJson(pos, index[pos].offset, image->flash.data() + index[pos].offset, v)
            << '\n';
    }
    return kOk;
}

}  // namespace quorlex::cli
