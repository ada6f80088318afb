// quorlex-cli's line tools against the simulator: the adapter's list and files, the GSM
// level until Ctrl+C, the port list.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdlib>

#include <fstream>
#include <sstream>
#include <thread>

#include "cli_process.h"
#include "role_line.h"
#include "temp_dir.h"

namespace quorlex::test {
namespace {

using quorlex::testing::TempDir;

// Splits output at newlines; a last line without a newline is kept, and a trailing newline adds no
// empty entry.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each test gets its own home folder, so settings written by one test never reach another.
class CliToolsTest : public ::testing::Test {
protected:
    TempDir home;  // QUORLEX_HOME of the program
};

TEST_F(CliToolsTest, AdapterListThroughThePortsOfTheSettings) {
    RoleLine line(AdapterRole(BuildAdapter(DefaultAdapterFiles())));
    // The settings map COM3 to the simulator's device with CRLF line ends, so the list reaches the
    // adapter by port name rather than by device path.
    std::ofstream(home.path() / "Quorlex.ini") << "[Ports]\r\nCOM3=" << line.device() << "\r\n";
    CliProcess cli({"adapter", "list", "--serial", "COM3"}, home.path());
    ASSERT_EQ(cli.Wait(), 0) << cli.err();
    EXPECT_EQ(Lines(cli.out()),
              (std::vector<std::string>{"[001] Vesko-Orla №765432", "[007] Vesko-Brena №1234567",
                                        "[009] Vesko-Brena №12345", "[012] Vesko-Brena №1234567"}));
}

TEST_F(CliToolsTest, AdapterReadPrintsThePathsOfTheFilesRead) {
    RoleLine line(AdapterRole(BuildAdapter(DefaultAdapterFiles())));
    const auto data = home.path() / "out";
    CliProcess cli(
        {"adapter", "read", "7", "1", "--device", line.device(), "--data-dir", data.string()},
        home.path());
    ASSERT_EQ(cli.Wait(), 0) << cli.err();
    // Files 7 and 1 are read in the order asked, and each saved path is built from the meter
    // number, a date and time stamp, and the model as the extension.
    EXPECT_EQ(Lines(cli.out()),
              (std::vector<std::string>{(data / "1234567_25_12_08@14_30_00.Brena").string(),
                                        (data / "765432_26_12_08@09_15_30.Orla").string()}));
    // Each printed path must load back as a complete statistics file.
    for (const std::string& path : Lines(cli.out())) {
        StatImage image;
        EXPECT_EQ(LoadStatFile(path, image).status, LoadStatus::Complete) << path;
    }
}

TEST_F(CliToolsTest, AdapterReadGoesOnPastARefusedFileAndSaysSo) {
    RoleLine line(AdapterRole(BuildAdapter(DefaultAdapterFiles())));
    const auto data = home.path() / "out";
    CliProcess cli(
        {"adapter", "read", "12", "9", "--device", line.device(), "--data-dir", data.string()},
        home.path());
    // Exit code 3, yet the file read before the refusal is still printed: refusing file 12 does
    // not stop the read of file 9.
    EXPECT_EQ(cli.Wait(), 3);
    EXPECT_EQ(Lines(cli.out()),
              std::vector<std::string>{(data / "12345_12_01_09@08_00_05.Brena").string()});
    // The message names the refused file and the reason, a zero length in the catalogue.
    EXPECT_NE(cli.err().find("Файл #12 адаптера Karbo отклонен: длина в каталоге 0"),
              std::string::npos)
        << cli.err();
}

TEST_F(CliToolsTest, AdapterOnAPortThatDoesNotOpen) {
    // The device path names a file that does not exist; the open error gives exit code 3, names
    // COM1 and leaves standard output empty.
    CliProcess cli({"adapter", "list", "--device", (home.path() / "none").string()}, home.path());
    EXPECT_EQ(cli.Wait(), 3);
    EXPECT_NE(cli.err().find("Ошибка открытия порта COM1."), std::string::npos) << cli.err();
    EXPECT_EQ(cli.out(), "");
}

TEST_F(CliToolsTest, WrongWords) {
    // Each list is refused as wrong usage, which the program reports with exit code 2.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"adapter"},
                                               {"adapter", "read"},
                                               {"adapter", "read", "256"},
                                               {"adapter", "list", "7"},
                                               {"adapter", "list", "--tcp", "127.0.0.1:1"},
                                               {"adapter", "list", "--data-dir", "x"},
                                               {"gsm", "--address", "3"},
                                               {"ports", "--serial", "COM1"}}) {
        CliProcess cli(args, home.path());
        // The first two words are shown so that a failing list can be told apart from the others.
        EXPECT_EQ(cli.Wait(), 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    }
}

TEST_F(CliToolsTest, GsmPrintsEveryAnswerUntilCtrlC) {
    SimConfig config;
    config.role = LineRole::Gsm;
    config.gsmAnswers = {GsmAnswer::Level(7), GsmAnswer::Level(99), GsmAnswer::Level(25)};
    RoleLine line(config);
    CliProcess cli({"gsm", "--device", line.device()}, home.path());
    // Polling goes on: wait for the modem to be asked a few times.
    for (int i = 0; i < 500 && line.sim().GsmCsqCommands() < 4; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // SIGINT is the signal Ctrl+C sends; the command must then end with status 0.
    cli.Signal(SIGINT);
    ASSERT_EQ(cli.Wait(), 0) << cli.err();
    const std::vector<std::string> lines = Lines(cli.out());
    ASSERT_GE(lines.size(), 4u) << cli.out();
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"WAIT\tсерый", "7\tжелтый", "??\tкрасный", "25\tзеленый"}));
    // The port was let go.
    EXPECT_TRUE(OpenLink(line.Line()).link);
}

// Answers that reach nobody end the polling as any other output would end its command.
TEST_F(CliToolsTest, GsmStopsWhenItsOutputCannotBeWritten) {
    SimConfig config;
    config.role = LineRole::Gsm;
    config.gsmAnswers = {GsmAnswer::Level(25)};
    RoleLine line(config);
    const std::string err = (home.path() / "err").string();
    // The bound only keeps a regression from hanging the suite.
    const int status = std::system(("QUORLEX_HOME='" + home.path().string() + "' timeout 60 '" +
                                    QUORLEX_CLI + "' gsm --device '" + line.device() +
                                    "' >/dev/full 2>'" + err + "'")
                                       .c_str());
    // The shell sends standard output to /dev/full, where every write fails; the tool must exit
    // normally with status 4 and not hang.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 4);
    std::ifstream errText(err);
    // Standard error holds exactly the one line about the failed write.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(errText), {}),
              "Ошибка записи результата команды gsm\n");
    // The port opens again, so the tool closed it on the way out.
    EXPECT_TRUE(OpenLink(line.Line()).link);
}

TEST_F(CliToolsTest, GsmOnAPortThatDoesNotOpen) {
    CliProcess cli({"gsm", "--device", (home.path() / "none").string()}, home.path());
    // A missing device gives status 3 and the modem tool's own open error.
    EXPECT_EQ(cli.Wait(), 3);
    EXPECT_NE(cli.err().find("Невозможно открыть COM-порт"), std::string::npos);
}

TEST_F(CliToolsTest, PortsListsSixteenWithTheirDevices) {
    SimConfig config;
    config.role = LineRole::Loopback;
    RoleLine line(config);
    // Seventeen entries are written, but only COM1 to COM16 are listed. Only COM3 points at the
    // simulator; the others point at files that do not exist.
    std::ofstream ini(home.path() / "Quorlex.ini");
    ini << "[Ports]\r\n";
    for (int port = 1; port <= 17; ++port)
        ini << "COM" << port << "="
            << (port == 3 ? line.device() : (home.path() / ("tty" + std::to_string(port))).string())
            << "\r\n";
    ini.close();
    CliProcess cli({"ports"}, home.path());
    ASSERT_EQ(cli.Wait(), 0) << cli.err();
    const std::vector<std::string> lines = Lines(cli.out());
    ASSERT_EQ(lines.size(), 16u);
    // Each port is reported with its device: COM3 available, the others busy or absent.
    EXPECT_EQ(lines[2], "COM3: доступен (" + line.device() + ")");
    EXPECT_EQ(lines[0], "COM1: занят или отсутствует (" + (home.path() / "tty1").string() + ")");
    // rfind at position 0 checks that the line starts with this text, whatever device follows it.
    EXPECT_EQ(lines[15].rfind("COM16: занят или отсутствует", 0), 0u);
}

}  // namespace
}  // namespace quorlex::test
