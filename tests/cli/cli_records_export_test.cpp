// `quorlex-cli records` and the window's JSON export write the same record objects: the
// export's one-record text is the line the command prints for that record.
#include <gtest/gtest.h>

#include "case_names.h"
#include "cli_runner.h"
#include "fixtures/fixture_builder.h"
#include "stats/record_index.h"
#include "stats/records_json.h"

namespace quorlex {
namespace {

struct AgreementCase {
    const char* name;
    Model model;
    DataType type;
    int system;
};
class CliRecordsExportTest : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(CliRecordsExportTest, EachLineIsTheExportsRecordObject) {
    const AgreementCase& c = GetParam();
    const StatImage image = fixtures::DefaultImage(c.model, 400);
    testing::TempDir dir;
    const std::string file =
        testing::ImageFile(dir, "m" + std::string(ModelExtension(c.model)), image);
    const testing::CliRun run = testing::RunCli(
        dir,
        {"records", file, "--area", DataTypeName(c.type), "--system", std::to_string(c.system)});
    ASSERT_EQ(run.code, 0) << run.err;

    const RecordsExport records =
        ExportOfArea(image, GetDevInfo(image, false), ISortStatData(image), c.type, c.system);
    const std::vector<std::string> lines = testing::SplitLines(run.out);
    ASSERT_EQ(lines.size(), records.rows.size());
    ASSERT_FALSE(lines.empty());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], RecordJson(records.rows[i])) << i;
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
