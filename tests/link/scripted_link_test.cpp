// The receive step byte by byte, on a link that plays a script of timed reply bytes: what is
// checked at which byte, and how long each byte is waited for.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "link/link.h"
#include "link/tmod07.h"

namespace quorlex {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// Reply bytes, each at a time after the request that starts its reply.
struct TimedByte {
    int atMs;
    std::uint8_t byte;
};

struct Script {
    std::vector<std::vector<TimedByte>> replies;  // one per request, in order
    std::size_t writeShortBy = 0;                 // bytes of each request that do not go out
    std::vector<Bytes> requests;
    int purges = 0;
    int reads = 0;  // bytes handed out
};

class ScriptedLink final : public Link {
public:
    ScriptedLink(LinkType type, Script& script) : type_(type), script_(script) {}
    LinkType Type() const override { return type_; }

    std::size_t Write(const std::uint8_t* data, std::size_t size) override {
        script_.requests.emplace_back(data, data + size);
        const std::size_t k = script_.requests.size() - 1;
        const auto start = Clock::now();
        if (k < script_.replies.size())
            for (const TimedByte& b : script_.replies[k])
                pending_.push_back({start + std::chrono::milliseconds(b.atMs), b.byte});
        return size - std::min(size, script_.writeShortBy);
    }

    ReadStatus ReadByte(std::uint8_t& byte, int timeoutMs) override {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        if (pending_.empty() || pending_.front().at > deadline) {
            std::this_thread::sleep_until(deadline);
            return ReadStatus::Nothing;
        }
        std::this_thread::sleep_until(pending_.front().at);
        byte = pending_.front().byte;
        pending_.pop_front();
        ++script_.reads;
        return ReadStatus::Byte;
    }

    // Drops what has arrived; bytes still on their way come later, as on a real line.
    void Purge() override {
        const auto now = Clock::now();
        std::erase_if(pending_, [&](const Due& due) { return due.at <= now; });
        ++script_.purges;
    }
    void Close() override {}
    bool IsOpen() const override { return true; }

private:
    struct Due {
        Clock::time_point at;
        std::uint8_t byte;
    };
    LinkType type_;
    Script& script_;
    std::deque<Due> pending_;
};

// A whole reply frame, all of it at `atMs`.
std::vector<TimedByte> Reply(Bytes frame, int atMs = 0) {
    std::vector<TimedByte> out;
    for (const std::uint8_t b : frame) out.push_back({atMs, b});
    return out;
}

const Bytes kGoodReply = {0xAA, 0x01, 0xFE, 0x0F, 0x03, 0x04, 0x11, 0x22, 0x33, 0x44, 0x96};

class ScriptedExchange : public ::testing::Test {
protected:
    void Attach(LinkType type, std::int32_t byteConst, std::int32_t packetConst,
                std::int32_t retry) {
        line_ = std::make_unique<ScriptedLink>(type, script_);
        frames_.emplace(*line_, DelayTriple{byteConst, packetConst, retry});
    }
    Bytes Read4() {
        Bytes dest(4, 0xCC);
        frames_->ReadFlashMemory(1, 0, 4, dest.data());
        return dest;
    }

    Script script_;
    std::unique_ptr<ScriptedLink> line_;
    std::optional<Tmod07> frames_;
};

TEST_F(ScriptedExchange, GoodReply) {
    script_.replies = {Reply(kGoodReply)};
    Attach(LinkType::Tcp, 50, 100, 1);
    EXPECT_EQ(Read4(), (Bytes{0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(frames_->LastError(), 0);
    EXPECT_EQ(script_.purges, 1) << "both queues are emptied before the frame";
}

// The checks fire on the byte they concern; nothing after it is waited for.
TEST_F(ScriptedExchange, BrokenHeaderFailsAtItsByte) {
    const struct {
        Bytes frame;
        std::int32_t code;
        int bytesTaken;
    } cases[] = {
        {{0xAA, 0x01, 0xFF}, kLinkBadAddress, 3},
        {{0xAA, 0x01, 0xFE, 0x0F, 0x03, 71}, kLinkBadSize, 6},
        {{0xAA, 0x01, 0xFE, 0x0F, 0x03, 0xFF}, kLinkBadSize, 6},
    };
    for (const auto& c : cases) {
        script_ = {};
        script_.replies = {Reply(c.frame)};
        Attach(LinkType::Serial, 10000, 100, 1);
        const auto start = Clock::now();
        EXPECT_EQ(Read4(), Bytes(4, 0xCC));
        EXPECT_EQ(frames_->LastError(), c.code);
        EXPECT_EQ(script_.reads, c.bytesTaken);
        // A later byte would have been waited for 22.5 s.
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    }
}

// Stray bytes do not lengthen the wait for the reply's start: 420 ms on a socket for
// PacketConst 400 from the request, however many come before it.
TEST_F(ScriptedExchange, NoiseDoesNotLengthenTheFirstByteAllowance) {
    const std::vector<TimedByte> noise = {{100, 0x00}, {200, 0x55}, {300, 0xFF}};
    std::vector<TimedByte> inTime = noise, tooLate = noise;
    tooLate.push_back({400, 0x13});
    for (const TimedByte& b : Reply(kGoodReply, 350)) inTime.push_back(b);
    for (const TimedByte& b : Reply(kGoodReply, 500)) tooLate.push_back(b);
    script_.replies = {inTime, tooLate};
    Attach(LinkType::Tcp, 50, 400, 1);
    EXPECT_EQ(Read4(), (Bytes{0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(frames_->LastError(), 0);

    const auto start = Clock::now();
    EXPECT_EQ(Read4(), Bytes(4, 0xCC));
    EXPECT_EQ(frames_->LastError(), kLinkTimeout);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(480));
}

// A line that keeps chattering never lets the wait end by itself; an attempt gives up after
// 4096 stray bytes.
TEST_F(ScriptedExchange, EndlessNoiseEndsTheAttempt) {
    std::vector<TimedByte> chatter(10000, TimedByte{0, 0x3C});
    script_.replies = {chatter};
    Attach(LinkType::Serial, 50, 100, 1);
    EXPECT_EQ(Read4(), Bytes(4, 0xCC));
    EXPECT_EQ(frames_->LastError(), kLinkTimeout);
    EXPECT_EQ(script_.reads, 4097);
}

TEST_F(ScriptedExchange, FirstByteAfterItsAllowanceIsATimeout) {
    script_.replies = {Reply(kGoodReply, 400)};
    Attach(LinkType::Tcp, 50, 200, 1);  // 220 ms
    EXPECT_EQ(Read4(), Bytes(4, 0xCC));
    EXPECT_EQ(frames_->LastError(), kLinkTimeout);
}

// A later byte has ByteConst, not PacketConst: with ByteConst 100 on a socket, 120 ms.
TEST_F(ScriptedExchange, LaterBytesHaveTheByteAllowance) {
    std::vector<TimedByte> slowTail = Reply(kGoodReply);
    for (std::size_t i = 6; i < slowTail.size(); ++i) slowTail[i].atMs = 300;
    script_.replies = {slowTail, slowTail};
    Attach(LinkType::Tcp, 100, 1000, 1);
    EXPECT_EQ(Read4(), Bytes(4, 0xCC));
    EXPECT_EQ(frames_->LastError(), kLinkTimeout);

    Attach(LinkType::Tcp, 1000, 100, 1);  // 1020 ms for later bytes
    EXPECT_EQ(Read4(), (Bytes{0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(frames_->LastError(), 0);
}

// A frame that did not all go out is reported by what the reply step finds.
TEST_F(ScriptedExchange, ShortWriteIsReplacedByTheReceiveOutcome) {
    script_.writeShortBy = 2;
    script_.replies = {Reply(kGoodReply), {}};
    Attach(LinkType::Serial, 50, 100, 1);
    EXPECT_EQ(Read4(), (Bytes{0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(frames_->LastError(), 0);
    Read4();
    EXPECT_EQ(frames_->LastError(), kLinkTimeout);
}

TEST_F(ScriptedExchange, EveryAttemptEmptiesTheQueuesFirst) {
    Bytes badSum = kGoodReply;
    badSum.back() ^= 1;
    script_.replies = {Reply(badSum), Reply(badSum), Reply(kGoodReply)};
    Attach(LinkType::Serial, 50, 0, 3);
    EXPECT_EQ(Read4(), (Bytes{0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(script_.requests.size(), 3u);
    EXPECT_EQ(script_.purges, 3);
    EXPECT_EQ(script_.requests[0], script_.requests[2]) << "the very same frame is repeated";
}

// A sound reply under another address answers no request of this exchange: it is passed
// over and the wait goes on within the same allowance. Its command bytes are not examined,
// and a request to address 0 may be answered under any address.
TEST_F(ScriptedExchange, AReplyFromAnotherMeterIsNoAnswer) {
    const Bytes otherMeter = {0xAA, 0x07, 0xF8, 0x00, 0x00, 0x04, 0x11, 0x22, 0x33, 0x44, 0xA8};
    const Bytes markedCommand = {0xAA, 0x01, 0xFE, 0x8F, 0x83, 0x04, 0x55, 0x66, 0x77, 0x88, 0x00};
    Bytes sealed = markedCommand;
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i + 1 < sealed.size(); ++i) sum += sealed[i];
    sealed.back() = static_cast<std::uint8_t>(~sum);
    std::vector<TimedByte> both = Reply(otherMeter, 0);
    for (const TimedByte& b : Reply(sealed, 50)) both.push_back(b);
    script_.replies = {Reply(otherMeter), both};
    Attach(LinkType::Serial, 50, 100, 1);
    EXPECT_EQ(Read4(), Bytes(4, 0xCC));
    EXPECT_EQ(frames_->LastError(), kLinkTimeout);
    EXPECT_EQ(Read4(), (Bytes{0x55, 0x66, 0x77, 0x88}));
    EXPECT_EQ(frames_->LastError(), 0);

    script_.replies.push_back(Reply(otherMeter));
    Bytes dest(4, 0xCC);
    frames_->ReadFlashMemory(0, 0, 4, dest.data());
    EXPECT_EQ(dest, (Bytes{0x11, 0x22, 0x33, 0x44}));
}

// A reply that comes after its attempt gave up, while the retry was answered, is still on its
// way when the next request goes out; it must not pass for that request's answer: the line is
// left to fall quiet first.
TEST_F(ScriptedExchange, AStragglerIsNotTakenForTheNextAnswer) {
    Bytes other = {0xAA, 0x01, 0xFE, 0x0F, 0x03, 0x04, 0x55, 0x66, 0x77, 0x88, 0x00};
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i + 1 < other.size(); ++i) sum += other[i];
    other.back() = static_cast<std::uint8_t>(~sum);
    // First byte 270 ms, pause 120 ms: the first request's late reply answers its retry, and
    // the retry's own reply comes 210 ms after it, inside the next request's wait.
    script_.replies = {Reply(kGoodReply, 450), Reply(kGoodReply, 210), Reply(other, 200)};
    Attach(LinkType::Serial, 50, 100, 3);
    EXPECT_EQ(Read4(), (Bytes{0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(Read4(), (Bytes{0x55, 0x66, 0x77, 0x88}));
    EXPECT_EQ(frames_->LastError(), 0);
    EXPECT_EQ(script_.requests.size(), 3u);
}

// Identification and version texts are the reply's data bytes, as many as it carries.
TEST_F(ScriptedExchange, TextReplies) {
    const Bytes ident = {0xAA, 0x01, 0xFE, 0x00, 0x00, 0x05, 'O', 'r', 'l', 'a', 0x00, 0x00};
    Bytes sealed = ident;
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i + 1 < sealed.size(); ++i) sum += sealed[i];
    sealed.back() = static_cast<std::uint8_t>(~sum);
    script_.replies = {Reply(sealed)};
    Attach(LinkType::Serial, 50, 100, 1);
    EXPECT_EQ(frames_->ReadIdentification(1), std::string("Orla\0", 5));
}

}  // namespace
}  // namespace quorlex
