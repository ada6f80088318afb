// The frame exchange against simulated meters over a real pseudo-terminal and a real loopback
// connection.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "link/link_timing.h"
#include "sim_line.h"
#include "simulator/image_memory.h"

namespace quorlex::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// Fill value for destination buffers; a read that must copy nothing leaves every byte at it.
constexpr std::uint8_t kUntouched = 0xCC;

// One Brena pattern image per address, so a frame sent to any listed address is answered.
SimConfig MetersAt(std::initializer_list<std::uint8_t> addresses) {
    SimConfig config;
    for (const std::uint8_t a : addresses)
        config.meters.emplace_back(a, MemoryFromImage(PatternImage(Model::Brena)));
    return config;
}

// Sets how many replies the fault spoils. A count of 1000 outlasts every attempt limit used here,
// while smaller counts let a later attempt succeed.
SimConfig WithFault(Fault fault, int count, SimConfig config = OneMeter()) {
    config.faults[fault].count = count;
    return config;
}

// Works on a copy of the frames the simulator received, newest last; it is empty when nothing
// reached the simulator.
Bytes LastFrame(Simulator& sim) {
    const auto frames = sim.Stats().frames;
    return frames.empty() ? Bytes{} : frames.back().frame;
}

class Exchange : public ::testing::TestWithParam<Wire> {};

// Each Exchange test runs once over a pseudo-terminal and once over TCP, with "Pty" or "Tcp" in
// its name.
INSTANTIATE_TEST_SUITE_P(Wires, Exchange, ::testing::Values(Wire::Pty, Wire::Tcp),
                         [](const auto& info) { return info.param == Wire::Pty ? "Pty" : "Tcp"; });

// Six meters, so every addressed read is answered; each read's request frame is compared byte for
// byte with the one the simulator recorded last.
TEST_P(Exchange, RequestFramesOfEveryRead) {
    SimLine line(GetParam(), MetersAt({1, 2, 3, 4, 5, 7}));
    ASSERT_TRUE(line.Open());
    Tmod07& link = line.link();
    std::array<std::uint8_t, 64> dest{};
    const struct {
        const char* name;
        std::function<void()> read;
        Bytes frame;
    } cases[] = {
        {"identification",
         [&] { link.ReadIdentification(1); },
         {0x55, 0x01, 0xFE, 0x00, 0x00, 0x00, 0xAB}},
        {"version", [&] { link.ReadVersion(7); }, {0x55, 0x07, 0xF8, 0x00, 0x01, 0x00, 0xAA}},
        {"timer",
         [&] { link.ReadTimerMemory(2, 0x0140, 64, dest.data()); },
         {0x55, 0x02, 0xFD, 0x0F, 0x01, 0x03, 0x01, 0x40, 0x40, 0x17}},
        {"internal",
         [&] { link.ReadInternalMemory(5, 0x80, 4, dest.data()); },
         {0x55, 0x05, 0xFA, 0x0F, 0x02, 0x02, 0x80, 0x04, 0x14}},
        // The count comes first in a flash read, the 32-bit address after it.
        {"flash",
         [&] { link.ReadFlashMemory(3, 384, 64, dest.data()); },
         {0x55, 0x03, 0xFC, 0x0F, 0x03, 0x05, 0x40, 0x00, 0x00, 0x01, 0x80, 0xD3}},
        {"parameter",
         [&] { link.ReadParameterMemory(4, 0x2292, 16, dest.data()); },
         {0x55, 0x04, 0xFB, 0x0C, 0x01, 0x03, 0x22, 0x92, 0x10, 0xD7}},
    };
    for (const auto& c : cases) {
        c.read();
        EXPECT_EQ(link.LastError(), 0) << c.name;
        EXPECT_EQ(LastFrame(line.sim()), c.frame) << c.name;
    }
    // One frame per read shows that no read needed a second attempt.
    EXPECT_EQ(line.sim().Stats().frames.size(), std::size(cases));
}

TEST_P(Exchange, ReadsReturnTheMetersMemory) {
    SimLine line(GetParam(), OneMeter());
    ASSERT_TRUE(line.Open());
    Tmod07& link = line.link();

    EXPECT_EQ(link.ReadIdentification(1), "Vesko-Brena");
    EXPECT_EQ(link.LastError(), 0);

    std::array<std::uint8_t, 64> timer{};
    link.ReadTimerMemory(1, 1984, 64, timer.data());
    ASSERT_EQ(link.LastError(), 0);
    // Each byte must equal the pattern at the same address, so an offset or length error shows as
    // a mismatch at its index.
    for (std::uint32_t i = 0; i < 64; ++i) EXPECT_EQ(timer[i], PatternTimerByte(1984 + i)) << i;

    std::array<std::uint8_t, 64> flash{};
    // 5 * 384 + 128 is flash offset 2048.
    link.ReadFlashMemory(1, 5 * 384 + 128, 64, flash.data());
    ASSERT_EQ(link.LastError(), 0);
    for (std::uint32_t i = 0; i < 64; ++i)
        EXPECT_EQ(flash[i], PatternFlashByte(5 * 384 + 128 + i)) << i;

    std::array<std::uint8_t, 4> stamp{};
    link.ReadFlashMemory(1, 2 * 384, 4, stamp.data());
    // At offset 2 * 384 = 768, the read must give four 0xFF bytes rather than PatternFlashByte
    // values.
    EXPECT_EQ(stamp, (std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
}

// Twelve stray bytes precede each of the first three replies; the reader must pass over them and
// still take the reply within the same attempt.
TEST_P(Exchange, NoiseBeforeTheReplyIsPassedOver) {
    SimConfig config = WithFault(Fault::Noise, 3);
    config.faults.noiseBytes = 12;
    SimLine line(GetParam(), std::move(config));
    ASSERT_TRUE(line.Open());
    for (int i = 0; i < 3; ++i) {
        std::array<std::uint8_t, 64> flash{};
        line.link().ReadFlashMemory(1, 64 * i, 64, flash.data());
        ASSERT_EQ(line.link().LastError(), 0);
        EXPECT_EQ(flash[63], PatternFlashByte(64 * i + 63));
    }
    EXPECT_EQ(line.sim().Stats().frames.size(), 3u) << "noise must not cost a retry";
}

// Pairs a fault with the code a read must end in when every reply has that fault; Length and Short
// both end in kLinkBadSize.
struct FaultCase {
    Fault fault;
    std::int32_t code;
};

class FaultyReplies : public ::testing::TestWithParam<std::tuple<Wire, FaultCase>> {};

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultyReplies,
    ::testing::Combine(::testing::Values(Wire::Pty, Wire::Tcp),
                       ::testing::Values(FaultCase{Fault::Checksum, kLinkBadChecksum},
                                         FaultCase{Fault::Address, kLinkBadAddress},
                                         FaultCase{Fault::Length, kLinkBadSize},
                                         FaultCase{Fault::Silence, kLinkTimeout},
                                         FaultCase{Fault::Short, kLinkBadSize})),
    [](const auto& info) {
        // The wire prefix plus FaultName keeps the ten combinations apart in test names.
        return std::string(std::get<0>(info.param) == Wire::Pty ? "Pty_" : "Tcp_") +
               std::string(FaultName(std::get<1>(info.param).fault));
    });

// Every attempt fails the same way: the code survives, each attempt sent its frame, and not a
// byte of the destination changed.
TEST_P(FaultyReplies, FailAfterEveryAttemptWithTheirCode) {
    const auto [wire, c] = GetParam();
    // With 1000 faulty replies and three attempts every attempt fails, and LastError keeps the
    // code of that failure.
    SimLine line(wire, WithFault(c.fault, 1000));
    ASSERT_TRUE(line.Open(50, 100, 3));
    std::array<std::uint8_t, 64> dest;
    dest.fill(kUntouched);
    line.link().ReadFlashMemory(1, 0, 64, dest.data());
    EXPECT_EQ(line.link().LastError(), c.code);
    EXPECT_EQ(line.sim().Stats().frames.size(), 3u);
    for (const std::uint8_t b : dest) ASSERT_EQ(b, kUntouched);
}

// Recovery within one exchange: two bad replies, then a good one.
TEST_P(FaultyReplies, RetriedUntilAGoodReply) {
    const auto [wire, c] = GetParam();
    // A count of 2 with three attempts gives two faulty replies and then a good one, hence three
    // frames; offsets 640 through 703 are checked at both ends.
    SimLine line(wire, WithFault(c.fault, 2));
    ASSERT_TRUE(line.Open(50, 100, 3));
    std::array<std::uint8_t, 64> dest{};
    line.link().ReadFlashMemory(1, 640, 64, dest.data());
    EXPECT_EQ(line.link().LastError(), 0);
    EXPECT_EQ(dest[0], PatternFlashByte(640));
    EXPECT_EQ(dest[63], PatternFlashByte(703));
    EXPECT_EQ(line.sim().Stats().frames.size(), 3u);
}

TEST(ExchangeRetries, PauseBetweenAttemptsFollowsPacketConst) {
    // Every reply fails its checksum, so all three attempts run and each pause can be timed from
    // the frame timestamps.
    SimLine line(Wire::Pty, WithFault(Fault::Checksum, 1000));
    ASSERT_TRUE(line.Open(50, 200, 3));
    std::array<std::uint8_t, 16> dest{};
    line.link().ReadTimerMemory(1, 0, 16, dest.data());
    EXPECT_EQ(line.link().LastError(), kLinkBadChecksum);
    const auto frames = line.sim().Stats().frames;
    ASSERT_EQ(frames.size(), 3u);
    // (200 div 20 + 1) x 20 ms = 220 ms between a failed reply and the next request.
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_GE(frames[i].at - frames[i - 1].at, std::chrono::milliseconds(220)) << i;
}

TEST(ExchangeRetries, OneAttemptIsNotRepeated) {
    SimLine line(Wire::Pty, WithFault(Fault::Checksum, 1000));
    // With a 2000 setting, the pause would be (2000 div 20 + 1) x 20 = 2020 ms, so finishing under
    // 2000 ms shows none followed the only attempt.
    ASSERT_TRUE(line.Open(50, 2000, 1));
    std::array<std::uint8_t, 16> dest{};
    const auto start = Clock::now();
    line.link().ReadTimerMemory(1, 0, 16, dest.data());
    EXPECT_EQ(line.link().LastError(), kLinkBadChecksum);
    EXPECT_EQ(line.sim().Stats().frames.size(), 1u);
    // No pause of 2020 ms after the last attempt.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2000));
}

// A reply with fewer data bytes than asked is refused and asked again, never copied.
TEST(ShortReply, RetriedAndNeverCopied) {
    // One short reply and two attempts: the second attempt gets the full reply, and every byte
    // must match the pattern.
    SimLine line(Wire::Pty, WithFault(Fault::Short, 1));
    ASSERT_TRUE(line.Open(50, 100, 2));
    std::array<std::uint8_t, 64> dest{};
    line.link().ReadFlashMemory(1, 4096, 64, dest.data());
    EXPECT_EQ(line.link().LastError(), 0);
    EXPECT_EQ(line.sim().Stats().frames.size(), 2u);
    for (std::uint32_t i = 0; i < 64; ++i) EXPECT_EQ(dest[i], PatternFlashByte(4096 + i)) << i;
}

TEST(ShortReply, AfterAGoodReplyLeavesNoStaleBytes) {
    SimLine line(Wire::Pty, OneMeter());
    ASSERT_TRUE(line.Open(50, 100, 1));
    std::array<std::uint8_t, 64> dest{};
    line.link().ReadFlashMemory(1, 0, 64, dest.data());  // fills the reply buffer
    ASSERT_EQ(line.link().LastError(), 0);

    // SetFaults changes the plan of a running simulator. With one attempt, the short reply is the
    // final outcome.
    FaultPlan faults;
    faults[Fault::Short].count = 1;
    line.sim().SetFaults(faults);
    dest.fill(kUntouched);
    line.link().ReadFlashMemory(1, 4096, 64, dest.data());
    EXPECT_EQ(line.link().LastError(), kLinkBadSize);
    // Bytes left over from the earlier 64-byte reply must not fill the part the short reply lacks.
    for (const std::uint8_t b : dest) ASSERT_EQ(b, kUntouched);
}

// A reply holds at most 70 bytes, so a larger count can never be answered in full.
TEST(ShortReply, CountAboveWhatAReplyHolds) {
    SimLine line(Wire::Tcp, OneMeter());
    ASSERT_TRUE(line.Open(50, 100, 1));
    std::array<std::uint8_t, 200> dest;
    dest.fill(kUntouched);
    // None of the 200 destination bytes may be written, not even the first part a reply could
    // hold.
    line.link().ReadFlashMemory(1, 0, 200, dest.data());
    EXPECT_EQ(line.link().LastError(), kLinkBadSize);
    for (const std::uint8_t b : dest) ASSERT_EQ(b, kUntouched);
}

TEST(Addressing, AMeterNotAddressedStaysSilent) {
    SimLine line(Wire::Pty, OneMeter(Model::Brena, 9));
    ASSERT_TRUE(line.Open(50, 100, 2));
    // Address 8 gets no answer and ends in a timeout after both attempts; the read to 9 that
    // follows shows the line still works afterwards.
    EXPECT_EQ(line.link().ReadIdentification(8), "");
    EXPECT_EQ(line.link().LastError(), kLinkTimeout);
    EXPECT_EQ(line.link().ReadIdentification(9), "Vesko-Brena");
    EXPECT_EQ(line.link().LastError(), 0);
}

TEST(Addressing, MetersShareTheLine) {
    SimConfig config;
    config.meters.emplace_back(1, MemoryFromImage(PatternImage(Model::Brena)));
    config.meters.emplace_back(2, MemoryFromImage(PatternImage(Model::Orla)));
    SimLine line(Wire::Tcp, std::move(config));
    ASSERT_TRUE(line.Open());
    // Two models share one line, and each answers only its own address, whichever is asked first.
    EXPECT_EQ(line.link().ReadIdentification(2), "Vesko-Orla");
    EXPECT_EQ(line.link().ReadIdentification(1), "Vesko-Brena");
}

// The stop request ends a wait at once, reports success and copies nothing.
TEST_P(Exchange, StopRequestEndsTheWait) {
    SimLine line(GetParam(), WithFault(Fault::Silence, 1000));
    // Every reply is withheld; with a 1000 ms first-byte setting and five attempts, the read would
    // run for seconds without the stop.
    ASSERT_TRUE(line.Open(1000, 3000, 5));
    std::array<std::uint8_t, 64> dest;
    dest.fill(kUntouched);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        line.stop().request_stop();
    });
    const auto start = Clock::now();
    line.link().ReadFlashMemory(1, 0, 64, dest.data());
    const auto took = Clock::now() - start;
    stopper.join();
    // Code 0 with an untouched buffer means a caller cannot tell a stopped read from a good one by
    // LastError alone.
    EXPECT_EQ(line.link().LastError(), 0);
    EXPECT_LT(took, std::chrono::milliseconds(1000)) << "a first byte may take 6.8 s";
    EXPECT_EQ(line.sim().Stats().frames.size(), 1u);
    for (const std::uint8_t b : dest) ASSERT_EQ(b, kUntouched);
}

TEST(StopRequest, EndsThePauseBetweenAttempts) {
    SimLine line(Wire::Pty, WithFault(Fault::Checksum, 1000));
    // The stop at 300 ms falls inside the first pause after the checksum failure, so only one
    // frame goes out.
    ASSERT_TRUE(line.Open(50, 4000, 5));  // a pause of 4020 ms after each failure
    std::array<std::uint8_t, 4> dest{};
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        line.stop().request_stop();
    });
    const auto start = Clock::now();
    line.link().ReadFlashMemory(1, 0, 4, dest.data());
    const auto took = Clock::now() - start;
    stopper.join();
    EXPECT_EQ(line.link().LastError(), 0);
    EXPECT_EQ(line.sim().Stats().frames.size(), 1u);
    EXPECT_LT(took, std::chrono::milliseconds(2000));
}

TEST(StopRequest, AlreadySetSendsButTakesNothing) {
    SimLine line(Wire::Pty, OneMeter());
    ASSERT_TRUE(line.Open());
    // The stop is requested before the read, so the read returns an empty identification with code
    // 0.
    line.stop().request_stop();
    EXPECT_EQ(line.link().ReadIdentification(1), "");
    EXPECT_EQ(line.link().LastError(), 0);
}

TEST(Attempts, NoneMeansNoReplyNotSuccess) {
    SimLine line(Wire::Pty, OneMeter());
    ASSERT_TRUE(line.Open(50, 100, 1));
    std::array<std::uint8_t, 4> dest{};
    line.link().ReadFlashMemory(1, 0, 4, dest.data());
    ASSERT_EQ(line.link().LastError(), 0);

    // Zero attempts make the read fail with kLinkTimeout at once and send nothing; the first read
    // above shows the line itself works.
    line.link().SetDelays({50, 100, 0});
    dest.fill(kUntouched);
    line.link().ReadFlashMemory(1, 64, 4, dest.data());
    EXPECT_EQ(line.link().LastError(), kLinkTimeout);
    EXPECT_EQ(line.sim().Stats().frames.size(), 1u) << "nothing is sent";
    for (const std::uint8_t b : dest) ASSERT_EQ(b, kUntouched);
}

// A line its owner closed fails every read at once with its kind's code, copying nothing.
TEST(ClosedLine, ReadsFailWithTheLinksCode) {
    // The code depends on the wire: a closed pseudo-terminal reports kLinkTimeout, and a closed
    // TCP link reports kLinkInvalidSocket.
    const struct {
        Wire wire;
        std::int32_t code;
    } cases[] = {{Wire::Pty, kLinkTimeout}, {Wire::Tcp, kLinkInvalidSocket}};
    for (const auto& c : cases) {
        SimLine line(c.wire, OneMeter());
        ASSERT_TRUE(line.Open(50, 5000, 3));
        line.Close();
        std::array<std::uint8_t, 4> dest;
        dest.fill(kUntouched);
        const auto start = Clock::now();
        line.link().ReadTimerMemory(1, 0, 4, dest.data());
        EXPECT_EQ(line.link().LastError(), c.code);
        EXPECT_FALSE(line.IsOpen());
        // With a 5000 ms pause setting, finishing under a second shows that no attempt or pause is
        // spent on a closed line.
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
        for (const std::uint8_t b : dest) ASSERT_EQ(b, kUntouched);
        EXPECT_TRUE(line.sim().Stats().frames.empty());
    }
}

// A pseudo-terminal on which another device keeps talking: a stray byte every period, never
// a frame for us.
class ChatteringPty {
public:
    // OpenBarePty returns the master descriptor and fills path_; the talker thread writes one 0x00
    // byte each period until it is stopped or a write fails.
    explicit ChatteringPty(std::chrono::milliseconds period) {
        master_ = OpenBarePty(path_);
        talker_ = std::jthread([this, period](std::stop_token stop) {
            const std::uint8_t stray = 0x00;
            while (!stop.stop_requested()) {
                std::this_thread::sleep_for(period);
                if (::write(master_, &stray, 1) != 1) return;
            }
        });
    }
    ~ChatteringPty() {
        // The thread is stopped and joined before the master is closed, so it never writes to a
        // closed descriptor.
        talker_.request_stop();
        talker_.join();
        ::close(master_);
    }
    const std::string& path() const { return path_; }

private:
    int master_ = -1;
    std::string path_;
    std::jthread talker_;
};

// After a request that got no reply the line is left to fall quiet before the next one, so
// that a late reply is not taken for its answer; a line that never falls quiet must not hold
// the next request for long.
TEST(LateReplies, AChatteringLineDoesNotHoldTheNextRequest) {
    // A stray byte every 100 ms, which is more often than the quiet the reader waits for after a
    // failed request.
    ChatteringPty line(std::chrono::milliseconds(100));
    LinkOpening opening = OpenSerial(line.path());
    ASSERT_TRUE(opening.link) << opening.detail;
    std::stop_source stop;
    // A quiet of 330 ms is waited for, which the talk every 100 ms never leaves.
    Tmod07 frames(*opening.link, {20, 40, 1}, stop.get_token());
    std::array<std::uint8_t, 4> dest{};
    // This read gets no reply, so the next read first waits for the line to fall quiet.
    frames.ReadTimerMemory(1, 0, 4, dest.data());
    ASSERT_EQ(frames.LastError(), kLinkTimeout);

    // The next read runs on its own thread, so a hang shows up against the 20-second limit instead
    // of blocking the test.
    auto next = std::async(std::launch::async, [&] {
        frames.ReadTimerMemory(1, 0, 4, dest.data());
        return frames.LastError();
    });
    const bool ended = next.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // The stop is requested whether or not the read ended, which releases a hung read before the
    // future is destroyed.
    stop.request_stop();
    ASSERT_TRUE(ended) << "the next request waited on for the line to fall quiet";
    // A timeout rather than 0 shows the read ended on its own before the stop was requested.
    EXPECT_EQ(next.get(), kLinkTimeout);
}

}  // namespace
}  // namespace quorlex::test
