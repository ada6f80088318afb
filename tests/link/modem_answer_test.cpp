#include "link/modem_answer.h"

#include <gtest/gtest.h>

#include "link/link_timing.h"

namespace quorlex {
namespace {

TEST(ModemAnswer, EchoIsDroppedResultsKept) {
    const struct {
        const char* answer;
        const char* afterEcho;
    } cases[] = {
        {"ATDT5551234\r", ""},
        {"ATDT5551234", ""},
        {"ATDT5551234\r\r\nCONNECT 9600\r\n", "\r\nCONNECT 9600\r\n"},
        {"\r\nBUSY\r\n", "\r\nBUSY\r\n"},
        {"", ""},
        {"A", "A"},
    };
    for (const auto& c : cases) EXPECT_EQ(DropEcho(c.answer), c.afterEcho) << c.answer;
}

TEST(ModemAnswer, TrimmedOfBlanksAndLineBreaks) {
    EXPECT_EQ(TrimAnswer(" \r\n CONNECT 9600\r\n\t"), "CONNECT 9600");
    EXPECT_EQ(TrimAnswer("ATZ\r\r\nOK\r\n"), "ATZ\r\r\nOK");
    EXPECT_EQ(TrimAnswer("\r\n \r\n"), "");
    EXPECT_EQ(ToUpperAscii("connect 9600\r\n"), "CONNECT 9600\r\n");
}

// A wait for the modem ends at the first whole final result of the kind it waits for; an echo
// or a line that reports progress is none.
TEST(ModemAnswer, FinalResultEndsTheWait) {
    constexpr Awaited kCommand = Awaited::CommandAnswer;
    constexpr Awaited kCall = Awaited::CallOutcome;
    const struct {
        const char* text;
        Awaited awaited;
        bool final;
    } cases[] = {
        {"", kCommand, false},
        {"ATZ\r", kCommand, false},
        {"ATZ\r\r\n", kCommand, false},
        {"ATZ\r\r\nO", kCommand, false},
        {"ATZ\r\r\nOK\r", kCommand, true},
        {"\r\nok\r\n", kCommand, true},
        {"\r\nERROR\r\n", kCommand, true},
        {"at\r", kCommand, false},
        {"\r\nCONNECT 96", kCall, false},
        {"\r\nCONNECT 9600\r\n", kCall, true},
        {"\r\nconnect\r", kCall, true},
        {"\r\nCARRIER 28800\r\n", kCall, false},
        {"\r\nCARRIER 28800\r\n\r\nPROTOCOL: LAP-M\r\n\r\nCOMPRESSION: V.42BIS\r\n", kCall, false},
        {"\r\nRING\r\n\r\nRING\r\n", kCall, false},
        {"\r\nCARRIER 28800\r\n\r\nCONNECT 28800\r\n", kCall, true},
        {"\r\nNO CARRIER\r\n", kCall, true},
        {"\r\nBUSY\r\n", kCall, true},
        {"\r\nNO DIALTONE\r\n", kCall, true},
        {"\r\nNO DIAL TONE\r\n", kCall, true},
        {"\r\nNO ANSWER\r\n", kCall, true},
        {"\r\nERROR\r\n", kCall, true},
        {"ATDT5551234\r\r\nOK\r\n", kCall, false},  // OK is no outcome of a call
        {"\r\nCONNECT 9600\r\n", kCommand, false},  // nor CONNECT an answer to a command
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasFinalResult(c.text, c.awaited), c.final)
            << c.text << (c.awaited == kCall ? " (call)" : " (command)");
}

// The answer to a dial command: the lines on the way, then the outcome; the echo is no line.
TEST(ModemAnswer, CallAnswerSplitsProgressFromOutcome) {
    const CallAnswer connected = ReadCallAnswer(
        "ATDT5551234\r\r\nCARRIER 28800\r\n\r\nPROTOCOL: LAP-M\r\n\r\nCONNECT 28800\r\n");
    EXPECT_EQ(connected.progress, (std::vector<std::string>{"CARRIER 28800", "PROTOCOL: LAP-M"}));
    EXPECT_EQ(connected.outcome, "CONNECT 28800");
    EXPECT_TRUE(connected.Connected());

    const CallAnswer busy = ReadCallAnswer("\r\nRING\r\n\r\nBUSY\r\n");
    EXPECT_EQ(busy.progress, (std::vector<std::string>{"RING"}));
    EXPECT_EQ(busy.outcome, "BUSY");
    EXPECT_FALSE(busy.Connected());

    // The window ended before the line break: the outcome still counts.
    EXPECT_TRUE(ReadCallAnswer("\r\nCONNECT 9600").Connected());

    const CallAnswer unfinished = ReadCallAnswer("\r\nCARRIER 28800\r\n");
    EXPECT_EQ(unfinished.progress, (std::vector<std::string>{"CARRIER 28800"}));
    EXPECT_EQ(unfinished.outcome, "");
    EXPECT_TRUE(ReadCallAnswer("ATDT5551234\r").progress.empty());
}

// Without a test's shortening the dialogue keeps its own pauses.
TEST(ModemAnswer, DefaultTimingsAreTheDialoguesOwn) {
    const ModemTimings t;
    EXPECT_EQ(t.stepMs * t.resetWaitSteps, 2500);
    EXPECT_EQ(t.stepMs * t.answerPollSteps, 1000);
    EXPECT_EQ(t.stepMs * t.failureWaitSteps, 2000);
    EXPECT_EQ(t.stepMs * t.retryPauseSteps, 5200);
    EXPECT_EQ(t.readTextMs, 1290);
    EXPECT_EQ(t.escapeGuardBeforeMs + t.escapeGuardAfterMs + 2 * t.hangUpCommandPauseMs, 3000);
}

}  // namespace
}  // namespace quorlex
