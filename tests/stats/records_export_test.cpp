// The exports of decoded records: CSV for spreadsheets of a Russian locale and JSON, cell by
// cell against the decoding of the same records.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <sstream>

#include "case_names.h"
#include "fixtures/fixture_builder.h"
#include "stats/record_index.h"
#include "stats/records_csv.h"
#include "stats/records_json.h"

namespace quorlex {
namespace {

using namespace std::chrono;

// Builds a date from plain numbers, so the tests can write D(2008, 3, 14) for 14.03.2008.
Date D(int y, unsigned m, unsigned d) { return Date{year{y}, month{m}, day{d}}; }

// Builds a window over the image with the data area, the period from beg to end inclusive, and the
// system chosen in that order; the system is 1 unless given.
StatWindowModel WindowOver(StatImage image, DataType type, Date beg, Date end, int system = 1) {
    StatWindowModel window(D(2024, 6, 1));
    window.Fill(std::move(image));
    window.SetDataType(type);
    window.SetPeriod(beg, end);
    window.SelectSystem(system);
    return window;
}

// Keeps every part, empty ones included, so n separators always give n + 1 parts: Split("a;;b",
// ";") gives {"a", "", "b"}, and a text that ends in the separator gives a last empty part.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos;
         from = at + separator.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// A cell of the CSV read back as a spreadsheet of the locale reads it.
double CellNumber(std::string cell) {
    // The CSV writes a decimal comma; turning it into a point lets std::stod, which reads a point
    // in the default C locale, parse the cell. An empty cell makes std::stod throw, so only filled
    // cells may be passed.
    for (char& c : cell)
        if (c == ',') c = '.';
    std::size_t used = 0;
    const double value = std::stod(cell, &used);
    // std::stod stops at the first character it cannot use, so comparing the used length with the
    // cell's length catches trailing text: "1,5x" uses 3 of 4 characters and fails.
    EXPECT_EQ(used, cell.size()) << cell;
    return value;
}

std::string Csv(const RecordsExport& records) {
    std::ostringstream out;
    WriteRecordsCsv(records, out);
    return out.str();
}

// The lines of a CSV text after its byte-order mark, each split into cells.
std::vector<std::vector<std::string>> CsvCells(const std::string& text) {
    // The text must open with the three-byte byte-order mark and end in CRLF.
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    std::vector<std::vector<std::string>> rows;
    // Cutting the 3 bytes of the mark and the final 2 bytes of CRLF keeps the last CRLF from
    // giving an empty row after Split.
    for (const std::string& line : Split(text.substr(3, text.size() - 5), "\r\n"))
        rows.push_back(Split(line, ";"));
    return rows;
}

// Five total time columns and then the same five as increments.
const std::vector<std::string> kTimes = {"Tнар., ч",  "Tmin, ч",  "Tmax, ч",  "Tdt, ч",  "Tтн, ч",
                                         "ΔTнар., ч", "ΔTmin, ч", "ΔTmax, ч", "ΔTdt, ч", "ΔTтн, ч"};

// The expected heading row: the two date columns, the given value headings, the time columns, and
// then 12 flag columns.
std::vector<std::string> Headings(std::vector<std::string> values, bool operatingTime) {
    std::vector<std::string> headings = {"Период", "Дата записи"};
    headings.insert(headings.end(), values.begin(), values.end());
    std::vector<std::string> times = kTimes;
    if (operatingTime) {
        // Inserting at index 5 before inserting at the front matters, because the front insertion
        // shifts every index. The operating-time increment lands at the head of the increments,
        // and the totals become 6 long. For Brena that gives 2 + 16 + 12 + 12 = 42 headings.
        times.insert(times.begin() + 5, "ΔTраб., ч");
        times.insert(times.begin(), "Tраб., ч");
    }
    headings.insert(headings.end(), times.begin(), times.end());
    for (int f = 1; f <= 12; ++f) headings.push_back("Флаг " + std::to_string(f));
    return headings;
}

TEST(RecordsCsv, BrenaDaysCellByCell) {
    const StatWindowModel window = WindowOver(fixtures::DefaultImage(Model::Brena, 60),
                                              DataType::Daily, D(2008, 3, 14), D(2008, 3, 16));
    const RecordsExport records = ExportOfSelection(window);
    ASSERT_EQ(records.rows.size(), 3u);
    const auto rows = CsvCells(Csv(records));
    // One heading row plus one row for each of the 3 days.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], Headings({"Q1, Гкал", "Q2, Гкал", "ΔQ1, Гкал", "ΔQ2, Гкал", "M1, т", "M2, т",
                                 "ΔM1, т", "ΔM2, т", "V1, м³", "V2, м³", "ΔV1, м³", "ΔV2, м³",
                                 "t1, °C", "t2, °C", "P1, МПа", "P2, МПа"},
                                true));
    // The record of 14.03 was written at the midnight that closed it.
    EXPECT_EQ(rows[1][0], "14.03.2008");
    // The second column is when the record was written, not the day it covers.
    EXPECT_EQ(rows[1][1], "15.03.2008 00:00");
    EXPECT_EQ(rows[3][0], "16.03.2008");

    for (std::size_t r = 0; r < 3; ++r) {
        const std::vector<std::string>& cells = rows[r + 1];
        ASSERT_EQ(cells.size(), rows[0].size());
        const DecodedValues& v = records.rows[r].values;
        // Listed in heading order: 16 values, then 6 total and 6 increment times. The comparison
        // is exact, so each CSV cell has to keep every digit that the double needs to round-trip.
        const double expected[] = {v.heat[0],      v.heat[1],      v.heatInc[0],   v.heatInc[1],
                                   v.mass[0],      v.mass[1],      v.massInc[0],   v.massInc[1],
                                   v.volume[0],    v.volume[1],    v.volumeInc[0], v.volumeInc[1],
                                   v.temp[0],      v.temp[1],      v.press[0],     v.press[1],
                                   v.timeTotal[0], v.timeTotal[1], v.timeTotal[2], v.timeTotal[3],
                                   v.timeTotal[4], v.timeTotal[5], v.timeInc[0],   v.timeInc[1],
                                   v.timeInc[2],   v.timeInc[3],   v.timeInc[4],   v.timeInc[5]};
        for (std::size_t c = 0; c < std::size(expected); ++c)
            EXPECT_EQ(CellNumber(cells[2 + c]), expected[c]) << rows[0][2 + c] << " row " << r;
        for (int f = 0; f < 12; ++f)
            EXPECT_EQ(cells[2 + std::size(expected) + f], std::string(1, v.flagsText[f]));
        // A non-zero mass increment keeps the check from passing on rows whose increments are all
        // zero.
        EXPECT_GT(v.massInc[0], 0.0);
    }
}

TEST(RecordsCsv, OrlaHoursHaveTheSystemsHeatAndNoOperatingTime) {
    StatWindowModel window = WindowOver(fixtures::DefaultImage(Model::Orla, 10), DataType::Hourly,
                                        D(2008, 11, 2), D(2008, 11, 2), 2);
    const RecordsExport records = ExportOfSelection(window);
    ASSERT_EQ(records.rows.size(), 24u);
    const auto rows = CsvCells(Csv(records));
    // System 2 supplies on flow channel 3 with two temperatures and pressures (type 3).
    EXPECT_EQ(rows[0], Headings({"Q1, Гкал", "ΔQ1, Гкал", "M1, т", "ΔM1, т", "V1, м³", "ΔV1, м³",
                                 "t1, °C", "t2, °C", "P1, МПа", "P2, МПа"},
                                false));
    ASSERT_EQ(rows.size(), 25u);
    // An hourly row's period is the hour it starts, and it is written at the hour's end. The last
    // hour is written at the next midnight.
    EXPECT_EQ(rows[1][0], "02.11.2008 00:00");
    EXPECT_EQ(rows[1][1], "02.11.2008 01:00");
    EXPECT_EQ(rows[24][0], "02.11.2008 23:00");
    EXPECT_EQ(rows[24][1], "03.11.2008 00:00");
    const DecodedValues& v = records.rows[5].values;
    // Row 6 is record 5 because the heading is row 0. Counting from column 2 (Q1) in the 10-value
    // heading, column 3 is ΔQ1, column 8 is t1, and column 12 is the first time column.
    EXPECT_EQ(CellNumber(rows[6][3]), v.heatInc[0]);
    EXPECT_EQ(CellNumber(rows[6][8]), v.temp[0]);
    EXPECT_EQ(CellNumber(rows[6][12]), v.timeTotal[kTnar]);
}

TEST(RecordsCsv, OnlyTheRecordsThatArePresentAreRows) {
    StatImage image = fixtures::DefaultImage(Model::Brena, 60);
    // Breaking this record's checksum must drop the 14.03 row instead of leaving an empty one.
    const int broken = 864 + 57;  // the daily record that closes 14.03.08
    fixtures::BreakChecksum(fixtures::RecordAt(image.flash, Model::Brena, broken));
    const StatWindowModel window =
        WindowOver(std::move(image), DataType::Daily, D(2008, 3, 12), D(2008, 3, 20));
    const auto rows = CsvCells(Csv(ExportOfSelection(window)));
    std::vector<std::string> periods;
    for (std::size_t r = 1; r < rows.size(); ++r) periods.push_back(rows[r][0]);
    // The period runs to 20.03, but the image's 60 days end at 16.03, so 16.03 is the last row.
    EXPECT_EQ(periods,
              (std::vector<std::string>{"12.03.2008", "13.03.2008", "15.03.2008", "16.03.2008"}));
}

TEST(RecordsCsv, TheAreasFirstRecordHasTotalsButNoIncrements) {
    // 60 days up to 16.03.08: the first daily record closes 17.01.08.
    const StatWindowModel window = WindowOver(fixtures::DefaultImage(Model::Brena, 60),
                                              DataType::Daily, D(2008, 1, 17), D(2008, 1, 18));
    const RecordsExport records = ExportOfSelection(window);
    ASSERT_EQ(records.rows.size(), 2u);
    EXPECT_FALSE(records.rows[0].hasPrevious);
    EXPECT_TRUE(records.rows[1].hasPrevious);
    const auto rows = CsvCells(Csv(records));
    ASSERT_EQ(rows.size(), 3u);
    // The loop stops before the 12 flag columns. rfind with position 0 is a starts-with test, so a
    // column whose heading begins with Δ is an increment and must be empty in the first row, which
    // has no previous record. Every column of the second row must be filled.
    for (std::size_t c = 2; c < rows[0].size() - 12; ++c) {
        const bool increment = rows[0][c].rfind("Δ", 0) == 0;
        EXPECT_EQ(rows[1][c].empty(), increment) << rows[0][c];
        EXPECT_FALSE(rows[2][c].empty()) << rows[0][c];
    }
    // The totals of the first record are still written.
    EXPECT_EQ(CellNumber(rows[1][2]), records.rows[0].values.heat[0]);
}

// The window is only filled: no data area, period or system is set. The export must still write
// the mark, the heading row and its CRLF.
TEST(RecordsCsv, NothingSelectedGivesTheHeadingAlone) {
    StatWindowModel window(D(2024, 6, 1));
    window.Fill(fixtures::DefaultImage(Model::Brena, 5));
    const auto rows = CsvCells(Csv(ExportOfSelection(window)));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "Период");
}

struct NumberCase {
    const char* name;
    double value;
    const char* text;
};
class CsvNumberTest : public ::testing::TestWithParam<NumberCase> {};
// The cases ask for a decimal comma, no exponent even at 1e-7 and 1e20, the shortest digits that
// round-trip (0.1 + 0.2), and an empty cell for NaN and for infinities.
TEST_P(CsvNumberTest, DecimalCommaNoExponentEmptyWhenDamaged) {
    EXPECT_EQ(CsvNumber(GetParam().value), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(
    RecordsCsv, CsvNumberTest,
    ::testing::Values(NumberCase{"Half", 0.5, "0,5"}, NumberCase{"Whole", 1234.0, "1234"},
                      NumberCase{"Negative", -12.25, "-12,25"},
                      NumberCase{"Tiny", 1e-7, "0,0000001"},
                      NumberCase{"Huge", 1e20, "100000000000000000000"},
                      NumberCase{"ShortestOfDouble", 0.1 + 0.2, "0,30000000000000004"},
                      NumberCase{"NaN", std::numeric_limits<double>::quiet_NaN(), ""},
                      NumberCase{"Infinite", -std::numeric_limits<double>::infinity(), ""}),
    testing::RowName);

// --- JSON -----------------------------------------------------------------------------------

TEST(RecordsJson, TheDocumentHasAHeadingAndARecordALine) {
    const StatWindowModel window = WindowOver(fixtures::DefaultImage(Model::Brena, 60),
                                              DataType::Daily, D(2008, 3, 15), D(2008, 3, 16), 2);
    const RecordsExport records = ExportOfSelection(window);
    ASSERT_EQ(records.rows.size(), 2u);
    std::ostringstream out;
    WriteRecordsJson(records, out);
    // Splitting on "\n" gives one part more than there are lines, because the text ends in a
    // newline. That makes 5 parts: the heading, two records, the closing "]}", and an empty part.
    const std::vector<std::string> lines = Split(out.str(), "\n");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0],
              "{\"model\":\"Vesko-Brena\",\"serialNumber\":12345,\"area\":\"daily\","
              "\"system\":2,\"records\":[");
    // A comma follows each record but the last, so the records stay one to a line.
    EXPECT_EQ(lines[1], RecordJson(records.rows[0]) + ",");
    EXPECT_EQ(lines[2], RecordJson(records.rows[1]));
    EXPECT_EQ(lines[3], "]}");
    EXPECT_EQ(lines[4], "");
}

TEST(RecordsJson, ARecordsFieldsAndNumbers) {
    const StatWindowModel window = WindowOver(fixtures::DefaultImage(Model::Orla, 10),
                                              DataType::Daily, D(2008, 11, 2), D(2008, 11, 2));
    // at(0) throws if the day has no record, instead of reading past an empty list.
    RecordRow row = ExportOfSelection(window).rows.at(0);
    // Overwriting heat checks the JSON number form: a decimal point, the shortest round-trip
    // digits, whole numbers without a fraction, and null for NaN.
    row.values.heat = {1.5, 0.1 + 0.2, -2, std::numeric_limits<double>::quiet_NaN()};
    const std::string json = RecordJson(row);
    // The stamp is the time the record was written: the record for 02.11 is stamped at 00 on
    // 03.11.
    EXPECT_EQ(json.substr(0, json.find(",\"heatInc\"")),
              "{\"pos\":" + std::to_string(row.position) +
                  ",\"offset\":" + std::to_string(row.offset) +
                  ",\"stamp\":\"03.11.08 00\",\"heat\":[1.5,0.30000000000000004,-2,null]");
    // The flags come last, as one string.
    EXPECT_EQ(json.substr(json.find(",\"flags\"")), ",\"flags\":\"" + row.values.flagsText + "\"}");
    for (const char* field : {"heatInc", "mass", "massInc", "volume", "volumeInc", "temp", "press",
                              "timeTotal", "timeInc"})
        EXPECT_NE(json.find(std::string(",\"") + field + "\":["), std::string::npos) << field;
}

TEST(RecordsJson, AnEmptySelectionIsAnEmptyList) {
    StatWindowModel window(D(2024, 6, 1));
    window.Fill(fixtures::DefaultImage(Model::Orla, 3));
    std::ostringstream out;
    WriteRecordsJson(ExportOfSelection(window), out);
    // With no records, the list's brackets sit on either side of a single newline.
    EXPECT_EQ(out.str(),
              "{\"model\":\"Vesko-Orla\",\"serialNumber\":20070915,\"area\":\"daily\","
              "\"system\":1,\"records\":[\n]}\n");
}

// ExportOfArea takes no window: it exports the whole daily area and skips the record whose
// checksum was broken.
TEST(RecordsExport, TheWholeAreaIsEveryValidRecordInIndexOrder) {
    StatImage image = fixtures::DefaultImage(Model::Brena, 5);
    fixtures::BreakChecksum(fixtures::RecordAt(image.flash, Model::Brena, 864 + 2));
    const RecordIndex index = ISortStatData(image);
    const DevInfo info = GetDevInfo(image, false);
    const RecordsExport records = ExportOfArea(image, info, index, DataType::Daily, 1);
    ASSERT_EQ(records.rows.size(), 4u);
    EXPECT_EQ(records.rows[0].position, 864);
    EXPECT_EQ(records.rows[3].position, 867);
    for (const RecordRow& row : records.rows) {
        // Each row must match a fresh decoding of its position, and its offset must match the
        // index entry.
        const DecodedValues v = DecodeRecord(image, info, index, row.position, 1, 864);
        EXPECT_EQ(row.values.heat, v.heat);
        EXPECT_EQ(row.values.heatInc, v.heatInc);
        EXPECT_EQ(row.values.flagsText, v.flagsText);
        EXPECT_EQ(row.offset, index[row.position].offset);
    }
}

}  // namespace
}  // namespace quorlex
