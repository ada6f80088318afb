#include <string_view>
#include <utility>

#include "command.h"
#include "image_file.h"
#include "json.h"
#include "options.h"
#include "stats/record_index.h"

namespace quorlex::cli {

namespace {

// One record as a line of JSON.
void WriteRecord(JsonWriter& json, int position, std::uint32_t offset, const std::uint8_t* stamp,
                 const DecodedValues& v) {
    json.Text("{\"pos\":");
    json.Integer(position);
    json.Text(",\"offset\":");
    json.Integer(offset);
    // The record stamp's bytes as stored: day.month.year hour.
    char text[] = ",\"stamp\":\"DD.MM.YY HH\"";
    WriteHexByte(text + 10, stamp[1]);
    WriteHexByte(text + 13, stamp[2]);
    WriteHexByte(text + 16, stamp[3]);
    WriteHexByte(text + 19, stamp[0]);
    json.Text({text, sizeof text - 1});
    const std::pair<std::string_view, const std::array<double, 4>*> channels[] = {
        {",\"heat\":", &v.heat},     {",\"heatInc\":", &v.heatInc},
        {",\"mass\":", &v.mass},     {",\"massInc\":", &v.massInc},
        {",\"volume\":", &v.volume}, {",\"volumeInc\":", &v.volumeInc},
        {",\"temp\":", &v.temp},     {",\"press\":", &v.press}};
    for (const auto& [name, values] : channels) {
        json.Text(name);
        json.Array(*values);
    }
    json.Text(",\"timeTotal\":");
    json.Array(v.timeTotal);
    json.Text(",\"timeInc\":");
    json.Array(v.timeInc);
    json.Text(",\"flags\":");
    json.String(v.flagsText);
    json.Text("}");
    json.EndLine();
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
    JsonWriter json(out);
    for (int pos = area.first; pos < area.first + area.sorted; ++pos) {
        if (index[pos].key == kInvalidKey) continue;
        const DecodedValues v = DecodeRecord(*image, info, index, pos, *system, area.first);
        WriteRecord(json, pos, index[pos].offset, image->flash.data() + index[pos].offset, v);
    }
    return kOk;
}

}  // namespace quorlex::cli
