// Runs the quorlex-cli program itself on statistics files and checks its exact output.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>

#include "case_names.h"
#include "cli_runner.h"
#include "conversions/conversions.h"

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
    // EmptyImage starts from the model's blank image; t writes into its timer region, whose bytes
    // the info test reads back as the two systems it expects.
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
        // The fields are hour, day, month and year, as the stamps show: {5, 2, 3, 8} prints as
        // 02.03.08 05.
        PutRecord(image, slot, {newer ? 5 : 0, newer ? 2 : 1, 3, 8});
        std::uint8_t* r = RecordAt(image, slot);
        r[280] = 3;                               // scale code of channel 1
        // With the fraction written below, 1235 and 0.5 print as volume 123.55, and 1245 and 0.25
        // as 124.525; their difference comes out as 0.9750000000000085 from binary floating point.
        WriteU32BE(r + 28, newer ? 1245 : 1235);  // volume
        WriteF32BE(r + 4, newer ? 0.25f : 0.5f);
        // Expected as mass 200 and 210, so the newer record's increment is 10; heat 1163 and 2326
        // below show as 10 and 20.
        WriteU32BE(r + 76, newer ? 2100 : 2000);      // mass
        WriteU32BE(r + 124, newer ? 2326 : 1163);     // heat
        WriteF32BE(r + 286, newer ? 71.5f : 70.25f);  // temperature 1
        // These two counts appear divided by 3600 in timeTotal: 3600 and 86400 give 1 and 24 for
        // the older record, 7200 and 172800 give 2 and 48, so timeInc is 1 and 24.
        WriteU32BE(r + 156, newer ? 7200 : 3600);
        WriteU32BE(r + 160, newer ? 172800 : 86400);
        r[362] = newer ? 0x01 : 0x00;
        // Sealing comes after the last write; a byte changed after Seal makes the record invalid,
        // as the Orla records test shows.
        testing::Seal(image, slot);
    }
    // Three hourly records over 01.03.08 and 02.03.08, left unsealed; DaysOfEachArea lists both
    // days from them.
    PutRecord(image, 0, {10, 1, 3, 8});
    PutRecord(image, 1, {11, 1, 3, 8});
    PutRecord(image, 2, {0, 2, 3, 8});
    return image;
}

TEST(Cli, RecordsOfADailyAreaAsJsonLines) {
    TempDir dir;
    // Options follow the file in any order; the inactive-system test gives --system before --area.
    const CliRun run = RunCli(dir, {"records", ImageFile(dir, "m.Brena", BrenaMeter()), "--area",
                                    "daily", "--system", "1"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    // The older record comes first, though its offset 332160 is 384 bytes past that of the newer
    // one.
    EXPECT_EQ(run.out,
              // The area's first record has nothing to count its increments from.
              "{\"pos\":864,\"offset\":332160,\"stamp\":\"01.03.08 00\",\"heat\":[10,0,0,0],"
              "\"heatInc\":[null,null,null,null],\"mass\":[200,0,0,0],"
              "\"massInc\":[null,null,null,null],\"volume\":[123.55,0,0,0],"
              "\"volumeInc\":[null,null,null,null],\"temp\":[70.25,0,0,0],\"press\":[0,0,0,0],"
              "\"timeTotal\":[1,24,0,0,0,0],\"timeInc\":[null,null,null,null,null,null],"
              "\"flags\":\"000000000000\"}\n"
              "{\"pos\":865,\"offset\":331776,\"stamp\":\"02.03.08 05\",\"heat\":[20,0,0,0],"
              "\"heatInc\":[10,0,0,0],\"mass\":[210,0,0,0],\"massInc\":[10,0,0,0],"
              "\"volume\":[124.525,0,0,0],\"volumeInc\":[0.9750000000000085,0,0,0],"
              "\"temp\":[71.5,0,0,0],\"press\":[0,0,0,0],\"timeTotal\":[2,48,0,0,0,0],"
              "\"timeInc\":[1,24,0,0,0,0],\"flags\":\"100000000001\"}\n");
}

// The same listing for spreadsheets: a heading, then a line per record with decimal commas;
// the first record has nothing to count its increments from.
TEST(Cli, RecordsAsCsvForRussianSpreadsheets) {
    TempDir dir;
    const CliRun run = RunCli(dir, {"records", ImageFile(dir, "m.Brena", BrenaMeter()), "--area",
                                    "daily", "--system", "1", "--format", "csv"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    // The listing opens with the UTF-8 byte order mark, then the semicolon-separated heading.
    ASSERT_TRUE(run.out.starts_with("\xEF\xBB\xBFПериод;Дата записи;Q1, Гкал;")) << run.out;
    // One heading and two records, each line ending in CR LF.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 3);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\r'), 3);
    EXPECT_TRUE(run.out.ends_with("\r\n"));
    const std::vector<std::string> lines = testing::SplitLines(run.out);
    ASSERT_EQ(lines.size(), 3u);
    // Each line still carries its CR.
    EXPECT_EQ(lines[1],
              "01.03.2008;01.03.2008 00:00;10;0;;;200;0;;;123,55;0;;;70,25;0;0;1;24;0;0;0;0;;;;;;;"
              "0;0;0;0;0;0;0;0;0;0;0;0\r");
    // Decimal commas replace points: 124.525 prints as 124,525.
    EXPECT_EQ(lines[2],
              "02.03.2008;02.03.2008 05:00;20;0;10;0;210;0;10;0;124,525;0;0,9750000000000085;0;"
              "71,5;0;0;2;48;0;0;0;0;1;24;0;0;0;0;1;0;0;0;0;0;0;0;0;0;0;1\r");
}

TEST(Cli, RecordsOfAnInactiveSystemAreAllZero) {
    TempDir dir;
    // The image holds two systems, so system 3 has nothing set; --old-brena is accepted alongside.
    const CliRun run = RunCli(dir, {"records", ImageFile(dir, "m.Brena", BrenaMeter()), "--system",
                                    "3", "--area", "daily", "--old-brena"});
    EXPECT_EQ(run.code, 0);
    const std::string zero4 = "[0,0,0,0]", zero6 = "[0,0,0,0,0,0]";
    const std::vector<std::string> lines = testing::SplitLines(run.out);
    // Both daily records are still listed; the second has zeros even in its increments, not null,
    // and all-zero flags.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1],
              "{\"pos\":865,\"offset\":331776,\"stamp\":\"02.03.08 05\",\"heat\":" + zero4 +
                  ",\"heatInc\":" + zero4 + ",\"mass\":" + zero4 + ",\"massInc\":" + zero4 +
                  ",\"volume\":" + zero4 + ",\"volumeInc\":" + zero4 + ",\"temp\":" + zero4 +
                  ",\"press\":" + zero4 + ",\"timeTotal\":" + zero6 + ",\"timeInc\":" + zero6 +
                  ",\"flags\":\"000000000000\"}");
}

TEST(Cli, RecordsSkipInvalidEntriesAndPrintDamagedFloatsAsNull) {
    StatImage image = testing::EmptyImage(Model::Orla);
    image.timer[0] = 1;
    for (int slot = 0; slot < 3; ++slot) {
        // Each record's hour is its slot number, all on 17.03.08.
        PutRecord(image, slot, {slot, 17, 3, 8});
        // 0x7FC00000 is the bit pattern of a float NaN, which the listing prints as null.
        WriteU32BE(RecordAt(image, slot) + 0x28, 0x7FC00000u);  // heat fraction: not a number
        // 3600, 7200 and 10800 for slots 0 to 2; slot 2's 10800 is expected as 3 in the second
        // timeTotal position.
        WriteU32BE(RecordAt(image, slot) + 0x6C, 3600u * (slot + 1));
        testing::Seal(image, slot);
    }
    // The bit is flipped after Seal, so slot 1 no longer matches its seal.
    RecordAt(image, 1)[0x30] ^= 1;  // damaged: left out
    TempDir dir;
    const CliRun run = RunCli(
        dir, {"records", ImageFile(dir, "m.Orla", image), "--area", "hourly", "--system", "1"});
    EXPECT_EQ(run.code, 0);
    // Two lines, for slots 0 and 2; slot 1 is left out.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2);
    EXPECT_NE(
        run.out.find("\"pos\":0,\"offset\":0,\"stamp\":\"17.03.08 00\",\"heat\":[null,0,0,0]"),
        std::string::npos);
    // pos 1 carries hour 02, the record of slot 2, at offset 512.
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
    // versionText keeps all sixteen bytes, zeros included; system 1 names 2 as its linked system
    // while system 2 gives 0.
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
    // Cut to kFlashSize bytes, the file is expected to report serial 0, sixteen zero bytes of text
    // and an empty systems list.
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
    // Daily days come from slots 864 and 865; --hide-first drops the earliest, 01.03.08.
    EXPECT_EQ(RunCli(dir, {"days", file, "--area", "daily"}).out, "01.03.08\n02.03.08\n");
    EXPECT_EQ(RunCli(dir, {"days", file, "--area", "daily", "--hide-first"}).out, "02.03.08\n");
    // In the hourly area --hide-first still lists both days of the records in slots 0 to 2.
    EXPECT_EQ(RunCli(dir, {"days", file, "--hide-first", "--area", "hourly"}).out,
              "01.03.08\n02.03.08\n");
    // No monthly records: empty output, yet exit 0.
    const CliRun monthly = RunCli(dir, {"days", file, "--area", "monthly"});
    EXPECT_EQ(monthly.code, 0);
    EXPECT_EQ(monthly.out, "");
}

TEST(Cli, DaysOfAVeskoOrlaUseSlashes) {
    StatImage image = testing::EmptyImage(Model::Orla);
    // Slot 1536 is the first daily slot of an Orla image, as the scan report's 1536 hourly slots
    // show; dates print day first with slashes, so {0, 9, 11, 10} gives 09/11/10.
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
    // An hourly record on 12.01.09 in slot 5; the daily one below, on 11.01.09, is the second
    // daily slot and is reported as #2.
    PutRecord(image, 5, {3, 12, 1, 9});
    PutRecord(image, 1536 + 1, {0, 11, 1, 9});
    // Flipping a bit breaks the checksum PutRecord gave the record, so it counts as wrong, not
    // right.
    RecordAt(image, 1536 + 1)[20] ^= 2;
    TempDir dir;
    // 600000 bytes, not kStatFileSize, is still accepted by scan.
    const CliRun run = RunCli(dir, {"scan", ImageFile(dir, "m.Orla", image, 600000)});
    EXPECT_EQ(run.code, 0);
    // Each area's three counts add up to its slots: 1 + 0 + 1535 = 1536 hourly, 0 + 1 + 383 = 384
    // daily, 121 monthly; the period spans both records' dates, the damaged one included.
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
    // A Cyrillic name; the message repeats the path as given.
    const std::string missing = dir.file("нет.Brena");
    const CliRun absent = RunCli(dir, {"scan", missing});
    EXPECT_EQ(absent.code, 1);
    EXPECT_EQ(absent.out, "");
    EXPECT_EQ(absent.err, "Невозможно открыть файл " + missing + "\n");

    // Brena contents under a .Orla name, one byte short of kFlashSize: both commands refuse the
    // size.
    const std::string shortFile = ImageFile(dir, "short.Orla", BrenaMeter(), kFlashSize - 1);
    for (const char* command : {"scan", "info"}) {
        const CliRun run = RunCli(dir, {command, shortFile});
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "Файл " + shortFile + " имеет неверный размер.\n");
    }
    // records refuses the same size even with valid options.
    const CliRun records = RunCli(dir, {"records", shortFile, "--area", "daily", "--system", "1"});
    EXPECT_EQ(records.code, 1);
    EXPECT_EQ(records.err, "Файл " + shortFile + " имеет неверный размер.\n");
}

struct UnwritableCase {
    const char* name;
    std::string words;    // after the program's name; FILE stands for a statistics file
    std::string command;  // as the message names it
};
class CliUnwritableTest : public ::testing::TestWithParam<UnwritableCase> {};
TEST_P(CliUnwritableTest, OutputThatCannotBeWrittenIsNoSuccess) {
    TempDir dir;
    const std::string file = ImageFile(dir, "m.Brena", BrenaMeter()), err = dir.file("err");
    std::string words = GetParam().words;
    // Only the first FILE is replaced, wrapped in single quotes for the shell.
    if (const auto at = words.find("FILE"); at != std::string::npos)
        words.replace(at, 4, "'" + file + "'");
    // RunCli can't serve here: stdout must go to /dev/full, where every write fails, so the
    // program has to notice the failed write.
    const int status = std::system(
        (std::string("'") + QUORLEX_CLI + "' " + words + " >/dev/full 2>'" + err + "'").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // Exit code 4 marks the failed write; the message names help for --help and help scan, and
    // records for records --help.
    EXPECT_EQ(WEXITSTATUS(status), 4);
    EXPECT_EQ(testing::ReadFileBytes(err),
              "Ошибка записи результата команды " + GetParam().command + "\n");
}
INSTANTIATE_TEST_SUITE_P(
    Cli, CliUnwritableTest,
    ::testing::Values(UnwritableCase{"Scan", "scan FILE", "scan"},
                      UnwritableCase{"Usage", "--help", "help"},
                      UnwritableCase{"UsageOfACommand", "help scan", "help"},
                      UnwritableCase{"UsageAskedOfTheCommand", "records --help", "records"}),
    testing::RowName);

// Only a file holds an image: a FIFO with no writer is refused at once, not waited on.
TEST(Cli, AFifoIsNoStatisticsFile) {
    TempDir dir;
    const std::string fifo = dir.file("pipe.Brena");
    // The test stops here if the FIFO can't be made, rather than run the commands on a missing
    // path.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Each command that opens a statistics file must refuse the FIFO with exit 1 and the open-file
    // message.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"scan", fifo},
          {"info", fifo},
          {"days", fifo, "--area", "daily"},
          {"records", fifo, "--area", "daily", "--system", "1"}}) {
        const CliRun run = RunCli(dir, args);
        EXPECT_EQ(run.code, 1) << args[0];
        EXPECT_EQ(run.err, "Невозможно открыть файл " + fifo + "\n") << args[0];
    }
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;  // "FILE" stands for a statistics file
    std::string problem;            // the first line, what is wrong (its start)
    std::string usageOf;            // the command whose usage follows; "" for all of them
};

// A wrong call says first what is wrong, then how that one command is called.
class CliUsageTest : public ::testing::TestWithParam<UsageCase> {};
TEST_P(CliUsageTest, WrongArgumentsSayWhatIsWrongThenTheUsage) {
    const UsageCase& c = GetParam();
    TempDir dir;
    std::vector<std::string> args = c.args;
    // Each FILE gets its own ImageFile call, which rewrites the same m.Brena path, so
    // ScanOfTwoFiles names one path twice.
    for (std::string& arg : args)
        if (arg == "FILE") arg = ImageFile(dir, "m.Brena", BrenaMeter());
    const CliRun run = RunCli(dir, args);
    // Usage errors exit 2 and print nothing on stdout.
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    const std::vector<std::string> lines = testing::SplitLines(run.err);
    ASSERT_GE(lines.size(), 2u) << run.err;
    // Only the start is compared, so a tail such as the absolute path after "лишний аргумент: /"
    // may vary.
    EXPECT_EQ(lines[0].substr(0, c.problem.size()), c.problem) << run.err;
    const std::string usage =
        "Использование: quorlex-cli " + (c.usageOf.empty() ? "КОМАНДА ..." : c.usageOf + " ");
    EXPECT_EQ(lines[1].substr(0, usage.size()), usage) << run.err;
    // The usage of one command is that command's alone.
    if (c.usageOf.empty()) return;
    // Lines that don't start a call, such as explanations, are not checked.
    for (const std::string& line : lines) {
        if (!line.starts_with("  quorlex-cli ")) continue;
        EXPECT_TRUE(line.starts_with("  quorlex-cli " + c.usageOf + " ")) << line;
    }
}
INSTANTIATE_TEST_SUITE_P(
    Cli, CliUsageTest,
    ::testing::Values(
        UsageCase{"NoCommand", {}, "не указана команда", ""},
        UsageCase{"UnknownCommand", {"export", "FILE"}, "неизвестная команда: export", ""},
        UsageCase{"HelpOfAnUnknownCommand", {"help", "export"}, "неизвестная команда: export", ""},
        UsageCase{"ScanWithoutFile", {"scan"}, "не указан файл", "scan"},
        UsageCase{"ScanOfTwoFiles", {"scan", "FILE", "FILE"}, "лишний аргумент: /", "scan"},
        UsageCase{"ScanWithAnOptionOfDays",
                  {"scan", "FILE", "--hide-first"},
                  "неизвестный параметр: --hide-first",
                  "scan"},
        UsageCase{"DaysWithoutArea", {"days", "FILE"}, "не указан параметр --area", "days"},
        UsageCase{"DaysAreaWithoutValue",
                  {"days", "FILE", "--area"},
                  "не задано значение параметра --area",
                  "days"},
        UsageCase{"DaysOfAWeeklyArea",
                  {"days", "FILE", "--area", "weekly"},
                  "неизвестная область: weekly (hourly, daily или monthly)",
                  "days"},
        UsageCase{"DaysAreaTwice",
                  {"days", "FILE", "--area", "daily", "--area", "daily"},
                  "параметр --area указан дважды",
                  "days"},
        UsageCase{"RecordsWithoutSystem",
                  {"records", "FILE", "--area", "daily"},
                  "не указан параметр --system",
                  "records"},
        UsageCase{"RecordsOfSystem0",
                  {"records", "FILE", "--area", "daily", "--system", "0"},
                  "неверное значение --system: 0 (от 1 до 6)",
                  "records"},
        UsageCase{"RecordsOfSystem9",
                  {"records", "FILE", "--area", "daily", "--system", "9"},
                  "неверное значение --system: 9 (от 1 до 6)",
                  "records"},
        UsageCase{"RecordsOfSystem1x",
                  {"records", "FILE", "--area", "daily", "--system", "1x"},
                  "неверное значение --system: 1x",
                  "records"},
        UsageCase{"RecordsInXml",
                  {"records", "FILE", "--area", "daily", "--system", "1", "--format", "xml"},
                  "неизвестный формат: xml",
                  "records"},
        UsageCase{"RecordsFormatWithoutValue",
                  {"records", "FILE", "--area", "daily", "--system", "1", "--format"},
                  "не задано значение параметра --format",
                  "records"},
        UsageCase{"InfoWithoutFile", {"info", "--old-brena"}, "не указан файл", "info"},
        UsageCase{"InfoWithAnArea",
                  {"info", "FILE", "--area", "daily"},
                  "неизвестный параметр: --area",
                  "info"},
        UsageCase{"TableWithoutIndex",
                  {"table", "FILE", "--area", "daily"},
                  "не указан параметр --index",
                  "table"},
        UsageCase{"TableWithoutArea",
                  {"table", "FILE", "--index", "1"},
                  "не указан параметр --area",
                  "table"},
        UsageCase{"TableOfIndex0",
                  {"table", "FILE", "--area", "daily", "--index", "0"},
                  "неверное значение --index: 0 (от 1 до 6)",
                  "table"},
        UsageCase{"TableOfIndex7",
                  {"table", "FILE", "--area", "daily", "--index", "7"},
                  "неверное значение --index: 7 (от 1 до 6)",
                  "table"},
        UsageCase{"TableOfAWeeklyArea",
                  {"table", "FILE", "--area", "weekly", "--index", "1"},
                  "неизвестная область: weekly",
                  "table"},
        UsageCase{"TechWithAnOption",
                  {"tech", "FILE", "--old-brena"},
                  "неизвестный параметр: --old-brena",
                  "tech"},
        UsageCase{"CurrentFileWithoutFile", {"current-file"}, "не указан файл", "current-file"},
        UsageCase{"AdapterWithoutList", {"adapter"}, "укажите list или read", "adapter"},
        UsageCase{"PortsWithAWord", {"ports", "COM1"}, "у команды ports нет параметров", "ports"}),
    [](const auto& info) { return std::string(info.param.name); });

struct HelpCase {
    const char* name;
    std::vector<std::string> args;
    std::string usageOf;  // "" for all the commands
    std::string note;     // a line the usage explains below the command
};

// Asking for help is no error: the usage on stdout, exit 0, nothing run.
class CliHelpTest : public ::testing::TestWithParam<HelpCase> {};
TEST_P(CliHelpTest, PrintsTheUsageAndSucceeds) {
    const HelpCase& c = GetParam();
    TempDir dir;
    const CliRun run = RunCli(dir, c.args);
    EXPECT_EQ(run.code, 0);
    // Help writes nothing to stderr and exits 0.
    EXPECT_EQ(run.err, "");
    const std::string usage =
        "Использование: quorlex-cli " + (c.usageOf.empty() ? "КОМАНДА ..." : c.usageOf + " ");
    EXPECT_EQ(run.out.substr(0, usage.size()), usage) << run.out;
    EXPECT_NE(run.out.find(c.note), std::string::npos) << run.out;
    // The whole usage lists every command; a command's usage is its own.
    EXPECT_EQ(run.out.find("  quorlex-cli ports") == std::string::npos, !c.usageOf.empty());
}
// HelpAmongTheArguments names x.Brena, which doesn't exist, yet still succeeds with nothing on
// stderr: help is answered without opening the file.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliHelpTest,
    ::testing::Values(HelpCase{"LongOption", {"--help"}, "", "\nЛИНИЯ: "},
                      HelpCase{"ShortOption", {"-h"}, "", "\nПОРТ: "},
                      HelpCase{"HelpAlone", {"help"}, "", "\nФайл с расширением .Orla"},
                      HelpCase{"HelpOfACommand", {"help", "days"}, "days", "Файл с расширением"},
                      HelpCase{"CommandThenHelp", {"records", "--help"}, "records", ".Orla"},
                      HelpCase{"HelpAmongTheArguments",
                               {"table", "x.Brena", "--area", "daily", "--help"},
                               "table",
                               ".Orla"},
                      HelpCase{"ReadHelpReadsNothing", {"read", "--help"}, "read", "\nЛИНИЯ: "},
                      HelpCase{"GsmHelp", {"gsm", "-h"}, "gsm", "\nПОРТ: "}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorlex
