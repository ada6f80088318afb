// quorlex-cli against the simulator: read, current, search, from the command line or from
// the settings file, and Ctrl+C.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <regex>
#include <thread>

#include "cli_process.h"
#include "meter_line.h"

namespace quorlex::test {
namespace {

using fixtures::BuildMeter;
using fixtures::ImageAsRead;
using fixtures::MeterConfig;
using fixtures::MeterMemory;

std::string Tcp(MeterLine& line) {
    return "127.0.0.1:" + std::to_string(line.sim().TcpPort());
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

MeterMemory SmallBrena() {
    MeterConfig config = fixtures::DefaultBrena();
    fixtures::SetRunningDays(config, 3);
    return BuildMeter(config);
}

TEST(CliRead, SavesTheFileAndPrintsItsPath) {
    const MeterMemory meter = SmallBrena();
    MeterLine line(Wire::Tcp, {SimMeter(7, meter)});
    TempDir home;
    CliProcess cli({"read", "--tcp", Tcp(line), "--address", "7", "--all", "--data-dir",
                    (home.path() / "out").string()},
                   home.path());
    ASSERT_EQ(cli.Wait(), 0) << cli.err();

    const std::vector<std::string> out = Lines(cli.out());
    ASSERT_FALSE(out.empty());
    const std::regex name(".*/out/00012345-\\d{4}-\\d\\d-\\d\\d@\\d\\d-\\d\\d\\.Brena");
    EXPECT_TRUE(std::regex_match(out.back(), name)) << out.back();
    StatImage saved;
    ASSERT_TRUE(LoadStatFile(out.back(), saved).ok());
    EXPECT_TRUE(saved.flash == ImageAsRead(meter).flash);

    // The log goes to stderr with time stamps: the settings and the line it used first, the
    // success line and the file it saved last.
    const std::vector<std::string> log = Lines(cli.err());
    const std::regex stamped("\\[\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\]  .*");
    ASSERT_GE(log.size(), 4u);
    for (const std::string& l : log) EXPECT_TRUE(std::regex_match(l, stamped)) << l;
    EXPECT_NE(log[0].find("Файл настроек " + (home.path() / "Quorlex.ini").string() +
                          " не найден, используются значения по умолчанию"),
              std::string::npos)
        << log[0];
    EXPECT_NE(log[1].find("Линия: TCP/IP " + Tcp(line) + ", сетевой адрес 7"), std::string::npos)
        << log[1];
    EXPECT_NE(log[log.size() - 2].find("Чтение статистики успешно завершено ("), std::string::npos);
    EXPECT_NE(log.back().find("Статистика сохранена в файл " + out.back()), std::string::npos);
}

// A relative data folder is taken from where the command runs; the printed path is whole,
// so that it can be pasted anywhere.
TEST(CliRead, PrintsTheWholePathOfAFileInARelativeFolder) {
    MeterLine line(Wire::Tcp, {SimMeter(7, SmallBrena())});
    TempDir home;
    CliProcess cli({"read", "--tcp", Tcp(line), "--address", "7", "--last", "2", "0",
                    "--data-dir", "saved"},
                   home.path());
    ASSERT_EQ(cli.Wait(), 0) << cli.err();
    const std::vector<std::string> out = Lines(cli.out());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].rfind((home.path() / "saved").string() + "/00012345-", 0), 0u) << out[0];
    EXPECT_TRUE(std::filesystem::exists(out[0]));
}

TEST(CliRead, TakesTheLinkFromTheSettingsFile) {
    MeterConfig config = fixtures::DefaultOrla();
    fixtures::SetRunningDays(config, 2);
    MeterLine line(Wire::Tcp, {Meter(config, 2)});
    TempDir home;
    std::ofstream(home.path() / "Quorlex.ini")
        << "[Settings]\r\nConnectMode=2\r\nIPAddress=127.0.0.1\r\nIPPort="
        << line.sim().TcpPort() << "\r\nNetAddress=2\r\n";
    CliProcess cli({"read", "--last", "24", "1"}, home.path());
    ASSERT_EQ(cli.Wait(), 0) << cli.err();
    const std::string path = Lines(cli.out()).back();
    EXPECT_EQ(std::filesystem::path(path).parent_path(), home.path() / "Data");
    EXPECT_EQ(std::filesystem::path(path).extension(), ".Orla");
}

// A port mapped in the settings that this user may not open: the log names the port, its
// device and the dialout group. Root opens it anyway.
TEST(CliRead, APortWithoutRightsNamesTheDialoutGroup) {
    if (::geteuid() == 0) GTEST_SKIP() << "root opens a port without rights";
    TempDir home;
    const std::filesystem::path port = home.path() / "port";
    std::ofstream(port).put('\0');
    std::filesystem::permissions(port, std::filesystem::perms::none);
    std::ofstream(home.path() / "Quorlex.ini")
        << "[Settings]\r\nComPort=4\r\n[Ports]\r\nCOM4=" << port.string() << "\r\n";
    CliProcess cli({"read", "--all"}, home.path());
    EXPECT_EQ(cli.Wait(), 3);
    EXPECT_NE(cli.err().find("]  Нет прав на открытие порта COM4 (" + port.string() +
                             "): пользователь должен входить в группу dialout"),
              std::string::npos)
        << cli.err();
}

// Ctrl+C, and the signals a session or a service manager sends, stop the read as the stop
// command does: what was read is kept.
struct StopSignal {
    const char* name;
    int sig;
};

class CliReadStopped : public ::testing::TestWithParam<StopSignal> {};

TEST_P(CliReadStopped, KeepsThePartialImage) {
    MeterConfig config = fixtures::DefaultBrena();
    const MeterMemory meter = BuildMeter(config);
    LineOptions slow;
    slow.latencyMs = 3;  // a full read now takes far longer than the test waits
    MeterLine line(Wire::Tcp, {SimMeter(1, meter)}, slow);
    TempDir home;
    CliProcess cli({"read", "--tcp", Tcp(line), "--address", "1", "--all"}, home.path());
    // Interrupt once the flash is being read.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        int flashReads = 0;
        for (const HeardFrame& f : line.sim().Stats().frames)
            flashReads += f.frame[3] == 0x0F && f.frame[4] == 0x03;
        if (flashReads > 100) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    cli.Signal(GetParam().sig);
    EXPECT_EQ(cli.Wait(), 3);

    EXPECT_NE(cli.err().find("Текущая операция прервана по желанию пользователя"),
              std::string::npos);
    const std::string path = Lines(cli.out()).back();
    EXPECT_NE(path.find(".partial.Brena"), std::string::npos) << path;
    StatImage partial;
    ASSERT_TRUE(LoadStatFile(path, partial).ok());
    // The timer region was read before the stop (the version text is written only on request).
    const StatImage full = ImageAsRead(meter);
    EXPECT_TRUE(std::equal(partial.timer.begin(), partial.timer.begin() + 352, full.timer.begin()));
    EXPECT_TRUE(std::equal(full.flash.begin(), full.flash.begin() + 384 * 10, partial.flash.begin()));
}

INSTANTIATE_TEST_SUITE_P(Signals, CliReadStopped,
                         ::testing::Values(StopSignal{"CtrlC", SIGINT},
                                           StopSignal{"Terminate", SIGTERM},
                                           StopSignal{"HangUp", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

// A converter named by its host name is reached: "localhost" is looked up, not refused.
TEST(CliRead, ReachesAConverterByItsHostName) {
    MeterConfig config = fixtures::DefaultBrena();
    fixtures::SetRunningDays(config, 1);
    MeterLine line(Wire::Tcp, {Meter(config)});
    TempDir home;
    CliProcess cli({"read", "--tcp", "localhost:" + std::to_string(line.sim().TcpPort()),
                    "--address", "1", "--all", "--data-dir", home.path().string()},
                   home.path());
    ASSERT_EQ(cli.Wait(), 0) << cli.err();
    StatImage saved;
    EXPECT_TRUE(LoadStatFile(Lines(cli.out()).back(), saved).ok());
}

TEST(CliRead, FailuresSayWhyAndExitNonZero) {
    MeterConfig config = fixtures::DefaultBrena();
    config.identification = "Heat meter";
    fixtures::SetRunningDays(config, 1);
    MeterLine line(Wire::Tcp, {Meter(config)});
    TempDir home;
    CliProcess unknown({"read", "--tcp", Tcp(line), "--address", "1", "--all"}, home.path());
    EXPECT_EQ(unknown.Wait(), 3);
    EXPECT_NE(unknown.err().find("Ошибка идентификации прибора."), std::string::npos);
    EXPECT_EQ(unknown.out(), "");

    // A data folder that is a file: the read fails, says why, and prints no file.
    const std::string notAFolder = (home.path() / "plain").string();
    std::ofstream(notAFolder) << "x";
    config.identification = "Vesko-Brena";
    MeterLine good(Wire::Tcp, {Meter(config)});
    CliProcess unsaved({"read", "--tcp", Tcp(good), "--address", "1", "--last", "1", "0",
                        "--data-dir", notAFolder},
                       home.path());
    EXPECT_EQ(unsaved.Wait(), 3);
    EXPECT_NE(unsaved.err().find("Невозможно создать файл " + notAFolder + "/"),
              std::string::npos)
        << unsaved.err();
    EXPECT_EQ(unsaved.err().find("успешно"), std::string::npos);
    EXPECT_EQ(unsaved.out(), "");

    CliProcess noPort({"read", "--device", (home.path() / "nothing").string(), "--all"},
                      home.path());
    EXPECT_EQ(noPort.Wait(), 3);
    EXPECT_NE(noPort.err().find("Ошибка открытия порта COM1."), std::string::npos);
    // The lines that continue the message carry its time stamp too.
    const std::regex stamped("\\[\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\]  .*");
    int continued = 0;
    for (const std::string& l : Lines(noPort.err())) {
        EXPECT_TRUE(std::regex_match(l, stamped)) << l;
        continued += l.find("]  Дополнительная информация: ") != std::string::npos;
    }
    EXPECT_EQ(continued, 1) << noPort.err();

    // A wrong call says what is wrong, then how the command is called.
    const std::pair<std::vector<std::string>, std::string> wrongCalls[] = {
        {{"read", "--tcp", "127.0.0.1:1"}, "укажите одно из: --all, --last ЧАСОВ СУТОК, --range С ПО"},
        {{"read", "--all", "--last", "1", "1"},
         "укажите одно из: --all, --last ЧАСОВ СУТОК, --range С ПО"},
        {{"read", "--range", "32.01.08", "01.02.08"}, "неверная дата в --range: 32.01.08"},
        {{"read", "--range", "01.02.26", "31.02.26"}, "неверная дата в --range: 31.02.26"},
        {{"read", "--last", "100000", "1"},
         "после --last ожидаются числа ЧАСОВ (0..1536) СУТОК (0..384)"},
        {{"read", "--all", "--tcp", "nocolon"}, "ожидается АДРЕС:ПОРТ: nocolon"},
        {{"search", "--modem", "--phone", "1"},
         "Ошибка: Для модемных соединений данная функция не поддерживается"},
        {{"current", "--bogus"}, "неизвестный параметр: --bogus"}};
    for (const auto& [words, problem] : wrongCalls) {
        CliProcess usage(words, home.path());
        EXPECT_EQ(usage.Wait(), 2) << words[1];
        EXPECT_NE(usage.err().find(problem + "\nИспользование: quorlex-cli " + words[0] + " "),
                  std::string::npos)
            << usage.err();
    }
}

TEST(CliCurrent, PrintsTheRowsOfTheReadings) {
    const MeterMemory meter = SmallBrena();
    MeterLine line(Wire::Tcp, {SimMeter(1, meter)});
    TempDir home;
    CliProcess cli({"current", "--tcp", Tcp(line), "--address", "1"}, home.path());
    ASSERT_EQ(cli.Wait(), 0) << cli.err();
    const std::vector<std::string> out = Lines(cli.out());
    ASSERT_EQ(out.size(), 26u);
    EXPECT_EQ(out[0], "Текущие показания - Vesko-Brena № 12345");
    EXPECT_EQ(out[1], "Система\t1\t2\t3\t4\t5\t6");
    EXPECT_EQ(out[2].substr(0, out[2].find('\t', out[2].find('\t') + 1)), "Тип\tОткрытая система");
    EXPECT_EQ(out[3].rfind("Дата\t17.03.08\t", 0), 0u);
}

TEST(CliSearch, ListsTheMetersFound) {
    MeterConfig orla = fixtures::DefaultOrla();
    fixtures::SetRunningDays(orla, 1);
    MeterConfig brena = fixtures::DefaultBrena();
    fixtures::SetRunningDays(brena, 1);
    MeterLine line(Wire::Tcp, {Meter(orla, 3), Meter(brena, 40)});
    TempDir home;
    // A short first-byte allowance keeps the 125 silent addresses quick.
    std::ofstream(home.path() / "Quorlex.ini")
        << "[Ethernet]\r\nByteConst=10\r\nPacketConst=10\r\nPacketRetry=1\r\n";
    CliProcess cli({"search", "--tcp", Tcp(line)}, home.path());
    ASSERT_EQ(cli.Wait(), 0) << cli.err();
    EXPECT_EQ(cli.out(),
              "Найден Vesko-Orla № 20070915, сетевой адрес 3\n"
              "Найден Vesko-Brena № 00012345, сетевой адрес 40\n");
    // Without a terminal the progress comes as lines, every 16 addresses.
    const std::vector<std::string> log = Lines(cli.err());
    int told = 0;
    for (const std::string& l : log) told += l.find("Поиск устройств - адрес ") != std::string::npos;
    EXPECT_EQ(told, 7) << cli.err();
    EXPECT_NE(cli.err().find("Поиск устройств - адрес 112\n"), std::string::npos);
}

// A line where nobody answers says so and is no success.
TEST(CliSearch, NothingFoundSaysSoAndExits3) {
    MeterLine line(Wire::Tcp, {});
    TempDir home;
    std::ofstream(home.path() / "Quorlex.ini")
        << "[Ethernet]\r\nByteConst=10\r\nPacketConst=10\r\nPacketRetry=1\r\n";
    CliProcess cli({"search", "--tcp", Tcp(line)}, home.path());
    EXPECT_EQ(cli.Wait(), 3);
    EXPECT_EQ(cli.out(), "");
    EXPECT_NE(cli.err().find("Приборы не найдены"), std::string::npos) << cli.err();
}

}  // namespace
}  // namespace quorlex::test
