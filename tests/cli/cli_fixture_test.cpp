// quorlex-cli on generated meter memories as a whole-memory read leaves them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cli_runner.h"
#include "fixtures/fixture_builder.h"

namespace quorlex {
namespace {

using testing::CliRun;
using testing::ImageFile;
using testing::RunCli;
using testing::SplitLines;
using testing::TempDir;

// The numbers of a named array of one JSON line.
std::vector<double> Numbers(const std::string& line, const std::string& name) {
    // For name "volume" the key searched for is "volume":[ which is 10 characters, name.size() +
    // 4, so p starts just after the bracket.
    const std::size_t at = line.find("\"" + name + "\":[");
    // A missing array fails the test with its name in the message.
    EXPECT_NE(at, std::string::npos) << name;
    std::vector<double> numbers;
    const char* p = line.c_str() + at + name.size() + 4;
    // Each strtod call reads one number, and a following comma is skipped. Parsing stops at the
    // closing bracket or at the end of the line.
    while (*p != ']' && *p != '\0') {
        char* end = nullptr;
        numbers.push_back(std::strtod(p, &end));
        p = *end == ',' ? end + 1 : end;
    }
    return numbers;
}

// The memory image of a Vesko-Brena meter that has run for the given number of days, as a
// whole-memory read would store it.
StatImage Brena(int days) {
    fixtures::MeterConfig config = fixtures::DefaultBrena();
    fixtures::SetRunningDays(config, days);
    return fixtures::ImageAsRead(fixtures::BuildMeter(config));
}

StatImage Orla(int days) {
    fixtures::MeterConfig config = fixtures::DefaultOrla();
    fixtures::SetRunningDays(config, days);
    return fixtures::ImageAsRead(fixtures::BuildMeter(config));
}

// Meters run to 17.03.08 14:05 (Vesko-Brena) and 03.11.08 09:41 (Vesko-Orla); a record is
// sorted by the day it closes, one before the midnight it was written.
TEST(CliOnFixtures, BrenaDaysOfEachArea) {
    TempDir dir;
    const std::string file = ImageFile(dir, "m.Brena", Brena(3));
    // After three days running to 17.03 14:05, three daily records have closed: 14, 15 and 16.03.
    EXPECT_EQ(RunCli(dir, {"days", file, "--area", "daily"}).out, "14.03.08\n15.03.08\n16.03.08\n");
    // --hide-first drops the earliest listed day.
    EXPECT_EQ(RunCli(dir, {"days", file, "--area", "daily", "--hide-first"}).out,
              "15.03.08\n16.03.08\n");
    // The hourly area also holds the running day 17.03, which the daily area has not closed yet.
    EXPECT_EQ(RunCli(dir, {"days", file, "--area", "hourly"}).out,
              "14.03.08\n15.03.08\n16.03.08\n17.03.08\n");
    EXPECT_EQ(RunCli(dir, {"days", file, "--area", "monthly"}).out, "");
}

TEST(CliOnFixtures, BrenaScanWithOneDamagedDay) {
    StatImage image = Brena(3);
    // The scan counts 72 + 792 = 864 hourly slots, so position 864 is the daily area's first slot
    // and 864 + 1 its second, reported as "запись #2".
    fixtures::BreakChecksum(fixtures::RecordAt(image.flash, Model::Brena, 864 + 1));
    TempDir dir;
    const std::string file = ImageFile(dir, "m.Brena", image);
    const CliRun scan = RunCli(dir, {"scan", file});
    EXPECT_EQ(scan.code, 0);
    EXPECT_EQ(scan.out,
              "--- Часовые записи ---\n\n\n"
              "Правильных записей (D+ CS+):72\nНеверных записей   (D+ CS-):0\n"
              "Пустых записей     (D- CS?):792\n"
              "\n--- Суточные записи ---\n\nНеверная контрольная сумма: запись #2\n\n"
              "Правильных записей (D+ CS+):2\nНеверных записей   (D+ CS-):1\n"
              "Пустых записей     (D- CS?):365\n\n"
              "\n--- Месячные записи ---\n\n\n"
              "Правильных записей (D+ CS+):0\nНеверных записей   (D+ CS-):0\n"
              "Пустых записей     (D- CS?):128\n\n"
              "Начало периода: 14.03.2008\nКонец периода:  17.03.2008\n");

    // The damaged day is neither listed nor decoded; the next one counts from the one before.
    EXPECT_EQ(RunCli(dir, {"days", file, "--area", "daily"}).out, "14.03.08\n16.03.08\n");
    const auto records =
        SplitLines(RunCli(dir, {"records", file, "--area", "daily", "--system", "2"}).out);
    ASSERT_EQ(records.size(), 2u);
    // Offsets are position times 384: 864 * 384 = 331776 and 865 * 384 = 332544. Position 865,
    // stamped 17.03 00, is listed as 16.03 because a record belongs to the day before the midnight
    // it was written.
    EXPECT_NE(records[0].find("\"pos\":864,\"offset\":331776,\"stamp\":\"15.03.08 00\""),
              std::string::npos);
    EXPECT_NE(records[1].find("\"pos\":865,\"offset\":332544,\"stamp\":\"17.03.08 00\""),
              std::string::npos);
    // The damaged 16.03 record is skipped, so the increment counts from the 15.03 record. That
    // spans two days: 48 hours.
    EXPECT_EQ(Numbers(records[1], "timeInc")[0], 48.0);
    const auto volume0 = Numbers(records[0], "volume"), volume1 = Numbers(records[1], "volume");
    EXPECT_DOUBLE_EQ(Numbers(records[1], "volumeInc")[1], volume1[1] - volume0[1]);
}

TEST(CliOnFixtures, RecordsChainTheirIncrements) {
    TempDir dir;
    const std::string file = ImageFile(dir, "m.Orla", Orla(90));
    const auto records =
        SplitLines(RunCli(dir, {"records", file, "--area", "daily", "--system", "1"}).out);
    // Ninety running days give ninety daily records, at positions 1536 onward.
    ASSERT_EQ(records.size(), 90u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string& line = records[i];
        EXPECT_NE(line.find("{\"pos\":" + std::to_string(1536 + i) + ","), std::string::npos);
        for (const char* name : {"heat", "mass", "volume"}) {
            // The area's first record has nothing to count its increments from.
            if (i == 0) {
                EXPECT_NE(line.find("\"" + std::string(name) + "Inc\":[null,null,null,null]"),
                          std::string::npos)
                    << line;
                continue;
            }
            const auto total = Numbers(line, name), inc = Numbers(line, std::string(name) + "Inc");
            const auto before = Numbers(records[i - 1], name);
            ASSERT_EQ(total.size(), 4u);
            // Each increment, for each of the four values, is this record's total minus the
            // previous record's total.
            for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(inc[k], total[k] - before[k]) << line;
        }
        // timeTotal has six entries, unlike the four-value totals above.
        EXPECT_EQ(Numbers(line, "timeTotal").size(), 6u);
    }
}

TEST(CliOnFixtures, FullOrlaHourlyRingListsSixtyFiveDays) {
    TempDir dir;
    const auto days = SplitLines(
        RunCli(dir, {"days", ImageFile(dir, "m.Orla", Orla(90)), "--area", "hourly"}).out);
    // Ninety days ran, but the ring lists only 65: 1 day of August, 30 of September, 31 of October
    // and 3 of November. Orla days are printed with slashes.
    ASSERT_EQ(days.size(), 65u);
    EXPECT_EQ(days.front(), "31/08/08");
    EXPECT_EQ(days.back(), "03/11/08");
}

TEST(CliOnFixtures, InfoOfBothDefaultMeters) {
    TempDir dir;
    EXPECT_EQ(
        RunCli(dir, {"info", ImageFile(dir, "m.Brena", Brena(1))}).out,
        "{\"serialNumber\":12345,\"versionText\":\"Brena v3.05"
        "\\u0000\\u0000\\u0000\\u0000\\u0000\",\"systems\":["
        "{\"number\":1,\"type\":4,\"flowChannels\":[1,2,0,0],\"tempChannels\":[1,2,0,0],"
        "\"pressChannels\":[1,2,0,0],\"channelMarks\":[false,false,false,false],"
        "\"gmin\":[0.6,0.6,0],\"gmax\":[30,30,0],\"dTmin\":3,\"du\":[50,50,0],\"linkedSystem\":0},"
        "{\"number\":2,\"type\":7,\"flowChannels\":[3,4,0,0],\"tempChannels\":[3,4,0,0],"
        "\"pressChannels\":[3,4,0,0],\"channelMarks\":[false,false,false,false],"
        "\"gmin\":[0.2,0.2,0],\"gmax\":[10,10,0],\"dTmin\":2.5,\"du\":[32,32,0],"
        "\"linkedSystem\":0},"
        "{\"number\":3,\"type\":5,\"flowChannels\":[5,0,0,0],\"tempChannels\":[8,0,0,0],"
        "\"pressChannels\":[7,0,0,0],\"channelMarks\":[false,false,false,false],"
        "\"gmin\":[0.1,0,0],\"gmax\":[5,0,0],\"dTmin\":0,\"du\":[25,0,0],\"linkedSystem\":0}]}\n");
    EXPECT_EQ(
        RunCli(dir, {"info", ImageFile(dir, "m.Orla", Orla(1))}).out,
        "{\"serialNumber\":20070915,\"versionText\":\"Orla v1.12"
        "\\u0000\\u0000\\u0000\\u0000\\u0000\\u0000\",\"systems\":["
        "{\"number\":1,\"type\":10,\"flowChannels\":[1,2,0,0],\"tempChannels\":[1,2,3,0],"
        "\"pressChannels\":[1,2,3,0],\"channelMarks\":[false,false,false,false],"
        "\"gmin\":[0.4,0.4,0],\"gmax\":[20,20,0],\"dTmin\":3,\"du\":[80,80,0],\"linkedSystem\":0},"
        "{\"number\":2,\"type\":3,\"flowChannels\":[3,0,0,0],\"tempChannels\":[4,5,0,0],"
        "\"pressChannels\":[4,5,0,0],\"channelMarks\":[false,false,false,false],"
        "\"gmin\":[0.16,0,0],\"gmax\":[8,0,0],\"dTmin\":2,\"du\":[40,0,0],\"linkedSystem\":0},"
        "{\"number\":3,\"type\":0,\"flowChannels\":[4,0,0,0],\"tempChannels\":[0,0,0,0],"
        "\"pressChannels\":[0,0,0,0],\"channelMarks\":[false,false,false,false],"
        "\"gmin\":[0.08,0,0],\"gmax\":[4,0,0],\"dTmin\":0,\"du\":[25,0,0],\"linkedSystem\":0}]}\n");
}

// A reader that stops early (head) leaves the rest unwritten: that is an output error with its
// message, not a death by SIGPIPE.
TEST(Cli, AReaderThatStopsEarlyIsAnOutputError) {
    TempDir dir;
    // Twenty days of hourly records print far more than the 100 bytes that head reads before it
    // closes the pipe.
    const std::string file = ImageFile(dir, "m.Brena", fixtures::DefaultImage(Model::Brena, 20));
    const std::string err = dir.file("err");
    const std::string line = std::string("'") + QUORLEX_CLI + "' records '" + file +
                             "' --area hourly --system 1 2>'" + err + "' | head -c100 >/dev/null";
    // std::system runs sh. The escaped \${PIPESTATUS[0]} keeps sh from expanding it, so the inner
    // bash returns the status of the command rather than that of head.
    const int status = std::system(
        ("bash -c \"" + line + "; exit \\${PIPESTATUS[0]}\"").c_str());
    // Asserting a normal exit rules out death by a signal before the exit code is checked.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 4);
    EXPECT_EQ(testing::ReadFileBytes(err), "Ошибка записи результата команды records\n");
}

}  // namespace
}  // namespace quorlex
