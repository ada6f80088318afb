#include "stats/records_json.h"

#include <cstdio>

#include "conversions/json_text.h"

namespace quorlex {

namespace {

// The record stamp's bytes as stored: day.month.year hour.
std::string StampText(const std::array<std::uint8_t, 4>& stamp) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2X.%.2X.%.2X %.2X", unsigned(stamp[1]), unsigned(stamp[2]),
                  unsigned(stamp[3]), unsigned(stamp[0]));
    return text;
}

}  // namespace

const char* DataTypeName(DataType type) {
    switch (type) {
        case DataType::Hourly:
            return "hourly";
        case DataType::Monthly:
            return "monthly";
        case DataType::Daily:
            break;
    }
    return "daily";
}

std::string RecordJson(const RecordRow& row) {
    const DecodedValues& v = row.values;
    return "{\"pos\":" + std::to_string(row.position) +
           ",\"offset\":" + std::to_string(row.offset) + ",\"stamp\":\"" + StampText(row.stamp) +
           "\",\"heat\":" + JsonArray(v.heat) + ",\"heatInc\":" + JsonArray(v.heatInc) +
           ",\"mass\":" + JsonArray(v.mass) + ",\"massInc\":" + JsonArray(v.massInc) +
           ",\"volume\":" + JsonArray(v.volume) + ",\"volumeInc\":" + JsonArray(v.volumeInc) +
           ",\"temp\":" + JsonArray(v.temp) + ",\"press\":" + JsonArray(v.press) +
           ",\"timeTotal\":" + JsonArray(v.timeTotal) + ",\"timeInc\":" + JsonArray(v.timeInc) +
           ",\"flags\":" + JsonString(v.flagsText) + "}";
}

void WriteRecordsJson(const RecordsExport& records, std::ostream& out) {
    out << "{\"model\":" << JsonString(ModelName(records.model))
        << ",\"serialNumber\":" << records.serialNumber << ",\"area\":\""
        << DataTypeName(records.type) << "\",\"system\":" << records.system << ",\"records\":[";
    const char* separator = "\n";
    for (const RecordRow& row : records.rows) {
        out << separator << RecordJson(row);
        separator = ",\n";
    }
    out << "\n]}\n";
}

}  // namespace quorlex
