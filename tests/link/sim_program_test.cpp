// quorlex-sim as a program: its command line, the endpoint lines it prints, and meters that
// answer on them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <optional>

#include "conversions/conversions.h"
#include "link/link_config.h"
#include "link/tmod07.h"
#include "shell/app_settings.h"
#include "shell/ini_file.h"
#include "simulator/sim_options.h"
#include "stats/stat_file_save.h"

namespace quorlex {
namespace {

using Args = std::vector<std::string>;

// Takes the arguments by value so each test can pass a braced list; the result is empty when
// parsing fails, and error then holds the message.
std::optional<SimOptions> Parse(Args args, std::string& error) {
    return ParseSimOptions(args, error);
}

TEST(SimOptions, ValuesReachTheConfiguration) {
    std::string error;
    // Options that describe a meter (--ident, --version, --serial-number, --days, --clock) attach
    // to the latest --meter. Here the first two go to the Orla at 5, and the rest go to the Brena
    // at 7.
    const auto options = Parse({"--meter",
                                "5:orla:/tmp/a:b.Orla",
                                "--ident",
                                "Vesko-Orla Karbo",
                                "--version",
                                "v9",
                                "--meter",
                                "7:brena",
                                "--serial-number",
                                "777",
                                "--days",
                                "3",
                                "--clock",
                                "2026-12-01T09:30",
                                "--tcp",
                                "0",
                                "--pty",
                                "--settings",
                                "/tmp/Quorlex.ini",
                                "--baud",
                                "9600",
                                "--latency",
                                "5",
                                "--drop-after",
                                "4",
                                "--modem",
                                "--modem-echo",
                                "--modem-lower",
                                "--dial",
                                "busy,no-carrier,connect",
                                "--dial-delay",
                                "50",
                                "--dial-report",
                                "CARRIER 28800,PROTOCOL: LAP-M",
                                "--guard",
                                "60",
                                "--fault",
                                "checksum,count=2",
                                "--fault",
                                "silence,rate=0.25",
                                "--noise-bytes",
                                "9",
                                "--delay",
                                "700",
                                "--seed",
                                "42"},
                               error);
    ASSERT_TRUE(options) << error;
    ASSERT_EQ(options->meters.size(), 2u);
    const MeterChoice& orla = options->meters[0];
    EXPECT_EQ(orla.address, 5);
    EXPECT_EQ(orla.model, Model::Orla);
    // Only the first two colons split a --meter value, so "5:orla:/tmp/a:b.Orla" keeps
    // "/tmp/a:b.Orla" whole as the file.
    EXPECT_EQ(orla.file, "/tmp/a:b.Orla");
    EXPECT_EQ(orla.identification, "Vesko-Orla Karbo");
    EXPECT_EQ(orla.version, "v9");
    const MeterChoice& brena = options->meters[1];
    EXPECT_EQ(brena.model, Model::Brena);
    // "7:brena" names no file, which leaves the file empty; BuildMeters then generates that
    // meter's memory rather than loading it.
    EXPECT_EQ(brena.file, "");
    EXPECT_EQ(brena.serial, 777u);
    EXPECT_EQ(brena.days, 3);
    // The clock "2026-12-01T09:30" is parsed into separate fields; only year, day, hour and minute
    // are checked here.
    ASSERT_TRUE(brena.clock);
    EXPECT_EQ(brena.clock->year, 2026);
    EXPECT_EQ(brena.clock->day, 1);
    EXPECT_EQ(brena.clock->hour, 9);
    EXPECT_EQ(brena.clock->minute, 30);

    EXPECT_EQ(options->settingsFile, "/tmp/Quorlex.ini");
    const SimConfig& c = options->config;
    // Port 0 is accepted as given; when run, the program prints the port it actually listens on,
    // as the SimProgram tests read back.
    EXPECT_EQ(c.tcpPort, 0);
    EXPECT_TRUE(c.pty);
    EXPECT_EQ(c.line.baud, 9600);
    EXPECT_EQ(c.line.latencyMs, 5);
    EXPECT_EQ(c.line.dropAfterFrames, 4);
    EXPECT_TRUE(c.line.modem);
    EXPECT_TRUE(c.line.modemOptions.echo);
    EXPECT_TRUE(c.line.modemOptions.lowerCase);
    // --dial and --dial-report split their value at commas and keep the spaces and colons inside
    // each piece.
    EXPECT_EQ(
        c.line.modemOptions.dialAnswers,
        (std::vector<DialAnswer>{DialAnswer::Busy, DialAnswer::NoCarrier, DialAnswer::Connect}));
    EXPECT_EQ(c.line.modemOptions.answerDelayMs, 50);
    EXPECT_EQ(c.line.modemOptions.dialReport,
              (std::vector<std::string>{"CARRIER 28800", "PROTOCOL: LAP-M"}));
    EXPECT_EQ(c.line.modemOptions.guardMs, 60);
    // Repeated --fault options add up: each one names a single fault and sets either its count or
    // its rate.
    EXPECT_EQ(c.faults[Fault::Checksum].count, 2);
    EXPECT_EQ(c.faults[Fault::Silence].rate, 0.25);
    EXPECT_EQ(c.faults.noiseBytes, 9);
    EXPECT_EQ(c.faults.delayMs, 700);
    EXPECT_EQ(c.faults.seed, 42u);
}

// Without any --meter, one Brena at address 0 with no file is served, and --pty alone is enough of
// an endpoint.
TEST(SimOptions, OneGeneratedBrenaByDefault) {
    std::string error;
    const auto options = Parse({"--pty"}, error);
    ASSERT_TRUE(options) << error;
    ASSERT_EQ(options->meters.size(), 1u);
    EXPECT_EQ(options->meters[0].address, 0);
    EXPECT_EQ(options->meters[0].model, Model::Brena);
    EXPECT_EQ(options->meters[0].file, "");
}

// Each case must fail with exactly its message. An empty line names no endpoint, 70000 is above
// the 16-bit port range, --ident before any --meter is refused, --serial is pointed at
// --serial-number, and --settings needs --tcp and is refused alongside --gsm.
TEST(SimOptions, WrongCommandLines) {
    const struct {
        Args args;
        const char* error;
    } cases[] = {
        {{}, "Не задана точка подключения: --tcp ПОРТ и/или --pty"},
        {{"--tcp"}, "Не задано значение параметра --tcp"},
        {{"--tcp", "70000"}, "Неверное значение параметра --tcp: 70000"},
        {{"--pty", "--loud"}, "Неизвестный параметр --loud"},
        {{"--pty", "--meter", "300:brena"}, "Неверное значение параметра --meter: 300:brena"},
        {{"--pty", "--meter", "3:quorl"}, "Неверное значение параметра --meter: 3:quorl"},
        {{"--pty", "--meter", "3"}, "Неверное значение параметра --meter: 3"},
        {{"--pty", "--ident", "X"}, "Параметр --ident относится к прибору: сначала --meter"},
        {{"--pty", "--fault", "loud,count=1"}, "Неверное значение параметра --fault: loud,count=1"},
        {{"--pty", "--fault", "noise,rate=2"}, "Неверное значение параметра --fault: noise,rate=2"},
        {{"--pty", "--fault", "noise"}, "Неверное значение параметра --fault: noise"},
        {{"--pty", "--dial", "connect,maybe"}, "Неверное значение параметра --dial: connect,maybe"},
        {{"--pty", "--baud", "-1"}, "Неверное значение параметра --baud: -1"},
        {{"--pty", "--serial", "5"},
         "Неизвестный параметр --serial: заводской номер задается --serial-number"},
        {{"--pty", "--settings", "Quorlex.ini"},
         "--settings относится к приборам на TCP-порту: укажите --tcp ПОРТ"},
        {{"--tcp", "0", "--gsm", "--settings", "Quorlex.ini"},
         "--settings относится к приборам на TCP-порту: укажите --tcp ПОРТ"},
    };
    // Both the failure and the full error text are checked per case, so any change of wording must
    // be made here too.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, error));
        EXPECT_EQ(error, c.error);
    }
}

// --help parses on its own although it names no endpoint, and it sets help. The usage text must
// mention every option listed here and every fault and dial-answer name.
TEST(SimOptions, HelpNamesEveryOption) {
    std::string error;
    const auto options = Parse({"--help"}, error);
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->help);
    const std::string usage = SimUsage();
    for (const char* option :
         {"--meter",       "--ident", "--version",    "--serial-number", "--days",  "--clock",
          "--settings",    "--tcp",   "--bind",       "--pty",           "--baud",  "--latency",
          "--drop-after",  "--modem", "--modem-echo", "--modem-lower",   "--dial",  "--dial-delay",
          "--dial-report", "--guard", "--fault",      "--noise-bytes",   "--delay", "--seed",
          "--help",        "noise",   "checksum",     "address",         "length",  "silence",
          "short",         "busy",    "no-carrier",   "silent"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// A file that cannot be opened fails the whole build, and the error is the same text that
// CannotOpenMessage gives for that path.
TEST(MeterChoices, MissingStatisticsFile) {
    std::string error;
    MeterChoice choice;
    choice.file = "/nonexistent/00012345.Brena";
    EXPECT_FALSE(BuildMeters({choice}, error));
    EXPECT_EQ(error, CannotOpenMessage(choice.file));
}

TEST(MeterChoices, GeneratedMetersOfBothModels) {
    std::string error;
    MeterChoice brena;
    brena.days = 2;
    MeterChoice orla;
    orla.address = 9;
    orla.model = Model::Orla;
    orla.identification = "Vesko-Orla Karbo";
    // A default MeterChoice builds a generated Brena named "Vesko-Brena"; a given identification
    // replaces the generated name, and the address and model carry through.
    const auto meters = BuildMeters({brena, orla}, error);
    ASSERT_TRUE(meters) << error;
    EXPECT_EQ((*meters)[0].memory().identification, "Vesko-Brena");
    EXPECT_EQ((*meters)[1].address(), 9);
    EXPECT_EQ((*meters)[1].memory().identification, "Vesko-Orla Karbo");
    EXPECT_EQ((*meters)[1].memory().model, Model::Orla);
}

// A generated meter's archives end at its clock: the newest hourly record is of its hour.
TEST(MeterChoices, GeneratedMeterKeepsItsClock) {
    MeterChoice choice;
    choice.days = 2;
    choice.clock = fixtures::Clock{2026, 12, 1, 9, 30, 0};
    std::string error;
    const auto meters = BuildMeters({choice}, error);
    ASSERT_TRUE(meters) << error;
    const fixtures::MeterMemory& memory = (*meters)[0].memory();
    // Reads a big-endian 32-bit value at timer offset 1268; subtracting kFlashBase turns it into
    // an offset within flash.
    const std::uint32_t next = ReadU32BE(memory.timer.data() + 1268) - kFlashBase;
    // Stepping 384 bytes back from that offset reaches the newest record, whose first bytes the
    // test checks.
    const std::uint8_t* newest = memory.flash.data() + next - 384;
    // Read as hex digits, the four bytes are 09, 01, 12 and 26. These are the hour, day, month and
    // last two year digits of the clock 2026-12-01 09:30.
    EXPECT_EQ(newest[0], 0x09);
    EXPECT_EQ(newest[1], 0x01);
    EXPECT_EQ(newest[2], 0x12);
    EXPECT_EQ(newest[3], 0x26);
}

// A statistics file on the command line is answered byte for byte.
TEST(MeterChoices, StatisticsFileServedAsItIs) {
    StatImage image;
    image.model = Model::Orla;
    // Byte i holds i/7 truncated to 8 bits, so a shifted or regenerated image would not match. For
    // example, offset 70000 holds 10000 mod 256, which is 16.
    for (std::size_t i = 0; i < kFlashSize; ++i) image.flash[i] = static_cast<std::uint8_t>(i / 7);
    const std::string file = ::testing::TempDir() + "00000042.Orla";
    ASSERT_TRUE(SaveStatFile(file, image));
    MeterChoice choice;
    choice.file = file;
    std::string error;
    const auto meters = BuildMeters({choice}, error);
    ASSERT_TRUE(meters) << error;
    EXPECT_EQ((*meters)[0].memory().model, Model::Orla);
    EXPECT_EQ((*meters)[0].FlashByte(70000), static_cast<std::uint8_t>(70000 / 7));
    // Reached only when every assert above passed; otherwise the file stays in the temporary
    // directory.
    std::remove(file.c_str());
}

// The program run in a child process, stopped by SIGTERM when the test is done with it.
class SimProcess {
public:
    // Runs the program with its stdout sent into a pipe; the parent keeps only the read end,
    // wrapped as a FILE so Line can read whole lines.
    explicit SimProcess(const std::vector<const char*>& args) {
        int out[2];
        // If pipe fails, pid_ stays -1 and output_ stays null, so Line returns empty strings and
        // the destructor sends no signal.
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            // argv[0] is fixed to "quorlex-sim", the given arguments follow, and the list ends
            // with the null that execv requires. If execv returns, the child exits with 127.
            std::vector<const char*> argv = {"quorlex-sim"};
            argv.insert(argv.end(), args.begin(), args.end());
            argv.push_back(nullptr);
            ::execv(QUORLEX_SIM_PATH, const_cast<char* const*>(argv.data()));
            ::_exit(127);
        }
        ::close(out[1]);
        // The parent's write end is closed first, so fgets sees end of file once the child's
        // stdout closes instead of waiting on the parent's own copy.
        output_ = ::fdopen(out[0], "r");
    }
    ~SimProcess() {
        // A test that did not stop the child still ends it here, so no simulator outlives its
        // SimProcess.
        if (pid_ > 0 && !stopped_) Stop();
        if (output_) std::fclose(output_);
    }
    // Returns one line without its newline, or an empty string at end of file or when there is no
    // pipe; a line longer than 511 bytes comes back in pieces.
    std::string Line() {
        char line[512] = {};
        if (!output_ || !std::fgets(line, sizeof line, output_)) return {};
        std::string text = line;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }
    // After SIGTERM, 0 means the program caught the signal and exited normally with status 0;
    // death by the signal itself gives -1.
    int Stop() {
        ::kill(pid_, SIGTERM);
        return Wait();
    }
    int Wait() {
        // Marked before waiting so the destructor never signals a pid that was already reaped.
        stopped_ = true;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // Returns the exit status, or -1 when the child did not exit through exit or _exit.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    bool stopped_ = false;
    std::FILE* output_ = nullptr;
};

// A line to one of the program's endpoints with its exchange.
struct Endpoint {
    // The link is opened at once. When opening fails, opening.link is empty and detail says why,
    // so tests assert on it before calling link().
    explicit Endpoint(const LinkConfig& config) : opening(OpenLink(config)) {}
    LinkOpening opening;
    std::optional<Tmod07> frames;
    Tmod07& link() {
        // Built on the first call over the opened link, with two attempts per request; it
        // dereferences opening.link, which must be set by then.
        if (!frames) frames.emplace(*opening.link, DelayTriple{100, 1000, 2});
        return *frames;
    }
};

// The program prints one line per endpoint and serves on both until it is told to stop.
TEST(SimProgram, ServesOnThePrintedEndpoints) {
    // Two meters are served on both endpoints; port 0 lets the program pick a free TCP port.
    SimProcess sim({"--pty", "--tcp", "0", "--meter", "4:orla", "--meter", "6:brena"});
    // The pty line is printed before the tcp line, and reading both waits until the program has
    // printed them.
    const std::string pty = sim.Line();
    const std::string tcp = sim.Line();
    // rfind with position 0 checks for a prefix only.
    ASSERT_EQ(pty.rfind("pty /dev/", 0), 0u) << pty;
    ASSERT_EQ(tcp.rfind("tcp 127.0.0.1:", 0), 0u) << tcp;

    LinkConfig tcpLine;
    tcpLine.type = LinkType::Tcp;
    tcpLine.host = "127.0.0.1";
    tcpLine.port = static_cast<std::uint16_t>(std::stoi(tcp.substr(14)));
    Endpoint overTcp(tcpLine);
    ASSERT_TRUE(overTcp.opening.link) << overTcp.opening.detail;
    EXPECT_EQ(overTcp.link().ReadIdentification(4), "Vesko-Orla");
    EXPECT_EQ(overTcp.link().ReadIdentification(6), "Vesko-Brena");

    LinkConfig ptyLine;
    // Dropping the 4-character "pty " prefix leaves the device path.
    ptyLine.device = pty.substr(4);
    Endpoint overPty(ptyLine);
    ASSERT_TRUE(overPty.opening.link) << overPty.opening.detail;
    // The Orla at 4 also answers on the pty, so both endpoints reach the same meters.
    EXPECT_EQ(overPty.link().ReadVersion(4), "Orla v1.12");

    EXPECT_EQ(sim.Stop(), 0);
}

// --settings points a user's settings file at the simulator before the endpoint is printed,
// and leaves the rest of the file as the user made it.
TEST(SimProgram, PointsTheSettingsFileAtItselfKeepingTheRest) {
    const std::string file = ::testing::TempDir() + "sim-settings-Quorlex.ini";
    // The user's file has a comment line, a section the program must leave alone, and ConnectMode
    // and IPPort values the program is to overwrite. Its CRLF endings are kept by writing in
    // binary mode.
    const std::string own =
        "; настройки пользователя\r\n[SystemNames]\r\nBrena_1=Отопление\r\n"
        "[Settings]\r\nTopMost=1\r\nConnectMode=0\r\nIPPort=5\r\n";
    {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fputs(own.c_str(), out);
        std::fclose(out);
    }
    SimProcess sim({"--tcp", "0", "--meter", "3:orla", "--settings", file.c_str()});
    // The file is already changed by the time the tcp line is read, so the settings can be read
    // right after it.
    const std::string tcp = sim.Line();
    ASSERT_EQ(tcp.rfind("tcp 127.0.0.1:", 0), 0u) << tcp;
    const int port = std::stoi(tcp.substr(14));

    const IniFile ini(file);
    const AppSettings settings = ReadAppSettings(ini);
    EXPECT_EQ(settings.connectMode, LinkType::Tcp);
    EXPECT_EQ(settings.ipAddress, "127.0.0.1");
    EXPECT_EQ(settings.ipPort, port);
    EXPECT_EQ(settings.netAddress, 3);
    EXPECT_TRUE(settings.topMost);
    // The user's lines stand as they were; only the link's keys changed or joined them.
    std::FILE* in = std::fopen(file.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    // Reads up to 4096 bytes, then shrinks the string to what fread returned.
    std::string text(4096, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), in));
    std::fclose(in);
    // The file must still begin with the user's comment and section, in the same order and with
    // the same line endings.
    EXPECT_EQ(text.rfind("; настройки пользователя\r\n[SystemNames]\r\nBrena_1=", 0), 0u) << text;
    EXPECT_NE(text.find("TopMost=1\r\n"), std::string::npos) << text;
    EXPECT_EQ(sim.Stop(), 0);
    std::remove(file.c_str());
}

// Only stdout is piped, so a bad command line prints no endpoint line there, and the program exits
// with status 2.
TEST(SimProgram, WrongCommandLineGivesAClearMessage) {
    SimProcess sim({"--tcp", "0", "--fault", "loud,count=1"});
    EXPECT_EQ(sim.Line(), "");
    EXPECT_EQ(sim.Wait(), 2);
}

}  // namespace
}  // namespace quorlex
