// The modem dialogue against the simulator's Hayes modem over a real pseudo-terminal, with
// the waits shortened; the guard times around "+++" keep their order and proportions.
#include "link/modem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "sim_line.h"

namespace quorlex::test {
namespace {

using Lines = std::vector<std::string>;

ModemTimings FastTimings() {
    ModemTimings t;
    t.stepMs = 5;
    t.readTextMs = 150;
    t.escapeGuardBeforeMs = 80;
    t.escapeGuardAfterMs = 80;
    t.hangUpCommandPauseMs = 20;
    return t;
}

SimConfig ModemLine(std::vector<DialAnswer> answers = {DialAnswer::Connect}) {
    SimConfig config = OneMeter();
    config.line.modem = true;
    config.line.modemOptions.dialAnswers = std::move(answers);
    config.line.modemOptions.answerDelayMs = 40;
    config.line.modemOptions.guardMs = 50;
    return config;
}

class ModemDialogue : public ::testing::Test {
protected:
    bool Connect(SimLine& line, const ModemDial& dial = {"5551234", false, "", 3, 60}) {
        EXPECT_TRUE(line.Open(100, 400, 3));
        return ModemConnect(line.link(), dial, Log(), FastTimings());
    }
    AddLogLineFn Log() {
        return [this](const std::string& l) { log_.push_back(l); };
    }
    long Count(const std::string& line) const { return std::count(log_.begin(), log_.end(), line); }
    long CountCommands(SimLine& line, const std::string& prefix) const {
        const auto commands = line.sim().Stats().modemCommands;
        return std::count_if(commands.begin(), commands.end(),
                             [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    }

    Lines log_;
};

TEST_F(ModemDialogue, ConnectsAndFramesFlow) {
    SimLine line(Wire::Pty, ModemLine());
    ASSERT_TRUE(Connect(line));
    EXPECT_EQ(log_, (Lines{"Инициализация модема...", ">>>ATZ", "OK", " ",
                           "-=[Попытка дозвона 1 из 3]=-", " ", ">>>ATDT5551234", "CONNECT 9600"}));
    EXPECT_EQ(line.link().ReadIdentification(1), "Vesko-Brena");
    EXPECT_EQ(line.link().LastError(), 0);

    log_.clear();
    HangUp(line.link(), Log(), FastTimings());
    EXPECT_EQ(log_, (Lines{">>>+++ATH0", "OK"}));
    const SimStats stats = line.sim().Stats();
    EXPECT_EQ(stats.modemEscapes, 1);
    EXPECT_EQ(stats.modemCommands, (Lines{"ATZ", "ATDT5551234", "ATH0", "ATZ"}));
    // Back in command mode the meter is out of reach.
    line.link().SetDelays({100, 400, 1});
    EXPECT_EQ(line.link().ReadIdentification(1), "");
}

TEST_F(ModemDialogue, PulseDialling) {
    SimLine line(Wire::Pty, ModemLine());
    ASSERT_TRUE(Connect(line, {"17", true, "", 3, 60}));
    EXPECT_EQ(CountCommands(line, "ATDP17"), 1);
}

// The echo of the dial command is not taken for the answer; CONNECT after it is.
TEST_F(ModemDialogue, EchoingModem) {
    SimConfig config = ModemLine();
    config.line.modemOptions.echo = true;
    config.line.modemOptions.answerDelayMs = 300;  // the echo comes in a poll of its own
    SimLine line(Wire::Pty, std::move(config));
    ASSERT_TRUE(Connect(line));
    EXPECT_EQ(log_.back(), "CONNECT 9600");
    EXPECT_EQ(CountCommands(line, "ATDT"), 1);
}

// Echo and result in the same read: the connection is still seen.
TEST_F(ModemDialogue, EchoAndConnectInOneRead) {
    SimConfig config = ModemLine();
    config.line.modemOptions.echo = true;
    config.line.modemOptions.answerDelayMs = 0;
    SimLine line(Wire::Pty, std::move(config));
    ASSERT_TRUE(Connect(line));
    EXPECT_EQ(log_.back(), "CONNECT 9600");
    EXPECT_EQ(Count("!!!ОШИБКА: Модем не отвечает."), 0);
}

TEST_F(ModemDialogue, LowerCaseAnswers) {
    SimConfig config = ModemLine();
    config.line.modemOptions.lowerCase = true;
    SimLine line(Wire::Pty, std::move(config));
    ASSERT_TRUE(Connect(line));
    EXPECT_EQ(log_[2], "OK");
    EXPECT_EQ(log_.back(), "CONNECT 9600");
}

// A busy line: three attempts, each hung up, two pauses, then the final failure.
TEST_F(ModemDialogue, BusyLineThreeAttempts) {
    SimLine line(Wire::Pty, ModemLine({DialAnswer::Busy}));
    EXPECT_FALSE(Connect(line));
    EXPECT_EQ(CountCommands(line, "ATDT5551234"), 3);
    EXPECT_EQ(Count("!!!ОШИБКА: BUSY"), 3);
    EXPECT_EQ(Count(">>>+++ATH0"), 3);
    EXPECT_EQ(Count(">>>Пауза 5 сек перед повтором..."), 2);
    EXPECT_EQ(Count("-=[Попытка дозвона 3 из 3]=-"), 1);
    ASSERT_GE(log_.size(), 3u);
    EXPECT_EQ(Lines(log_.end() - 3, log_.end()),
              (Lines{" ", "!!!ОШИБКА: Невозможно дозвониться по номеру 5551234", " "}));
}

TEST_F(ModemDialogue, SecondAttemptConnects) {
    SimLine line(Wire::Pty, ModemLine({DialAnswer::NoCarrier, DialAnswer::Connect}));
    ASSERT_TRUE(Connect(line));
    EXPECT_EQ(Count("!!!ОШИБКА: NO CARRIER"), 1);
    EXPECT_EQ(Count("-=[Попытка дозвона 2 из 3]=-"), 1);
    EXPECT_EQ(log_.back(), "CONNECT 9600");
}

// A modem that reports carrier and protocol before CONNECT, all in one burst: the lines are
// logged on the way and the first attempt connects.
TEST_F(ModemDialogue, ProgressLinesBeforeTheConnection) {
    SimConfig config = ModemLine();
    config.line.modemOptions.dialReport = {"CARRIER 28800", "PROTOCOL: LAP-M",
                                           "COMPRESSION: V.42BIS"};
    config.line.modemOptions.connectText = "CONNECT 28800";
    SimLine line(Wire::Pty, std::move(config));
    ASSERT_TRUE(Connect(line));
    EXPECT_EQ(Lines(log_.begin() + 6, log_.end()),
              (Lines{">>>ATDT5551234", "CARRIER 28800", "PROTOCOL: LAP-M", "COMPRESSION: V.42BIS",
                     "CONNECT 28800"}));
    EXPECT_EQ(CountCommands(line, "ATDT"), 1);
    EXPECT_EQ(Count(">>>+++ATH0"), 0);
    EXPECT_EQ(line.link().ReadIdentification(1), "Vesko-Brena");
}

// Progress lines before a refusal are logged; the refusal is the failure.
TEST_F(ModemDialogue, ProgressLinesBeforeABusyLine) {
    SimConfig config = ModemLine({DialAnswer::Busy, DialAnswer::Connect});
    config.line.modemOptions.dialReport = {"RING"};
    SimLine line(Wire::Pty, std::move(config));
    ASSERT_TRUE(Connect(line));
    EXPECT_EQ(Count("RING"), 2);
    EXPECT_EQ(Count("!!!ОШИБКА: BUSY"), 1);
    EXPECT_EQ(Count("!!!ОШИБКА: RING"), 0);
    EXPECT_EQ(CountCommands(line, "ATDT"), 2);
}

// A modem that reports a carrier but never a result: no answer, once the window is over.
TEST_F(ModemDialogue, ProgressWithoutAnOutcomeIsNoAnswer) {
    SimConfig config = ModemLine({DialAnswer::Silent});
    config.line.modemOptions.dialReport = {"CARRIER 28800"};
    SimLine line(Wire::Pty, std::move(config));
    EXPECT_FALSE(Connect(line, {"5551234", false, "", 1, 2}));
    EXPECT_EQ(Count("CARRIER 28800"), 1);
    EXPECT_EQ(Count("!!!ОШИБКА: Модем не отвечает."), 1);
    EXPECT_EQ(Count("!!!ОШИБКА: CARRIER 28800"), 0);
    EXPECT_EQ(Count("!!!ОШИБКА: Невозможно дозвониться по номеру 5551234"), 1);
}

// No answer to a dial command within the polls: hang up; on a retry also the bare error line.
TEST_F(ModemDialogue, NoAnswerToTheDialCommand) {
    SimLine line(Wire::Pty, ModemLine({DialAnswer::Silent}));
    EXPECT_FALSE(Connect(line, {"5551234", false, "", 2, 2}));
    EXPECT_EQ(Count("!!!ОШИБКА: Модем не отвечает."), 2);
    EXPECT_EQ(Count("!!!ОШИБКА: "), 1);
    EXPECT_EQ(Count(">>>Пауза 5 сек перед повтором..."), 1);
    EXPECT_EQ(Count(">>>+++ATH0"), 3);
    EXPECT_EQ(Count("!!!ОШИБКА: Невозможно дозвониться по номеру 5551234"), 1);
}

TEST_F(ModemDialogue, NoOkAfterReset) {
    SimLine line(Wire::Pty, OneMeter());  // a meter on the line, no modem
    EXPECT_FALSE(Connect(line));
    EXPECT_EQ(log_, (Lines{"Инициализация модема...", ">>>ATZ", "!!!ОШИБКА: Модем не отвечает."}));
}

// The settings' initialisation string goes to the modem after the reset; one the modem refuses
// ends the dialogue before any dialling.
TEST_F(ModemDialogue, InitialisationString) {
    SimLine line(Wire::Pty, ModemLine());
    ASSERT_TRUE(Connect(line, {"5551234", false, "AT&F", 3, 60}));
    EXPECT_EQ(Lines(log_.begin(), log_.begin() + 5),
              (Lines{"Инициализация модема...", ">>>ATZ", "OK", ">>>AT&F", "OK"}));
    EXPECT_EQ(line.sim().Stats().modemCommands, (Lines{"ATZ", "AT&F", "ATDT5551234"}));

    log_.clear();
    SimLine refusing(Wire::Pty, ModemLine());
    EXPECT_FALSE(Connect(refusing, {"5551234", false, "X7", 3, 60}));
    EXPECT_EQ(log_.back(), "!!!ОШИБКА: Модем не принял строку инициализации X7: ERROR");
    EXPECT_EQ(CountCommands(refusing, "ATD"), 0);
}

TEST_F(ModemDialogue, MissingPhoneNumber) {
    SimLine line(Wire::Pty, ModemLine());
    EXPECT_FALSE(Connect(line, {"", false, "", 3, 60}));
    EXPECT_EQ(log_.back(), "!!!ОШИБКА: Отсутствует номер телефона.");
    EXPECT_EQ(CountCommands(line, "ATD"), 0);
}

TEST_F(ModemDialogue, NoDialAttemptsTakesTheLineAsItIs) {
    SimLine line(Wire::Pty, ModemLine());
    EXPECT_TRUE(Connect(line, {"5551234", false, "", 0, 60}));
    EXPECT_EQ(CountCommands(line, "ATD"), 0);
}

TEST_F(ModemDialogue, StopDuringTheDial) {
    SimLine line(Wire::Pty, ModemLine({DialAnswer::Silent}));
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        line.stop().request_stop();
    });
    const bool connected = Connect(line, {"5551234", false, "", 3, 1000});
    stopper.join();
    EXPECT_FALSE(connected);
    const auto at = std::find(log_.begin(), log_.end(), "!!!Прервано пользователем");
    ASSERT_NE(at, log_.end());
    EXPECT_EQ(*(at - 1), " ");
    EXPECT_EQ(*(at + 1), " ");
    EXPECT_EQ(*(at + 2), ">>>+++ATH0");
    EXPECT_EQ(CountCommands(line, "ATDT"), 1);
}

// A text longer than one write is cut at 255 bytes; the terminator codes.
TEST(TextChannel, TerminatorsAndLength) {
    SimConfig config = OneMeter();
    config.line.modem = true;
    SimLine line(Wire::Pty, std::move(config));
    ASSERT_TRUE(line.Open());
    // Each text empties the queues first, so the modem is given the time to take the last.
    const auto send = [&](const std::string& text, int terminator) {
        line.link().SendText(text, terminator);
        EXPECT_EQ(line.link().LastError(), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    };
    send("AT", kTerminatorCR);
    send("ATE1", kTerminatorCRLF);
    send("AT" + std::string(300, 'X'), kTerminatorCR);  // no CR goes out
    send("ATH0", kTerminatorCR);
    const auto commands = line.sim().Stats().modemCommands;
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0], "AT");
    EXPECT_EQ(commands[1], "ATE1");
    EXPECT_EQ(commands[2], "AT" + std::string(253, 'X') + "ATH0") << "cut at 255, no CR";
}

TEST(TextChannel, ReadReturnsWhatArrivedWithinItsTime) {
    SimConfig config = OneMeter();
    config.line.modem = true;
    SimLine line(Wire::Pty, std::move(config));
    ASSERT_TRUE(line.Open());
    line.link().SendText("AT", kTerminatorCR);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(line.link().ReadText(), "\r\nOK\r\n");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1200))
        << "without an end condition the read takes its whole time";
    EXPECT_EQ(line.link().ReadText(200, [](const std::string& t) { return t.size() >= 2; }), "");
}

}  // namespace
}  // namespace quorlex::test
