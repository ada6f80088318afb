// Runs the quorlex-cli program itself on statistics files and checks its exact output.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>

#include "conversions/conversions.h"
#include "cli_runner.h"

namespace quorlex {
namespace {

using testing::CliRun;
using testing::ImageFile;
using testing::PutRecord;
using testing::RecordAt;
using testing::RunCli;
using testing::TempDir;

// A Vesko-Brena meter with two systems and two daily records of system 1.
StatImage BrenaMeter() {
    StatImage image = testing::EmptyImage(Model::Brena);
    std::uint8_t* t = image.timer.data();
    t[0] = 2;
    t[1] = 8;     // system 1: with a linked system
    t[2] = 5;     // system 2: flow meter
    t[7] = 0x01;  // flow masks
    t[8] = 0x0C;
    t[13] = 0x03;  // temperatures 1, 2 of system 1
    t[19] = 0x01;
    t[25] = 0x01;  // mark of channel 1
    t[30] = 0x01;
    t[1160] = 2;
    WriteU32BE(t + 338, 12345678);
    std::copy_n("Vesko\x01\"\\\xC2\xE5\xF0", 11, t + 352);  // "Вер" in Windows-1251
    WriteF32BE(t + 308, 10.0f);
    t[332] = 100;
    t[1214] = 20;
    WriteU16BE(t + 750, 50);
    WriteF32BE(t + 68, 3.0f);

    // 01.03.08 in slot 865, 02.03.08 in slot 864: index order is time order.
    for (const int slot : {864, 865}) {
        const bool newer = slot == 864;
        PutRecord(image, slot, {newer ? 5 : 0, newer ? 2 : 1, 3, 8});
        std::uint8_t* r = RecordAt(image, slot);
        r[280] = 3;                               // scale code of channel 1
        WriteU32BE(r + 28, newer ? 1245 : 1235);  // volume
        WriteF32BE(r + 4, newer ? 0.25f : 0.5f);
        WriteU32BE(r + 76, newer ? 2100 : 2000);      // mass
        WriteU32BE(r + 124, newer ? 2326 : 1163);     // heat
        WriteF32BE(r + 286, newer ? 71.5f : 70.25f);  // temperature 1
        WriteU32BE(r + 156, newer ? 7200 : 3600);
        WriteU32BE(r + 160, newer ? 172800 : 86400);
        r[362] = newer ? 0x01 : 0x00;
        testing::Seal(image, slot);
    }
    PutRecord(image, 0, {10, 1, 3, 8});
    PutRecord(image, 1, {11, 1, 3, 8});
    PutRecord(image, 2, {0, 2, 3, 8});
    return image;
}

TEST(Cli, RecordsOfADailyAreaAsJsonLines) {
    TempDir dir;
    const CliRun run = RunCli(dir, {"records", ImageFile(dir, "m.Brena", BrenaMeter()), "--area",
                                    "daily", "--system", "1"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "{\"pos\":864,\"offset\":332160,\"stamp\":\"01.03.08 00\",\"heat\":[10,0,0,0],"
              "\"heatInc\":[10,0,0,0],\"mass\":[200,0,0,0],\"massInc\":[200,0,0,0],"
              "\"volume\":[123.55,0,0,0],\"volumeInc\":[123.55,0,0,0],\"temp\":[70.25,0,0,0],"
              "\"press\":[0,0,0,0],\"timeTotal\":[1,24,0,0,0,0],\"timeInc\":[1,24,0,0,0,0],"
              "\"flags\":\"000000000000\"}\n"
              "{\"pos\":865,\"offset\":331776,\"stamp\":\"02.03.08 05\",\"heat\":[20,0,0,0],"
              "\"heatInc\":[10,0,0,0],\"mass\":[210,0,0,0],\"massInc\":[10,0,0,0],"
              "\"volume\":[124.525,0,0,0],\"volumeInc\":[0.9750000000000085,0,0,0],"
              "\"temp\":[71.5,0,0,0],\"press\":[0,0,0,0],\"timeTotal\":[2,48,0,0,0,0],"
              "\"timeInc\":[1,24,0,0,0,0],\"flags\":\"100000000001\"}\n");
}

TEST(Cli, RecordsOfAnInactiveSystemAreAllZero) {
    TempDir dir;
    const CliRun run = RunCli(dir, {"records", ImageFile(dir, "m.Brena", BrenaMeter()), "--system",
                                    "3", "--area", "daily", "--old-brena"});
    EXPECT_EQ(run.code, 0);
    const std::string zero4 = "[0,0,0,0]", zero6 = "[0,0,0,0,0,0]";
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1),
              "{\"pos\":864,\"offset\":332160,\"stamp\":\"01.03.08 00\",\"heat\":" + zero4 +
                  ",\"heatInc\":" + zero4 + ",\"mass\":" + zero4 + ",\"massInc\":" + zero4 +
                  ",\"volume\":" + zero4 + ",\"volumeInc\":" + zero4 + ",\"temp\":" + zero4 +
                  ",\"press\":" + zero4 + ",\"timeTotal\":" + zero6 + ",\"timeInc\":" + zero6 +
                  ",\"flags\":\"000000000000\"}\n");
}

TEST(Cli, RecordsSkipInvalidEntriesAndPrintDamagedFloatsAsNull) {
    StatImage image = testing::EmptyImage(Model::Orla);
    image.timer[0] = 1;
    for (int slot = 0; slot < 3; ++slot) {
        PutRecord(image, slot, {slot, 17, 3, 8});
        WriteU32BE(RecordAt(image, slot) + 0x28, 0x7FC00000u);  // heat fraction: not a number
        WriteU32BE(RecordAt(image, slot) + 0x6C, 3600u * (slot + 1));
        testing::Seal(image, slot);
    }
    RecordAt(image, 1)[0x30] ^= 1;  // damaged: left out
    TempDir dir;
    const CliRun run = RunCli(
        dir, {"records", ImageFile(dir, "m.Orla", image), "--area", "hourly", "--system", "1"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2);
    EXPECT_NE(
        run.out.find("\"pos\":0,\"offset\":0,\"stamp\":\"17.03.08 00\",\"heat\":[null,0,0,0]"),
        std::string::npos);
    EXPECT_NE(run.out.find("\"pos\":1,\"offset\":512,\"stamp\":\"17.03.08 02\""),
              std::string::npos);
    // The hour of the damaged record is missing: two hours counted against one.
    EXPECT_NE(run.out.find("\"timeTotal\":[0,3,0,0,0,0],\"timeInc\":[0,2,0,0,0,0]"),
              std::string::npos);
}

TEST(Cli, InfoAsOneJsonObject) {
    TempDir dir;
    const CliRun run = RunCli(dir, {"info", ImageFile(dir, "m.Brena", BrenaMeter())});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "{\"serialNumber\":12345678,"
              "\"versionText\":\"Vesko\\u0001\\\"\\\\Вер\\u0000\\u0000\\u0000\\u0000\\u0000\","
              "\"systems\":[{\"number\":1,\"type\":8,\"flowChannels\":[1,3,0,0],"
              "\"tempChannels\":[1,2,0,0],\"pressChannels\":[1,0,0,0],"
              "\"channelMarks\":[true,false,false,false],\"gmin\":[0.1,0,0],\"gmax\":[10,0,0],"
              "\"dTmin\":3,\"du\":[50,0,0],\"linkedSystem\":2},"
              "{\"number\":2,\"type\":5,\"flowChannels\":[3,4,0,0],\"tempChannels\":[0,0,0,0],"
              "\"pressChannels\":[0,0,0,0],\"channelMarks\":[false,false,false,false],"
              "\"gmin\":[0,0,0],\"gmax\":[0,0,0],\"dTmin\":0,\"du\":[0,0,0],"
              "\"linkedSystem\":0}]}\n");
}

TEST(Cli, InfoOfAFlashOnlyFileHasNoSystems) {
    TempDir dir;
    const CliRun run = RunCli(dir, {"info", ImageFile(dir, "m.Brena", BrenaMeter(), kFlashSize)});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out,
              "{\"serialNumber\":0,\"versionText\":\"" + std::string() +
                  "\\u0000\\u0000\\u0000\\u0000\\u0000\\u0000\\u0000\\u0000"
                  "\\u0000\\u0000\\u0000\\u0000\\u0000\\u0000\\u0000\\u0000\",\"systems\":[]}\n");
}

TEST(Cli, DaysOfEachArea) {
    TempDir dir;
    const std::string file = ImageFile(dir, "m.Brena", BrenaMeter());
    EXPECT_EQ(RunCli(dir, {"days", file, "--area", "daily"}).out, "01.03.08\n02.03.08\n");
    EXPECT_EQ(RunCli(dir, {"days", file, "--area", "daily", "--hide-first"}).out, "02.03.08\n");
    EXPECT_EQ(RunCli(dir, {"days", file, "--hide-first", "--area", "hourly"}).out,
              "01.03.08\n02.03.08\n");
    const CliRun monthly = RunCli(dir, {"days", file, "--area", "monthly"});
    EXPECT_EQ(monthly.code, 0);
    EXPECT_EQ(monthly.out, "");
}

TEST(Cli, DaysOfAVeskoOrlaUseSlashes) {
    StatImage image = testing::EmptyImage(Model::Orla);
    PutRecord(image, 1536 + 7, {0, 9, 11, 10});
    PutRecord(image, 1536 + 2, {0, 8, 11, 10});
    TempDir dir;
    EXPECT_EQ(RunCli(dir, {"days", ImageFile(dir, "m.Orla", image), "--area", "daily"}).out,
              "08/11/10\n09/11/10\n");
    // The same bytes under another extension are a Vesko-Brena image without valid days.
    EXPECT_EQ(RunCli(dir, {"days", ImageFile(dir, "m.orla", image), "--area", "daily"}).out, "");
}

TEST(Cli, ScanReportLines) {
    StatImage image = testing::EmptyImage(Model::Orla);
    PutRecord(image, 5, {3, 12, 1, 9});
    PutRecord(image, 1536 + 1, {0, 11, 1, 9});
    RecordAt(image, 1536 + 1)[20] ^= 2;
    TempDir dir;
    const CliRun run = RunCli(dir, {"scan", ImageFile(dir, "m.Orla", image, 600000)});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out,
              "--- Часовые записи ---\n\n\n"
              "Правильных записей (D+ CS+):1\nНеверных записей   (D+ CS-):0\n"
              "Пустых записей     (D- CS?):1535\n"
              "\n--- Суточные записи ---\n\nНеверная контрольная сумма: запись #2\n\n"
              "Правильных записей (D+ CS+):0\nНеверных записей   (D+ CS-):1\n"
              "Пустых записей     (D- CS?):383\n\n"
              "\n--- Месячные записи ---\n\n\n"
              "Правильных записей (D+ CS+):0\nНеверных записей   (D+ CS-):0\n"
              "Пустых записей     (D- CS?):121\n\n"
              "Начало периода: 11.01.2009\nКонец периода:  12.01.2009\n");
}

TEST(Cli, FileErrorsGiveTheProgramsMessage) {
    TempDir dir;
    const std::string missing = dir.file("нет.Brena");
    const CliRun absent = RunCli(dir, {"scan", missing});
    EXPECT_EQ(absent.code, 1);
    EXPECT_EQ(absent.out, "");
    EXPECT_EQ(absent.err, "Невозможно открыть файл " + missing + "\n");

    const std::string shortFile = ImageFile(dir, "short.Orla", BrenaMeter(), kFlashSize - 1);
    for (const char* command : {"scan", "info"}) {
        const CliRun run = RunCli(dir, {command, shortFile});
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "Файл " + shortFile + " имеет неверный размер.\n");
    }
    const CliRun records = RunCli(dir, {"records", shortFile, "--area", "daily", "--system", "1"});
    EXPECT_EQ(records.code, 1);
    EXPECT_EQ(records.err, "Файл " + shortFile + " имеет неверный размер.\n");
}

TEST(Cli, OutputThatCannotBeWrittenIsNoSuccess) {
    TempDir dir;
    const std::string file = ImageFile(dir, "m.Brena", BrenaMeter()), err = dir.file("err");
    const int status = std::system(
        (std::string("'") + QUORLEX_CLI + "' scan '" + file + "' >/dev/full 2>'" + err + "'")
            .c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 4);
    EXPECT_EQ(testing::ReadFileBytes(err), "Ошибка записи результата команды scan\n");
}

class CliUsageTest : public ::testing::TestWithParam<std::vector<std::string>> {};
TEST_P(CliUsageTest, WrongArgumentsPrintTheUsage) {
    TempDir dir;
    std::vector<std::string> args = GetParam();
    for (std::string& arg : args)
        if (arg == "FILE") arg = ImageFile(dir, "m.Brena", BrenaMeter());
    const CliRun run = RunCli(dir, args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Использование: quorlex-cli"), std::string::npos);
}
INSTANTIATE_TEST_SUITE_P(
    Cli, CliUsageTest,
    ::testing::Values(
        std::vector<std::string>{}, std::vector<std::string>{"export", "FILE"},
        std::vector<std::string>{"scan"}, std::vector<std::string>{"scan", "FILE", "FILE"},
        std::vector<std::string>{"scan", "FILE", "--hide-first"},
        std::vector<std::string>{"days", "FILE"},
        std::vector<std::string>{"days", "FILE", "--area"},
        std::vector<std::string>{"days", "FILE", "--area", "weekly"},
        std::vector<std::string>{"days", "FILE", "--area", "daily", "--area", "daily"},
        std::vector<std::string>{"records", "FILE", "--area", "daily"},
        std::vector<std::string>{"records", "FILE", "--area", "daily", "--system", "0"},
        std::vector<std::string>{"records", "FILE", "--area", "daily", "--system", "7"},
        std::vector<std::string>{"records", "FILE", "--area", "daily", "--system", "1x"},
        std::vector<std::string>{"info", "--old-brena"}));

}  // namespace
}  // namespace quorlex
