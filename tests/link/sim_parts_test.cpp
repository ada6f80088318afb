// The simulator's own parts: the memory map it answers from, how it hears frames, its fault
// dice, its modem and the pacing of a line.
#include <gtest/gtest.h>

#include <chrono>

#include "case_names.h"
#include "conversions/conversions.h"
#include "link/frame.h"
#include "sim_line.h"
#include "simulator/image_memory.h"
#include "simulator/line_session.h"
#include "simulator/meter_choice.h"
#include "simulator/meter_clock.h"
#include "stats/timer_layout.h"

namespace quorlex::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The frame is sized as the fixed overhead plus the data, and the data length travels as a single
// byte.
Bytes RequestFrame(std::uint8_t address, std::uint8_t command, std::uint8_t sub, Bytes data) {
    Bytes frame(kFrameOverhead + data.size());
    BuildFrame(kRequestStart, address, command, sub, data.data(),
               static_cast<std::uint8_t>(data.size()), frame.data());
    return frame;
}

// An Orla image is put through MemoryFromImage and SimMeter, and the meter's identification,
// version, internal and parameter bytes must be the ones found at the matching timer offsets.
TEST(ImageMemory, OrlaMemoriesComeFromWhereAReadPutsThem) {
    StatImage image = PatternImage(Model::Orla);
    const std::string version = "Orla v1.12";
    // The 16 bytes are zeroed first, so the 10-character version is followed by zeros within its
    // field.
    std::fill_n(image.timer.begin() + 2016, 16, 0);
    std::copy(version.begin(), version.end(), image.timer.begin() + 2016);
    const SimMeter meter(1, MemoryFromImage(image));

    EXPECT_EQ(meter.memory().identification, "Vesko-Orla");
    EXPECT_EQ(meter.memory().version, version);
    for (std::uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(meter.InternalByte(16 + i), image.timer[2032 + i]) << i;
        for (int j = 0; j < 4; ++j) {
            // Four groups j lie 146 apart in parameter memory and 16 apart in timer memory: for j
            // = 1, i = 0, parameter 0x2292 reads timer byte 1808.
            EXPECT_EQ(meter.ParameterByte(0x2200 + 146 * j + i), image.timer[1792 + 16 * j + i]);
            EXPECT_EQ(meter.ParameterByte(0x2210 + 146 * j + i), image.timer[1856 + 16 * j + i]);
            EXPECT_EQ(meter.ParameterByte(0x2250 + 146 * j + i), image.timer[1920 + 16 * j + i]);
        }
    }
}

TEST(ImageMemory, BrenaFlowMeterMark) {
    StatImage image = PatternImage(Model::Brena);
    // With 3 at timer byte 1776, a 4-byte internal read from 128 answers a mark whose third byte
    // is that 3; with 0 there, the read is all zeros.
    image.timer[1776] = 3;
    const SimMeter marked(1, MemoryFromImage(image));
    EXPECT_EQ(*marked.Answer(kCmdMemory, kSubInternalMemory, Bytes{128, 4}.data(), 2),
              (Bytes{0x86, 0x55, 0x03, 0x00}));
    image.timer[1776] = 0;
    const SimMeter plain(1, MemoryFromImage(image));
    EXPECT_EQ(*plain.Answer(kCmdMemory, kSubInternalMemory, Bytes{128, 4}.data(), 2), Bytes(4, 0));
}

// Flash answers the same byte at its offset and at 0x200000 above it.
TEST(SimMeterMemory, FlashAtItsOffsetAndAtItsMeterAddress) {
    const SimMeter meter(1, MemoryFromImage(PatternImage(Model::Brena)));
    const struct {
        std::uint32_t address;
        std::uint8_t byte;
    } cases[] = {
        {0, PatternFlashByte(0)},
        {384 * 5 + 7, PatternFlashByte(384 * 5 + 7)},
        {0x200000 + 384 * 5 + 7, PatternFlashByte(384 * 5 + 7)},
        {384 * 2, 0xFF},  // an empty slot
        {kFlashSize, 0xFF},
        {0x200000 + kFlashSize, 0xFF},
        {0xFFFFFFFF, 0xFF},
    };
    for (const auto& c : cases) EXPECT_EQ(meter.FlashByte(c.address), c.byte) << c.address;
    EXPECT_EQ(meter.TimerByte(2047), PatternTimerByte(2047));
    EXPECT_EQ(meter.TimerByte(2048), 0);
}

// The flash request asks for 200 bytes and gets 70. A flash request with 4 data bytes instead of 5
// gets no reply, as does command 0x0E.
TEST(SimMeterMemory, RepliesHoldAtMost70BytesAndUnknownCommandsGetNone) {
    const SimMeter meter(1, MemoryFromImage(PatternImage(Model::Brena)));
    const Bytes flash = {200, 0, 0, 0, 0};
    EXPECT_EQ(meter.Answer(kCmdMemory, kSubFlashMemory, flash.data(), 5)->size(), 70u);
    // 0x07F0 is 2032, so reply byte 15 is timer byte 2047 and byte 16 lies past the end.
    const Bytes timer = {0x07, 0xF0, 64};  // runs past the end of timer memory
    const auto tail = *meter.Answer(kCmdMemory, kSubTimerMemory, timer.data(), 3);
    EXPECT_EQ(tail[15], PatternTimerByte(2047));
    EXPECT_EQ(tail[16], 0);
    EXPECT_FALSE(meter.Answer(0x0E, 0x01, nullptr, 0));
    EXPECT_FALSE(meter.Answer(kCmdMemory, kSubFlashMemory, flash.data(), 4));
}

// What a read of the last records finds on a generated meter: the slot before the archive
// pointer holds the newest record of its area, also after the ring wrapped.
// The clock of a generated meter as the meter answers it, running on from its start.
struct ClockCase {
    const char* name;
    Model model;
    // Year, month, day, hour, minute, second: {2026, 12, 13, 3, 19, 3} is answered as 03 19 03 13
    // 12 26 in BCD.
    fixtures::Clock start;
    int secondsLater;
    // Seconds, minutes, hours, day, month, year (BCD) the meter answers then.
    std::uint8_t shown[6];
};

class MeterClockTest : public ::testing::TestWithParam<ClockCase> {};

// A two-day meter is generated with the start clock, and its MeterClock starts at the zero
// SimTime. The case's bytes are read that many seconds later, and 0xEE marks a byte the clock did
// not answer.
TEST_P(MeterClockTest, RunsOnFromItsStart) {
    const ClockCase& c = GetParam();
    MeterChoice choice;
    choice.model = c.model;
    choice.days = 2;
    choice.clock = c.start;
    std::string error;
    const auto meters = BuildMeters({choice}, error);
    ASSERT_TRUE(meters) << error;
    const fixtures::MeterMemory& memory = meters->front().memory();
    const SimTime started{};
    const MeterClock clock(memory, started);
    const SimTime now = started + std::chrono::seconds(c.secondsLater);
    std::uint8_t shown[6];
    if (c.model == Model::Brena) {
        for (std::uint32_t i = 0; i < 6; ++i)
            shown[i] = clock.TimerByte(std::uint32_t(brena_timer::kClock) + i, now).value_or(0xEE);
    } else {
        // Seconds, minutes and hours in the internal memory from 16, one byte apart; the hour
        // again before the date in the timer memory.
        for (std::uint32_t i = 0; i < 3; ++i)
            shown[i] = clock.InternalByte(16 + 2 * i, now).value_or(0xEE);
        for (std::uint32_t i = 0; i < 3; ++i)
            shown[3 + i] =
                clock.TimerByte(std::uint32_t(orla_timer::kClockDate) + i, now).value_or(0xEE);
        // The timer byte just before the date must repeat the hour.
        EXPECT_EQ(clock.TimerByte(std::uint32_t(orla_timer::kClockDate) - 1, now), shown[2]);
    }
    EXPECT_EQ(Bytes(shown, shown + 6), Bytes(c.shown, c.shown + 6));
    // The places next to the clock are the memory's own.
    EXPECT_FALSE(clock.TimerByte(std::uint32_t(TimerPlacesOf(c.model).serialNumber), now));
}

// Worked cases: 03:19:03 plus 304 s is 03:24:07. 23:59:30 on 31 December 2026 plus 45 s is
// 00:00:15 on 1 January 2027. 23:00:00 on 29 February 2028 plus 3661 s is 00:01:01 on 1 March.
INSTANTIATE_TEST_SUITE_P(SimMeterClock, MeterClockTest,
                         ::testing::Values(ClockCase{"BrenaAtItsStart",
                                                     Model::Brena,
                                                     {2026, 12, 13, 3, 19, 3},
                                                     0,
                                                     {0x03, 0x19, 0x03, 0x13, 0x12, 0x26}},
                                           ClockCase{"BrenaFiveMinutesOn",
                                                     Model::Brena,
                                                     {2026, 12, 13, 3, 19, 3},
                                                     5 * 60 + 4,
                                                     {0x07, 0x24, 0x03, 0x13, 0x12, 0x26}},
                                           ClockCase{"BrenaIntoTheNewYear",
                                                     Model::Brena,
                                                     {2026, 12, 31, 23, 59, 30},
                                                     45,
                                                     {0x15, 0x00, 0x00, 0x01, 0x01, 0x27}},
                                           ClockCase{"OrlaIntoMarch",
                                                     Model::Orla,
                                                     {2028, 2, 29, 23, 0, 0},
                                                     3600 + 61,
                                                     {0x01, 0x01, 0x00, 0x01, 0x03, 0x28}}),
                         testing::RowName);

TEST(SimMeterClock, AMemoryWithoutAValidTimeKeepsItsClockStanding) {
    fixtures::MeterMemory memory;
    // 0x32 is no valid BCD day, so the clock gives no byte even an hour later; the rest of this
    // memory is zero.
    memory.timer[brena_timer::kClock + 3] = 0x32;  // day 32
    const MeterClock clock(memory, SimTime{});
    EXPECT_FALSE(
        clock.TimerByte(std::uint32_t(brena_timer::kClock), SimTime{} + std::chrono::hours(1)));
}

// The program's meters answer the running time; a meter of the tests keeps its clock standing,
// so that two reads of it are alike.
TEST(SimMeterClock, AMeterAnswersTheRunningTimeOnceItsClockRuns) {
    MeterChoice choice;
    choice.days = 2;
    choice.clock = fixtures::Clock{2026, 12, 13, 3, 19, 3};
    std::string error;
    auto meters = BuildMeters({choice}, error);
    ASSERT_TRUE(meters) << error;
    SimMeter& meter = meters->front();
    const std::uint32_t hour = std::uint32_t(brena_timer::kClock) + 2;
    // Before RunClock the meter's clock stands and answers the hour it was built with.
    EXPECT_EQ(meter.TimerByte(hour), 0x03);
    // Starting the clock two hours back moves the hour from 03 to 05, while the minutes stay 19 as
    // long as the test runs well inside a minute.
    meter.RunClock(SimClock::now() - std::chrono::hours(2));
    EXPECT_EQ(meter.TimerByte(hour), 0x05);
    EXPECT_EQ(meter.TimerByte(hour - 1), 0x19);
}

// For each model and day count, the archive pointer at pointerOffset must name the slot after the
// newest record; no filled slot of that area may hold a later stamp.
TEST(GeneratedMeters, ArchivePointersNameTheNewestRecord) {
    struct Area {
        Model model;
        int days;
        std::uint32_t pointerOffset;
        int firstSlot, slots, recordSize, stampAt;
    };
    const Area areas[] = {
        {Model::Brena, 3, 1268, 0, 864, 384, 373},     {Model::Brena, 40, 1268, 0, 864, 384, 373},
        {Model::Brena, 400, 1272, 864, 368, 384, 373}, {Model::Orla, 3, 244, 0, 1536, 256, 4},
        {Model::Orla, 70, 244, 0, 1536, 256, 4},       {Model::Orla, 90, 248, 1536, 384, 256, 4},
    };
    for (const Area& a : areas) {
        MeterChoice choice;
        choice.model = a.model;
        choice.days = a.days;
        std::string error;
        const auto meters = BuildMeters({choice}, error);
        ASSERT_TRUE(meters) << error;
        const SimMeter& meter = meters->front();
        auto u32 = [&](auto byteAt, std::uint32_t at) {
            std::uint32_t v = 0;
            // The pointer is read big-endian, first byte highest. The member pointer lets one
            // lambda read any of the meter's byte spaces.
            for (std::uint32_t i = 0; i < 4; ++i) v = v << 8 | (meter.*byteAt)(at + i);
            return v;
        };
        auto stamp = [&](int slot) {
            std::uint8_t bytes[4];
            for (std::uint32_t i = 0; i < 4; ++i)
                bytes[i] = meter.FlashByte(slot * a.recordSize + a.stampAt + i);
            // A stamp whose first byte is FF marks an empty slot.
            return bytes[0] == 0xFF ? std::optional<PackedStamp>() : PackStamp(bytes);
        };
        const std::uint32_t d = u32(&SimMeter::TimerByte, a.pointerOffset) - kFlashBase;
        const int pointed = static_cast<int>(d / a.recordSize);
        // When the pointer stands on the area's first slot, the newest record is the area's last
        // slot: for Brena at 400 days, slot 864 gives 864 + 368 - 1 = 1231.
        const int newest = pointed == a.firstSlot ? a.firstSlot + a.slots - 1 : pointed - 1;
        ASSERT_TRUE(stamp(newest)) << a.days;
        for (int slot = a.firstSlot; slot < a.firstSlot + a.slots; ++slot)
            if (const auto other = stamp(slot)) {
                EXPECT_LE(*other, *stamp(newest)) << slot;
            }
    }
}

// Two noise bytes, a frame with a flipped checksum bit and three bytes with a broken address check
// come before the good frame. The reader must report only the good frame, and it must be idle
// afterwards.
TEST(RequestReader, FramesAmidNoiseAndDamage) {
    RequestReader reader;
    Bytes stream = {0x00, 0x13};
    const Bytes good = RequestFrame(3, kCmdMemory, kSubFlashMemory, {64, 0, 0, 1, 0x80});
    Bytes badSum = RequestFrame(4, kCmdIdentify, kSubVersion, {});
    badSum.back() ^= 1;
    stream.insert(stream.end(), badSum.begin(), badSum.end());
    stream.insert(stream.end(), {0x55, 0x02, 0x02});  // broken address check
    stream.insert(stream.end(), good.begin(), good.end());
    std::vector<Request> heard;
    for (const std::uint8_t b : stream)
        if (auto r = reader.Feed(b)) heard.push_back(*r);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].address, 3);
    EXPECT_EQ(heard[0].data, (Bytes{64, 0, 0, 1, 0x80}));
    EXPECT_EQ(heard[0].frame, good);
    EXPECT_TRUE(reader.Idle());
}

// A count gives the fault on exactly the first rolls, here rolls 0 and 1. A rate of 0.5 over 200
// rolls must land between 60 and 140. Two dice with the same seed must roll alike.
TEST(FaultDice, CountsFirstThenRateReproducibleBySeed) {
    FaultPlan plan;
    plan[Fault::Checksum].count = 2;
    plan[Fault::Silence].rate = 0.5;
    plan.seed = 42;
    FaultDice a(plan), b(plan);
    int silences = 0;
    for (int i = 0; i < 200; ++i) {
        const FaultSet fa = a.Roll();
        EXPECT_EQ(fa, b.Roll()) << i;
        EXPECT_EQ(fa[static_cast<std::size_t>(Fault::Checksum)], i < 2) << i;
        silences += fa[static_cast<std::size_t>(Fault::Silence)];
    }
    EXPECT_GT(silences, 60);
    EXPECT_LT(silences, 140);
}

TEST(FaultDice, ShapesOfFaultyReplies) {
    const Bytes data = {1, 2, 3, 4};
    Bytes reply(kFrameOverhead + data.size());
    BuildFrame(kReplyStart, 5, kCmdMemory, kSubTimerMemory, data.data(), 4, reply.data());
    FaultPlan plan;
    plan.noiseBytes = 5;
    FaultDice dice(plan);
    auto shape = [&](Fault f) {
        FaultSet set{};
        set[static_cast<std::size_t>(f)] = true;
        return dice.Shape(reply, set);
    };
    const Bytes shortReply = shape(Fault::Short);
    // The short reply is one byte shorter, its length field says 3 instead of 4, and its checksum
    // still matches the bytes it has.
    EXPECT_EQ(shortReply.size(), reply.size() - 1);
    EXPECT_EQ(shortReply[kFrameLength], 3);
    EXPECT_EQ(FrameChecksum(shortReply.data(), shortReply.size() - 1), shortReply.back());
    const Bytes longReply = shape(Fault::Length);
    // The length fault claims 71 data bytes and sends 78 bytes in all.
    EXPECT_EQ(longReply[kFrameLength], 71);
    EXPECT_EQ(longReply.size(), 78u);
    const Bytes noisy = shape(Fault::Noise);
    EXPECT_EQ(Bytes(noisy.begin() + 5, noisy.end()), reply);
    // None of the five noise bytes is a reply start, so a reader cannot take noise for the reply.
    for (int i = 0; i < 5; ++i) EXPECT_NE(noisy[i], kReplyStart);
    EXPECT_NE(shape(Fault::Address)[kFrameAddressCheck], reply[kFrameAddressCheck]);
    EXPECT_NE(shape(Fault::Checksum).back(), reply.back());
    EXPECT_TRUE(shape(Fault::Silence).empty());
    EXPECT_EQ(FaultFromName("short"), Fault::Short);
    // An unknown fault name yields no fault.
    EXPECT_FALSE(FaultFromName("loud"));
}

// "+++" is an escape only with silence before and after it; otherwise it is data.
TEST(ModemFront, EscapeNeedsGuardTimes) {
    ModemOptions options;
    options.answerDelayMs = 0;
    options.guardMs = 100;
    // With answerDelayMs 0, the dial is answered with CONNECT at the first Advance.
    ModemFront modem(options);
    const SimTime t0 = SimClock::now();
    Bytes toMeters;
    std::string toComputer;
    auto send = [&](SimTime at, const std::string& s) {
        modem.Receive(at, reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), toMeters,
                      toComputer);
    };
    send(t0, "ATDT1\r");
    modem.Advance(t0, toComputer);
    ASSERT_TRUE(modem.DataMode());
    EXPECT_EQ(toComputer, "\r\nCONNECT 9600\r\n");

    send(t0 + Ms(10), "a+++");  // no silence before
    send(t0 + Ms(300), "+++");
    send(t0 + Ms(350), "b");  // silence after cut short
    // The first "+++" has only 10 ms of silence before it. The second has 290 ms before it but
    // only 50 ms after. So both reach the meters with the letters around them.
    EXPECT_EQ(std::string(toMeters.begin(), toMeters.end()), "a++++++b");
    EXPECT_TRUE(modem.DataMode());

    toComputer.clear();
    // "+++" at 500 ms comes 150 ms after the last byte; at 550 ms only 50 ms of the 100 ms guard
    // have passed, and at 600 ms the modem returns to command mode.
    send(t0 + Ms(500), "+++");
    modem.Advance(t0 + Ms(550), toComputer);
    EXPECT_TRUE(modem.DataMode());
    modem.Advance(t0 + Ms(600), toComputer);
    EXPECT_FALSE(modem.DataMode());
    EXPECT_EQ(toComputer, "\r\nOK\r\n");
    EXPECT_EQ(modem.escapes(), 1);
}

// A TCP port another program listens on is named, with the reason in Russian.
TEST(SimulatorStart, TakenTcpPortIsReported) {
    SimLine first(Wire::Tcp, OneMeter());
    SimConfig config = OneMeter();
    // The second simulator asks for the port the first already listens on.
    config.tcpPort = first.sim().TcpPort();
    Simulator second(std::move(config));
    std::string error;
    EXPECT_FALSE(second.Start(error));
    EXPECT_EQ(error, "Невозможно слушать TCP-порт 127.0.0.1:" +
                         std::to_string(first.sim().TcpPort()) + ": адрес уже используется");
}

// Replies leave at the line's pace: the request's own time on the wire, the latency, then
// one byte every 10 bits.
TEST(LineSession, RepliesArePacedLikeASerialLine) {
    SimCore core({SimMeter(1, MemoryFromImage(PatternImage(Model::Brena)))}, FaultPlan{});
    LineOptions options;
    options.baud = 9600;
    options.latencyMs = 5;
    LineSession session(core, options);
    const Bytes request = RequestFrame(1, kCmdMemory, kSubFlashMemory, {64, 0, 0, 0, 0});
    const SimTime t0 = SimClock::now();
    session.Receive(t0, request.data(), request.size());

    // At 9600 baud a byte of 10 bits takes about 1.042 ms. The 12-byte request ends about 12.5 ms
    // after t0, so the first reply byte is due near 18.54 ms and the 71st near 91.46 ms.
    const double byteMs = 10.0 * 1000.0 / 9600.0;
    const auto firstDue = t0 + Ms(12 * byteMs + 5 + byteMs);
    const auto lastDue = t0 + Ms(12 * byteMs + 5 + 71 * byteMs);
    Bytes out;
    // A hundredth of a millisecond early, nothing is due yet.
    session.TakeDue(firstDue - Ms(0.01), out);
    EXPECT_TRUE(out.empty());
    session.TakeDue(firstDue, out);
    EXPECT_EQ(out, Bytes{kReplyStart});
    session.TakeDue(lastDue - Ms(0.01), out);
    EXPECT_EQ(out.size(), 70u);
    ASSERT_TRUE(session.NextWake());
    session.TakeDue(lastDue, out);
    EXPECT_EQ(out.size(), 71u);
    // Once all 71 bytes have left, the session has no next wake.
    EXPECT_FALSE(session.NextWake());
}

}  // namespace
}  // namespace quorlex::test
