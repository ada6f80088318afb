#include "stats/records_csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace quorlex {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kSeparator = ';';
constexpr char kLineEnd[] = "\r\n";
constexpr int kFlagCount = 12;

const char* const kTimeNames[kTimeCounters] = {"Tраб.", "Tнар.", "Tmin", "Tmax", "Tdt", "Tтн"};

// Day, month and the year 2000 + two digits of BCD stamp bytes; the hour when asked for.
std::string DateText(std::uint8_t day, std::uint8_t month, std::uint8_t year,
                     const std::uint8_t* hour) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2d.%.2d.%.4d", BcdToByte(day), BcdToByte(month),
                  2000 + BcdToByte(year));
    std::string out = text;
    if (hour) {
        std::snprintf(text, sizeof text, " %.2d:00", BcdToByte(*hour));
        out += text;
    }
    return out;
}

std::string PeriodText(PackedStamp key, DataType type) {
    const std::uint8_t hour = key & 0xFF;
    return DateText(StampDay(key), StampMonth(key), StampYear(key),
                    type == DataType::Hourly ? &hour : nullptr);
}

std::string RecordStampText(const std::array<std::uint8_t, 4>& stamp) {
    return DateText(stamp[1], stamp[2], stamp[3], &stamp[0]);
}

// The columns other than the two dates: a heading and how to take the cell from a record.
struct Column {
    std::string heading;
    double (*value)(const DecodedValues&, int);
    int index;
    bool increment;  // against the record before; none for the first record of an area
};

std::vector<Column> ValueColumns(const RecordsExport& records) {
    const UsedPositions& used = records.used;
    std::vector<Column> columns;
    // A column for each position the system uses.
    const auto per = [&columns](const std::vector<int>& positions, bool increment, const char* name,
                                const char* unit, double (*value)(const DecodedValues&, int)) {
        for (const int k : positions)
            columns.push_back(
                {std::string(name) + std::to_string(k + 1) + ", " + unit, value, k, increment});
    };
    per(used.heat, false, "Q", "Гкал", [](const DecodedValues& v, int k) { return v.heat[k]; });
    per(used.heat, true, "ΔQ", "Гкал", [](const DecodedValues& v, int k) { return v.heatInc[k]; });
    per(used.flow, false, "M", "т", [](const DecodedValues& v, int k) { return v.mass[k]; });
    per(used.flow, true, "ΔM", "т", [](const DecodedValues& v, int k) { return v.massInc[k]; });
    per(used.flow, false, "V", "м³", [](const DecodedValues& v, int k) { return v.volume[k]; });
    per(used.flow, true, "ΔV", "м³", [](const DecodedValues& v, int k) { return v.volumeInc[k]; });
    per(used.temp, false, "t", "°C", [](const DecodedValues& v, int k) { return v.temp[k]; });
    per(used.press, false, "P", "МПа", [](const DecodedValues& v, int k) { return v.press[k]; });
    const int firstCounter = used.operatingTime ? kTrab : kTnar;
    for (int c = firstCounter; c < kTimeCounters; ++c)
        columns.push_back({std::string(kTimeNames[c]) + ", ч",
                           [](const DecodedValues& v, int k) { return v.timeTotal[k]; }, c, false});
    for (int c = firstCounter; c < kTimeCounters; ++c)
        columns.push_back({"Δ" + std::string(kTimeNames[c]) + ", ч",
                           [](const DecodedValues& v, int k) { return v.timeInc[k]; }, c, true});
    return columns;
}

}  // namespace

std::string CsvNumber(double value) {
    if (!std::isfinite(value)) return "";
    // The longest fixed form of a double: 309 digits, a sign and a point, with room to spare.
    char text[400];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
    std::string out(text, end);
    std::replace(out.begin(), out.end(), '.', ',');
    return out;
}

void WriteRecordsCsv(const RecordsExport& records, std::ostream& out) {
    const std::vector<Column> columns = ValueColumns(records);
    out << kByteOrderMark << "Период" << kSeparator << "Дата записи";
    for (const Column& column : columns) out << kSeparator << column.heading;
    for (int f = 1; f <= kFlagCount; ++f) out << kSeparator << "Флаг " << f;
    out << kLineEnd;

    for (const RecordRow& row : records.rows) {
        out << PeriodText(row.key, records.type) << kSeparator << RecordStampText(row.stamp);
        for (const Column& column : columns) {
            out << kSeparator;
            // Decoding makes the first increment of an area its total: no figure for a sheet.
            if (row.hasPrevious || !column.increment)
                out << CsvNumber(column.value(row.values, column.index));
        }
        for (int f = 0; f < kFlagCount; ++f) {
            const std::string& flags = row.values.flagsText;
            out << kSeparator << (std::size_t(f) < flags.size() ? flags[f] : '0');
        }
        out << kLineEnd;
    }
}

}  // namespace quorlex
