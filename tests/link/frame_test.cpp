/*
 * Tests for frame building, the complemented checksum, error texts with their codes, and the wait
 * allowances taken from delay values. A frame is the start byte, the address, its complement, two
 * command bytes, a data length, the data and the checksum. Each case compares against exact bytes
 * or numbers.
 */
#include "link/frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "link/link_errors.h"
#include "link/link_timing.h"

namespace quorlex {
namespace {

TEST(Frame, RequestWithoutDataToAddressOne) {
    std::uint8_t out[kMaxRequestFrame] = {};
    // Sum 0x55 + 0x01 + 0xFE = 0x154; the low byte 0x54, complemented, gives the final 0xAB.
    const std::size_t n = BuildFrame(kRequestStart, 1, 0x00, 0x00, nullptr, 0, out);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + n),
              (std::vector<std::uint8_t>{0x55, 0x01, 0xFE, 0x00, 0x00, 0x00, 0xAB}));
}

TEST(Frame, ReplyCarriesDataAndComplementedSum) {
    const std::uint8_t data[] = {0x10, 0x20};
    std::uint8_t out[kMaxReplyFrame] = {};
    // The 0x7F after address 0x80 is its complement, and 0x02 is the data length.
    const std::size_t n = BuildFrame(kReplyStart, 0x80, 0x0F, 0x01, data, 2, out);
    // 0xAA + 0x80 + 0x7F + 0x0F + 0x01 + 0x02 + 0x10 + 0x20 = 0x1EB -> 0xEB -> 0x14
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + n),
              (std::vector<std::uint8_t>{0xAA, 0x80, 0x7F, 0x0F, 0x01, 0x02, 0x10, 0x20, 0x14}));
}

TEST(Frame, ChecksumWrapsModulo256) {
    const std::uint8_t bytes[] = {0xFF, 0xFF, 0x03};  // sum 0x201 -> 0x01
    EXPECT_EQ(FrameChecksum(bytes, 3), 0xFE);
    // An empty range sums to zero, so the checksum is 0xFF.
    EXPECT_EQ(FrameChecksum(bytes, 0), 0xFF);
}

TEST(ErrorText, EveryCodeWithItsNumber) {
    const struct {
        std::int32_t code;
        const char* text;
    } cases[] = {
        {0, ""},
        {1, "Ошибка посылки пакета [1]"},
        {2, "Тайм-аут [2]"},
        {3, "Неверный размер пакета [3]"},
        {4, "Неверная контрольная сумма пакета [4]"},
        {5, "Неверный адрес [5]"},
        {7, "Неизвестная ошибка [7]"},
        {10, "Прервано пользователем [10]"},
        {100, "Ошибка инициализации порта [100]"},
        {101, "Ошибка INVALID_SOCKET операции чтения/записи [101]"},
        {102, "Ошибка инициализации WinSock [102]"},
        {105, "Ошибка соединения WinSock [105]"},
        {111, "Неверный формат IP-адреса [111]"},
        {-1, "Неизвестная ошибка [-1]"},
    };
    // Code 0 maps to an empty text; unlisted codes such as 7 and -1 share one text but keep their
    // own number.
    for (const auto& c : cases) EXPECT_EQ(ErrorText(c.code), c.text) << c.code;
}

// The waits keep the allowances the users' delay triples were tuned against.
TEST(LinkTiming, AllowancesOfTheDelayTriples) {
    const struct {
        int allowance;
        int attempts;
        int serialMs;
        int socketMs;
    } cases[] = {
        {10, 1, 45, 20},                             // (10 div 10) div 2 + 1
        {20, 2, 90, 40},        {100, 6, 270, 120},  // direct-line ByteConst
        {400, 21, 945, 420},                         // direct-line PacketConst, modem ByteConst
        {1500, 76, 3420, 1520},                      // modem PacketConst
        {1000, 51, 2295, 1020},                      // a socket byte with 1000 ms may take 1020 ms
        {0, 1, 45, 20},         {-50, 1, 45, 20},
    };
    // Attempts are (allowance / 10) / 2 + 1, each waited 45 ms on a serial line or 20 ms on a
    // socket. For example, 400 gives 21 attempts, 945 ms or 420 ms; zero and negative allowances
    // still get one attempt.
    for (const auto& c : cases) {
        EXPECT_EQ(ReadAttempts(c.allowance), c.attempts) << c.allowance;
        EXPECT_EQ(ByteWaitMs(LinkType::Serial, c.allowance), c.serialMs) << c.allowance;
        EXPECT_EQ(ByteWaitMs(LinkType::Tcp, c.allowance), c.socketMs) << c.allowance;
    }
    // The retry pause rounds up the same way as the socket wait: 400 gives 420 ms.
    EXPECT_EQ(RetryPauseSteps(400) * kRetryPauseStepMs, 420);
    EXPECT_EQ(RetryPauseSteps(1500) * kRetryPauseStepMs, 1520);
    EXPECT_EQ(RetryPauseSteps(-100), 0);
    EXPECT_EQ(kTextReadMs, 1290);
}

}  // namespace
}  // namespace quorlex
