// The GSM signal level: the verdict on an answer, and the polling of the simulated modem.
#include "tools/gsm_signal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "as_nobody.h"
#include "case_names.h"
#include "role_line.h"

namespace quorlex {

// A failing comparison shows the verdicts as the user would read them.
void PrintTo(const SignalLevel& level, std::ostream* out) {
    *out << '"' << level.text << "\" " << ColourName(level.colour);
}

namespace test {
namespace {

using quorlex::testing::RowName;

// One row of the answer table: the raw bytes a modem sent and the verdict expected for them.
struct AnswerCase {
    const char* name;
    std::string answer;
    SignalLevel level;
};

class GsmAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

// Each row checks only LevelOfAnswer, with no port opened.
TEST_P(GsmAnswerTest, Verdict) { EXPECT_EQ(LevelOfAnswer(GetParam().answer), GetParam().level); }

// What a modem with echo on sends back before its answer.
const std::string kEcho = "AT+CSQ\r";

// A full answer to AT+CSQ: the level with 99 as the second number, then OK, each framed in CR LF.
std::string Csq(const std::string& level) { return "\r\n+CSQ: " + level + ",99\r\n\r\nOK\r\n"; }

// Rows cover the edges of each colour band (0 and 10 yellow, 11 and 20 blue, 21 and 31 lime), 99
// and 32 as no measurement, and answers missing OK, the level or all bytes. In this table only an
// empty answer is grey.
INSTANTIATE_TEST_SUITE_P(
    Gsm, GsmAnswerTest,
    ::testing::Values(
        AnswerCase{"EchoedCommandLevelAndOk", kEcho + Csq("23"), {"23", SignalColour::Lime}},
        AnswerCase{"NoMeasurement", Csq("99"), {"??", SignalColour::Red}},
        AnswerCase{"Level0", Csq("0"), {"0", SignalColour::Yellow}},
        AnswerCase{"Level5", Csq("5"), {"5", SignalColour::Yellow}},
        AnswerCase{"Level10", Csq("10"), {"10", SignalColour::Yellow}},
        AnswerCase{"Level11", Csq("11"), {"11", SignalColour::Blue}},
        AnswerCase{"Level15", Csq("15"), {"15", SignalColour::Blue}},
        AnswerCase{"Level20", Csq("20"), {"20", SignalColour::Blue}},
        AnswerCase{"Level21", Csq("21"), {"21", SignalColour::Lime}},
        AnswerCase{"Level31", Csq("31"), {"31", SignalColour::Lime}},
        AnswerCase{"Level32", Csq("32"), {"??", SignalColour::Red}},
        AnswerCase{"Error", "\r\nERROR\r\n", {"ERR", SignalColour::Red}},
        AnswerCase{"NothingAtAll", "", {"ERR", SignalColour::Grey}},
        AnswerCase{"OkWithoutLevel", "\r\nOK\r\n", {"ERR", SignalColour::Red}},
        AnswerCase{"LevelWithoutOk", "\r\n+CSQ: 17,99\r\n", {"ERR", SignalColour::Red}},
        AnswerCase{"NoNumberAfterCsq", "+CSQ: ,99 OK", {"ERR", SignalColour::Red}},
        AnswerCase{"NumberTooLong", Csq("99999999999"), {"ERR", SignalColour::Red}},
        AnswerCase{
            "UnsolicitedLineBefore", "\r\n+CREG: 1,5\r\n" + Csq("17"), {"17", SignalColour::Blue}},
        AnswerCase{
            "ControlBytesAround", "\x01\x02 +CSQ:7,0 OK \x7f\x03", {"7", SignalColour::Yellow}}),
    RowName);

// WaitingLevel is the verdict before any answer: WAIT in grey.
TEST(GsmWords, ColourNames) {
    EXPECT_EQ(WaitingLevel(), (SignalLevel{"WAIT", SignalColour::Grey}));
    EXPECT_EQ(ColourName(SignalColour::Lime), "зеленый");
    EXPECT_EQ(ColourName(SignalColour::Grey), "серый");
}

// Records each callback in order in events, and keeps levels and errors in their own lists. It
// runs onLevel after each level, so a test can act from inside the polling.
class RecordingGsm : public GsmObserver {
public:
    void Connected() override { events.push_back("connected"); }
    void Disconnected() override { events.push_back("disconnected"); }
    void ShowLevel(const SignalLevel& level) override {
        levels.push_back(level);
        events.push_back("level");
        if (onLevel) onLevel();
    }
    void ShowError(const std::string& text) override {
        errors.push_back(text);
        events.push_back("error");
    }

    std::function<void()> onLevel;
    std::vector<std::string> events;
    std::vector<SignalLevel> levels;
    std::vector<std::string> errors;
};

// Simulator settings for a modem that gives the listed answers in turn. When echo is true, the
// modem sends each command back before answering.
SimConfig GsmRole(std::vector<GsmAnswer> answers, bool echo = false) {
    SimConfig config;
    config.role = LineRole::Gsm;
    config.gsmAnswers = std::move(answers);
    config.line.modemOptions.echo = echo;
    return config;
}

// The parameter turns modem echo on or off.
class GsmPollTest : public ::testing::TestWithParam<bool> {};

// Every kind of answer in turn, then polling goes on until stopped.
TEST_P(GsmPollTest, VerdictsOfTheModemsAnswersUntilStopped) {
    RoleLine line(GsmRole({GsmAnswer::Level(5), GsmAnswer::Level(99), GsmAnswer::Error(),
                           GsmAnswer::Silent(), GsmAnswer::Level(15), GsmAnswer::Level(25)},
                          GetParam()));
    RecordingGsm observer;
    std::stop_source stop;
    observer.onLevel = [&] {
        // The eighth level is the waiting verdict plus seven answers, the last answer repeating.
        // Stopping there leaves exactly seven AT+CSQ commands sent.
        if (observer.levels.size() == 8) stop.request_stop();
    };
    PollGsmSignal(line.Line(9600), observer, stop.get_token());

    // A silent modem that echoes still sends bytes: an answer without "OK", red.
    const SignalColour silent = GetParam() ? SignalColour::Red : SignalColour::Grey;
    const std::vector<SignalLevel> expected = {{"WAIT", SignalColour::Grey},
                                               {"5", SignalColour::Yellow},
                                               {"??", SignalColour::Red},
                                               {"ERR", SignalColour::Red},
                                               {"ERR", silent},
                                               {"15", SignalColour::Blue},
                                               {"25", SignalColour::Lime},
                                               {"25", SignalColour::Lime}};
    EXPECT_EQ(observer.levels, expected);
    EXPECT_TRUE(observer.errors.empty());
    // Connected comes first and disconnected last, even when the stop is requested from inside a
    // callback.
    EXPECT_EQ(observer.events.front(), "connected");
    EXPECT_EQ(observer.events.back(), "disconnected");
    EXPECT_EQ(line.sim().GsmCsqCommands(), 7);
    // The port is free again.
    EXPECT_TRUE(OpenLink(line.Line()).link);
}

INSTANTIATE_TEST_SUITE_P(Gsm, GsmPollTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Echo" : "NoEcho"; });

// The simulator's answers change while polling runs; a later command must show the new level, and
// the test stops once 30 appears.
TEST(GsmPoll, LevelChangedWhileItRuns) {
    RoleLine line(GsmRole({GsmAnswer::Level(8)}));
    RecordingGsm observer;
    std::stop_source stop;
    observer.onLevel = [&] {
        // The second level is the first real answer, 8; at that point the modem's answers switch
        // to 30.
        if (observer.levels.size() == 2) line.sim().SetGsmAnswers({GsmAnswer::Level(30)});
        if (observer.levels.back().text == "30") stop.request_stop();
    };
    PollGsmSignal(line.Line(), observer, stop.get_token());
    EXPECT_EQ(observer.levels.back(), (SignalLevel{"30", SignalColour::Lime}));
    EXPECT_EQ(observer.levels[1], (SignalLevel{"8", SignalColour::Yellow}));
}

// A device path that does not exist: one open error, with connected and disconnected still around
// it.
TEST(GsmPoll, PortThatDoesNotOpen) {
    LinkConfig line;
    line.device = "/nonexistent/ttyGSM";
    RecordingGsm observer;
    // A default stop token never asks to stop, so only the failure ends the call.
    PollGsmSignal(line, observer, {});
    EXPECT_EQ(observer.events, (std::vector<std::string>{"connected", "error", "disconnected"}));
    ASSERT_EQ(observer.errors.size(), 1u);
    EXPECT_EQ(observer.errors[0].rfind("Невозможно открыть COM-порт\r\n", 0), 0u);
}

// A port the user has no rights to: the same advice as for a read, with the port and device.
TEST(GsmPoll, PortWithoutRightsSaysWhatToDo) {
    // Changing the user needs root, so without it the test is skipped.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    RoleLine line(GsmRole({GsmAnswer::Level(8)}));
    LinkConfig config = line.Line();
    // The same config is passed to NoRightsMessage, so the expected text names the same port and
    // device.
    config.comPort = 2;
    // Mode 0600 leaves the device open only to its owner, so nobody is refused.
    ASSERT_EQ(::chmod(config.device.c_str(), 0600), 0);
    const std::string error = testing::RunAsNobody([&config] {
        RecordingGsm observer;
        PollGsmSignal(config, observer, {});
        // The child returns its first error, or a marker text when there was none.
        return observer.errors.empty() ? std::string("no error") : observer.errors[0];
    });
    EXPECT_EQ(error, "Невозможно открыть COM-порт\r\n" + NoRightsMessage(config));
}

// While the test holds the link, polling gets the open error and ends without reading.
TEST(GsmPoll, PortHeldByAnotherUserDoesNotOpen) {
    RoleLine line(GsmRole({GsmAnswer::Level(8)}));
    const LinkOpening held = OpenLink(line.Line());
    ASSERT_TRUE(held.link);
    RecordingGsm observer;
    PollGsmSignal(line.Line(), observer, {});
    EXPECT_EQ(observer.events, (std::vector<std::string>{"connected", "error", "disconnected"}));
}

TEST(GsmPoll, LineThatBreaksEndsThePolling) {
    // The line is owned through a pointer so that the callback can destroy it while polling runs.
    auto line = std::make_unique<RoleLine>(GsmRole({GsmAnswer::Level(12)}));
    const LinkConfig config = line->Line();
    RecordingGsm observer;
    // The modem goes away (its pty closes) after the first answer.
    observer.onLevel = [&] {
        // At the second level, the first real answer, resetting the line closes the simulated
        // modem.
        if (observer.levels.size() == 2) line.reset();
    };
    PollGsmSignal(config, observer, {});
    ASSERT_EQ(observer.errors.size(), 1u);
    // The lost line is reported once, naming COM5, and the observer still receives disconnected.
    EXPECT_EQ(observer.errors[0], "Ошибка обмена с портом COM5, чтение данных остановлено");
    EXPECT_EQ(observer.events.back(), "disconnected");
}

}  // namespace
}  // namespace test
}  // namespace quorlex
