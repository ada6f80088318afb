// The simulator's adapter, GSM modem and loop-back plug: their options, the adapter's
// memories, how each hears the computer, and quorlex-sim serving them.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "role_line.h"
#include "simulator/sim_adapter.h"
#include "simulator/sim_options.h"
#include "tools/karbo_link.h"

namespace quorlex::test {
namespace {

using Args = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

TEST(SimRoleOptions, EachRoleAndItsValues) {
    std::string error;
    // The fault option lands in faults[Fault::Silence].count, and an adapter line carries no
    // meters.
    auto options = ParseSimOptions({"--pty", "--adapter", "--fault", "silence,count=2"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->config.role, LineRole::Adapter);
    EXPECT_TRUE(options->meters.empty());
    EXPECT_EQ(options->config.faults[Fault::Silence].count, 2);

    // The --csq list is kept in the order given: numbers become levels, while error and silent
    // become their own kinds of answer.
    options = ParseSimOptions({"--tcp", "0", "--gsm", "--csq", "5,99,error,silent"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->config.role, LineRole::Gsm);
    EXPECT_EQ(options->config.gsmAnswers,
              (std::vector<GsmAnswer>{GsmAnswer::Level(5), GsmAnswer::Level(99), GsmAnswer::Error(),
                                      GsmAnswer::Silent()}));

    options = ParseSimOptions({"--pty", "--loopback", "--swallow"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->config.role, LineRole::Loopback);
    EXPECT_TRUE(options->config.swallow);
}

// Covers two roles at once, meter or modem options beside a non-meter role, a non-numeric --csq
// value, and a --csq level of 100, each refused with exactly the listed message.
TEST(SimRoleOptions, WrongCommandLines) {
    const struct {
        Args args;
        const char* error;
    } cases[] = {
        {{"--pty", "--adapter", "--gsm"}, "Укажите одно из: --adapter, --gsm, --loopback"},
        {{"--pty", "--adapter", "--meter", "1:brena"},
         "--meter и --modem относятся к линии с приборами, не к --adapter, --gsm, --loopback"},
        {{"--pty", "--loopback", "--modem"},
         "--meter и --modem относятся к линии с приборами, не к --adapter, --gsm, --loopback"},
        {{"--pty", "--gsm", "--csq", "5,loud"}, "Неверное значение параметра --csq: 5,loud"},
        {{"--pty", "--gsm", "--csq", "100"}, "Неверное значение параметра --csq: 100"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseSimOptions(c.args, error));
        EXPECT_EQ(error, c.error);
    }
}

// Each role option and its value options must appear somewhere in the usage text.
TEST(SimRoleOptions, HelpNamesTheRoles) {
    const std::string usage = SimUsage();
    for (const char* option : {"--adapter", "--gsm", "--csq", "--loopback", "--swallow"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(AdapterMemory, EntryHeaderAndDataOfAFile) {
    AdapterFile file;
    file.number = 3;
    file.typeCode = 1;
    file.deviceNumber = "42";
    file.clock = {2009, 1, 2, 3, 4, 5};
    file.image = Pattern(Model::Orla, 4);
    file.hourlyBlocks = 130;
    file.dailyBlocks = 1;
    // One file, numbered 3, with 8 timer blocks, 130 hourly blocks and 1 daily block.
    const AdapterMemory memory = BuildAdapter({file});

    // Entry 3: type, first block 256, two units for the 8 + 131 blocks.
    EXPECT_EQ(Bytes(memory.eeprom.begin() + 24, memory.eeprom.begin() + 32),
              (Bytes{1, 0x01, 0x00, 0, 2, 0xFF, 0xFF, 0xFF}));
    // The header sits in the flash block numbered like the file: the device number is padded with
    // spaces to 8 bytes, then the clock runs from seconds to the two-digit year.
    const AdapterBlock header = memory.FlashBlock(3);
    EXPECT_EQ(Bytes(header.begin(), header.begin() + 14),
              (Bytes{'4', '2', ' ', ' ', ' ', ' ', ' ', ' ', 0x05, 0x04, 0x03, 0x02, 0x01, 0x09}));
    // The 130 hourly and 1 daily block counts each appear twice as big-endian pairs.
    EXPECT_EQ(Bytes(header.begin() + 16, header.begin() + 26),
              (Bytes{0, 130, 0, 130, 0, 1, 0, 1, 1, 0}));
    // Data: the timer region, the hourly part, the daily part, then FF to the unit's end.
    EXPECT_EQ(memory.FlashBlock(256)[0], file.image.timer[0]);
    EXPECT_EQ(memory.FlashBlock(256 + 8)[0], file.image.flash[0]);
    // The daily block is read from flash offset 393216, not from right after the hourly bytes.
    EXPECT_EQ(memory.FlashBlock(256 + 8 + 130)[5], file.image.flash[393216 + 5]);
    // After the 8 + 131 data blocks the rest of the unit stays 0xFF.
    EXPECT_EQ(memory.FlashBlock(256 + 8 + 131)[0], 0xFF);
    EXPECT_EQ(memory.FlashBlock(256 + 256)[0], 0xFF);  // never written
    EXPECT_EQ(memory.EepromBlock(0x0780)[200], 0xFF);  // past the EEPROM's end
}

TEST(AdapterSession, HearsRequestsAmongOtherBytes) {
    // A session must find a valid request among leading junk and skip a request whose last byte is
    // corrupted.
    SimAdapter adapter(BuildAdapter({}), {});
    AdapterSession session(adapter, 0, 0);
    const KarboRequest request = MakeKarboRequest(KarboMemory::Eeprom, 0x0100);
    KarboRequest broken = MakeKarboRequest(KarboMemory::Flash, 7);
    // Flipping the low bit of the last byte spoils the request, so it must go unanswered.
    broken.back() ^= 1;
    Bytes line = {0x00, 0xAA, 0x13};
    line.insert(line.end(), broken.begin(), broken.end());
    line.insert(line.end(), request.begin(), request.end());
    const SimTime now = SimClock::now();
    session.Receive(now, line.data(), line.size());
    Bytes out;
    session.TakeDue(now, out);
    // Exactly one reply of 258 bytes means only the intact EEPROM request was served.
    ASSERT_EQ(out.size(), 258u);
    EXPECT_EQ(out.front(), 0x55);
    // The adapter records one request, code 0x45 for EEPROM at address 0x0100.
    EXPECT_EQ(adapter.Heard(), (std::vector<AdapterRequest>{{0x45, 0x0100}}));
}

TEST(GsmSession, AnswersCommandLines) {
    SimGsm gsm({GsmAnswer::Level(17), GsmAnswer::Error()});
    // The levels are handed out one per AT+CSQ in order, and the session echoes what it hears.
    GsmSession session(gsm, true, 0, 0);
    const std::string typed = "ATZ\rat+csq\r\nAT+CSQ\rhello\r";
    const SimTime now = SimClock::now();
    session.Receive(now, reinterpret_cast<const std::uint8_t*>(typed.data()), typed.size());
    Bytes out;
    // Replies are collected a millisecond after the bytes were received.
    session.TakeDue(now + Ms(1), out);
    const std::string text(out.begin(), out.end());
    // Each line is echoed: ATZ gets OK, lowercase at+csq gets level 17 with 99, the stray \n is
    // echoed alone, the second CSQ gets ERROR, and "hello" gets only its echo.
    EXPECT_EQ(text,
              "ATZ\r\r\nOK\r\nat+csq\r\r\n+CSQ: 17,99\r\n\r\nOK\r\n\nAT+CSQ\r\r\nERROR\r\nhello\r");
    // Both CSQ commands count, whatever their case.
    EXPECT_EQ(gsm.CsqCommands(), 2);
}

// quorlex-sim run as a program with each role: it prints its pty and answers there.
class SimRoleProgram {
public:
    // Runs the built quorlex-sim binary with its stdout sent into a pipe that this object reads.
    explicit SimRoleProgram(const char* role) {
        int out[2];
        // If the pipe fails, pid_ stays -1 and output_ stays null, so Device returns empty and the
        // test's assertion stops it.
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        // The child keeps only the dup'd write end.
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const char* argv[] = {"quorlex-sim", "--pty", role, nullptr};
        ::posix_spawn(&pid_, QUORLEX_SIM_PATH, &actions, nullptr, const_cast<char**>(argv),
                      environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        output_ = ::fdopen(out[0], "r");
    }
    ~SimRoleProgram() {
        // The program is terminated and then reaped, so no child outlives the test.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_) std::fclose(output_);
    }
    // The device of the "pty PATH" line.
    std::string Device() {
        char line[512] = {};
        if (!output_ || !std::fgets(line, sizeof line, output_)) return {};
        std::string text = line;
        // Only a first line starting with "pty " is accepted.
        if (text.rfind("pty ", 0) != 0) return {};
        // With no newline, find returns npos and substr takes the rest of the line.
        return text.substr(4, text.find('\n') - 4);
    }

private:
    pid_t pid_ = -1;
    std::FILE* output_ = nullptr;
};

TEST(SimRoleProgram, AdapterAnswersBlockReads) {
    SimRoleProgram sim("--adapter");
    LinkConfig line;
    line.device = sim.Device();
    ASSERT_FALSE(line.device.empty());
    LinkOpening opening = OpenLink(line);
    ASSERT_TRUE(opening.link) << opening.detail;
    std::uint8_t block[256];
    // Reads EEPROM block 0 of the program's built-in adapter memory.
    ASSERT_EQ(ReadKarboBlock(*opening.link, KarboMemory::Eeprom, 0, block), KarboStatus::Ok);
    EXPECT_EQ(block[8 * 7], 0);  // file 7: Vesko-Brena
    ASSERT_EQ(ReadKarboBlock(*opening.link, KarboMemory::Flash, 7, block), KarboStatus::Ok);
    // Flash block 7 starts with that file's device number, padded to 8 bytes.
    EXPECT_EQ(std::string(block, block + 8), "1234567 ");
}

TEST(SimRoleProgram, GsmAndLoopbackAnswer) {
    // The same AT+CSQ is sent to both roles: the program's modem answers level 23 without echo,
    // and the loop-back plug returns the bytes unchanged.
    for (const char* role : {"--gsm", "--loopback"}) {
        SimRoleProgram sim(role);
        LinkConfig line;
        line.device = sim.Device();
        LinkOpening opening = OpenLink(line);
        ASSERT_TRUE(opening.link) << role << opening.detail;
        const std::string command = "AT+CSQ\r";
        opening.link->Write(reinterpret_cast<const std::uint8_t*>(command.data()), command.size());
        std::string answer;
        std::uint8_t byte = 0;
        while (opening.link->ReadByte(byte, 200) == ReadStatus::Byte) answer += char(byte);
        EXPECT_EQ(answer, std::string(role) == "--gsm" ? "\r\n+CSQ: 23,99\r\n\r\nOK\r\n" : command)
            << role;
    }
}

}  // namespace
}  // namespace quorlex::test
