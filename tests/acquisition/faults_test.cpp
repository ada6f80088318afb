// Reads through a line that misbehaves: what the retries absorb must not change a byte, and
// the modem path must read like the direct one.
#include <gtest/gtest.h>

#include "meter_line.h"
#include "recording_observer.h"

namespace quorlex::test {
namespace {

using fixtures::BuildMeter;
using fixtures::ImageAsRead;
using fixtures::MeterConfig;
using fixtures::MeterMemory;

// Noise, broken frames and silences at rates that five attempts always absorb.
FaultPlan NoisyLine(std::uint32_t seed) {
    FaultPlan faults;
    faults.seed = seed;
    faults[Fault::Noise].rate = 0.05;
    faults[Fault::Checksum].rate = 0.005;
    faults[Fault::Address].rate = 0.005;
    faults[Fault::Length].rate = 0.005;
    faults[Fault::Short].rate = 0.005;
    faults[Fault::Silence].rate = 0.005;
    return faults;
}

class NoisyFullRead : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(NoisyFullRead, IsByteIdenticalToTheMeter) {
    MeterConfig config = GetParam() % 2 ? fixtures::DefaultBrena() : fixtures::DefaultOrla();
    fixtures::SetRunningDays(config, 20);
    config.seed = GetParam();
    const MeterMemory meter = BuildMeter(config);
    MeterLine line(Wire::Tcp, {SimMeter(1, meter)}, {}, NoisyLine(GetParam()));
    RecordingObserver observer;
    TReadThread thread(observer);
    line.Aim(thread);
    thread.Delays = {20, 40, 5};
    thread.NetAddress = 1;
    thread.VerOutput = true;
    TempDir data;
    thread.DataDir = data.path().string();
    thread.Selection.ReadAll = thread.Selection.ReadHours = thread.Selection.ReadDays =
        thread.Selection.ReadMonths = true;
    thread.Run();

    ASSERT_EQ(thread.Outcome(), JobOutcome::Completed) << ::testing::PrintToString(observer.log);
    const StatImage expected = ImageAsRead(meter);
    const StatImage& got = observer.deliveries.at(0).image;
    EXPECT_TRUE(got.flash == expected.flash);
    EXPECT_TRUE(got.timer == expected.timer);
    EXPECT_TRUE(observer.LinesStartingWith("Восстановление связи").empty());
    // The faults did happen: more requests than a clean line needs.
    int answered = 0, heard = 0;
    for (const HeardFrame& f : line.sim().Stats().frames) {
        ++heard;
        answered += f.answered;
    }
    EXPECT_GT(heard, answered);
}

INSTANTIATE_TEST_SUITE_P(Seeds, NoisyFullRead, ::testing::Values(1u, 2u, 3u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

TEST(ModemRead, DialsReadsAndHangsUp) {
    MeterConfig config = fixtures::DefaultBrena();
    fixtures::SetRunningDays(config, 2);
    const MeterMemory meter = BuildMeter(config);
    LineOptions options;
    options.modem = true;
    options.modemOptions.echo = true;
    options.modemOptions.answerDelayMs = 100;
    options.modemOptions.guardMs = 100;
    MeterLine line(Wire::Pty, {SimMeter(1, meter)}, options);

    RecordingObserver observer;
    TReadThread thread(observer);
    line.Aim(thread);
    thread.SetConnectMode(1);
    thread.PhoneNo = "5551234";
    thread.NetAddress = 1;
    TempDir data;
    thread.DataDir = data.path().string();
    thread.ModemTiming.stepMs = 10;
    thread.ModemTiming.escapeGuardBeforeMs = 150;
    thread.ModemTiming.escapeGuardAfterMs = 150;
    thread.ModemTiming.hangUpCommandPauseMs = 50;
    thread.Selection.ReadLast = thread.Selection.ReadHours = true;
    thread.Selection.HourCount = 5;
    thread.Run();

    ASSERT_EQ(thread.Outcome(), JobOutcome::Completed) << ::testing::PrintToString(observer.log);
    EXPECT_TRUE(observer.Logged(">>>ATZ"));
    EXPECT_TRUE(observer.Logged("-=[Попытка дозвона 1 из 3]=-"));
    EXPECT_TRUE(observer.Logged(">>>ATDT5551234"));
    EXPECT_TRUE(observer.Logged("CONNECT 9600"));
    EXPECT_TRUE(observer.Logged(">>>+++ATH0"));
    const SimStats stats = line.sim().Stats();
    EXPECT_EQ(stats.modemCommands,
              (std::vector<std::string>{"ATZ", "ATDT5551234", "ATH0", "ATZ"}));
    EXPECT_EQ(stats.modemEscapes, 1);
    // The hang-up comes after the success line, before the image is handed over.
    const auto success = std::find_if(observer.log.begin(), observer.log.end(), [](const auto& l) {
        return l.rfind("Чтение статистики успешно завершено", 0) == 0;
    });
    EXPECT_LT(success - observer.log.begin(),
              std::find(observer.log.begin(), observer.log.end(), ">>>+++ATH0") -
                  observer.log.begin());
    EXPECT_EQ(observer.deliveries.size(), 1u);
}

TEST(ModemRead, ALineThatStaysBusyEndsWithoutABox) {
    LineOptions options;
    options.modem = true;
    options.modemOptions.dialAnswers = {DialAnswer::Busy};
    options.modemOptions.answerDelayMs = 50;
    options.modemOptions.guardMs = 50;
    MeterLine line(Wire::Pty, {Meter(fixtures::DefaultOrla())}, options);

    RecordingObserver observer;
    TReadThread thread(observer);
    line.Aim(thread);
    thread.SetConnectMode(1);
    thread.PhoneNo = "5551234";
    thread.ModemTiming = {.stepMs = 5, .escapeGuardBeforeMs = 80, .escapeGuardAfterMs = 80,
                          .hangUpCommandPauseMs = 20};
    thread.Selection.ReadAll = true;
    thread.Run();

    EXPECT_EQ(thread.Outcome(), JobOutcome::Failed);
    EXPECT_TRUE(observer.errors.empty());
    EXPECT_EQ(observer.LinesStartingWith("!!!ОШИБКА: BUSY").size(), 3u);
    EXPECT_EQ(observer.log.back(), " ");
    EXPECT_TRUE(observer.Logged("!!!ОШИБКА: Невозможно дозвониться по номеру 5551234"));
    EXPECT_FALSE(observer.busy);
    EXPECT_TRUE(observer.deliveries.empty());
}

}  // namespace
}  // namespace quorlex::test
