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

// A wait for the modem ends at the first whole result line; an echo is no result.
TEST(ModemAnswer, CompleteOnceAResultLineIsIn) {
    const struct {
        const char* text;
        bool complete;
    } cases[] = {
        {"", false},
        {"ATZ\r", false},
        {"ATZ\r\r\n", false},
        {"ATZ\r\r\nO", false},
        {"ATZ\r\r\nOK\r", true},
        {"\r\nok\r\n", true},
        {"\r\nCONNECT 96", false},
        {"\r\nNO CARRIER\r\n", true},
        {"at\r", false},
    };
    for (const auto& c : cases) EXPECT_EQ(AnswerComplete(c.text), c.complete) << c.text;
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
