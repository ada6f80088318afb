// `quorlex-cli records` and the window's exports write the same records: the JSON export's
// one-record text is the line the command prints for that record, and its CSV is the export's.
#include <gtest/gtest.h>

#include <sstream>

#include "case_names.h"
#include "cli_runner.h"
#include "fixtures/fixture_builder.h"
#include "stats/record_index.h"
#include "stats/records_csv.h"
#include "stats/records_json.h"

namespace quorlex {
namespace {

// One parameter row: model, area and system to compare, plus a name for the row.
struct AgreementCase {
    const char* name;
    Model model;
    DataType type;
    int system;
};
class CliRecordsExportTest : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(CliRecordsExportTest, EachLineIsTheExportsRecordObject) {
    const AgreementCase& c = GetParam();
    // A 400-day default image of the model, so that every area has records.
    const StatImage image = fixtures::DefaultImage(c.model, 400);
    testing::TempDir dir;
    // The file gets the model's extension, as the other tests name their files m.Brena and m.Orla.
    const std::string file =
        testing::ImageFile(dir, "m" + std::string(ModelExtension(c.model)), image);
    const testing::CliRun run = testing::RunCli(
        dir,
        {"records", file, "--area", DataTypeName(c.type), "--system", std::to_string(c.system)});
    ASSERT_EQ(run.code, 0) << run.err;

    // The same records built in this process from the same image, through GetDevInfo,
    // ISortStatData and ExportOfArea. They are the reference the command's output must match.
    const RecordsExport records =
        ExportOfArea(image, GetDevInfo(image, false), ISortStatData(image), c.type, c.system);
    const std::vector<std::string> lines = testing::SplitLines(run.out);
    // One output line per export row. The non-empty check keeps the loop below from passing on no
    // data.
    ASSERT_EQ(lines.size(), records.rows.size());
    ASSERT_FALSE(lines.empty());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], RecordJson(records.rows[i])) << i;

    // JSON is what the command lists unless told otherwise; CSV is the window's CSV export.
    const testing::CliRun json =
        testing::RunCli(dir, {"records", file, "--area", DataTypeName(c.type), "--system",
                              std::to_string(c.system), "--format", "json"});
    EXPECT_EQ(json.code, 0) << json.err;
    EXPECT_EQ(json.out, run.out);
    const testing::CliRun csv =
        testing::RunCli(dir, {"records", file, "--format", "csv", "--area", DataTypeName(c.type),
                              "--system", std::to_string(c.system)});
    EXPECT_EQ(csv.code, 0) << csv.err;
    std::ostringstream expected;
    // The CSV that the export writes into a string stream is the exact text expected from the
    // command.
    WriteRecordsCsv(records, expected);
    EXPECT_EQ(csv.out, expected.str());
}

INSTANTIATE_TEST_SUITE_P(
    CliRecords, CliRecordsExportTest,
    ::testing::Values(AgreementCase{"BrenaHourly", Model::Brena, DataType::Hourly, 1},
                      AgreementCase{"BrenaDailySystem2", Model::Brena, DataType::Daily, 2},
                      AgreementCase{"BrenaMonthly", Model::Brena, DataType::Monthly, 3},
                      AgreementCase{"OrlaHourly", Model::Orla, DataType::Hourly, 1},
                      AgreementCase{"OrlaDailySystem2", Model::Orla, DataType::Daily, 2},
                      AgreementCase{"OrlaMonthly", Model::Orla, DataType::Monthly, 1}),
    testing::RowName);

}  // namespace
}  // namespace quorlex
