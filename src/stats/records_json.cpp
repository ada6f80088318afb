/*
 * Writes decoded rows as JSON through a JsonWriter. WriteRecordJson emits one object per row, and
 * RecordJson wraps it in a string. WriteRecordsJson emits the export's heading and then each row's
 * object on its own line. A row with no previous record is written from a copy whose increments
 * ForgetIncrements has cleared, so the row itself is left unchanged.
 */
#include "stats/records_json.h"

#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

#include "conversions/conversions.h"
#include "conversions/json_text.h"

namespace quorlex {

const char* DataTypeName(DataType type) {
    switch (type) {
        case DataType::Hourly:
            return "hourly";
        case DataType::Monthly:
            return "monthly";
        case DataType::Daily:
            break;
    }
    // Daily, and any value outside the listed enumerators, is named "daily".
    return "daily";
}

void WriteRecordJson(JsonWriter& json, const RecordRow& row) {
    // The first record of an area: its increments are unknown (null).
    std::optional<DecodedValues> first;
    if (!row.hasPrevious) ForgetIncrements(first.emplace(row.values));
    const DecodedValues& v = first ? *first : row.values;
    json.Text("{\"pos\":");
    json.Integer(row.position);
    json.Text(",\"offset\":");
    json.Integer(row.offset);
    // The record stamp's bytes as stored: day.month.year hour.
    char text[] = ",\"stamp\":\"DD.MM.YY HH\"";
    WriteHexByte(text + 10, row.stamp[1]);
    WriteHexByte(text + 13, row.stamp[2]);
    WriteHexByte(text + 16, row.stamp[3]);
    WriteHexByte(text + 19, row.stamp[0]);
    // The size minus one leaves out the array's terminating zero.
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
}

std::string RecordJson(const RecordRow& row) {
    std::ostringstream text;
    {
        // The writer's scope closes before the stream's text is taken, so whatever it writes on
        // destruction is included.
        JsonWriter json(text);
        WriteRecordJson(json, row);
    }
    return std::move(text).str();
}

void WriteRecordsJson(const RecordsExport& records, std::ostream& out) {
    JsonWriter json(out);
    json.Text("{\"model\":");
    json.String(ModelName(records.model));
    json.Text(",\"serialNumber\":");
    json.Integer(records.serialNumber);
    json.Text(",\"area\":\"");
    json.Text(DataTypeName(records.type));
    json.Text("\",\"system\":");
    json.Integer(records.system);
    json.Text(",\"records\":[");
    // The first record follows a bare line break and later ones ",\n", so no record has a trailing
    // comma; with no rows the array is "[\n]".
    std::string_view separator = "\n";
    for (const RecordRow& row : records.rows) {
        json.Text(separator);
        WriteRecordJson(json, row);
        separator = ",\n";
    }
    json.Text("\n]}\n");
}

}  // namespace quorlex
