// Reads through a line that misbehaves: what the retries absorb must not change a byte, and
// the modem path must read like the direct one.
#include <gtest/gtest.h>

#include <algorithm>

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

// A read of the selection on a faulty line: short allowances, five attempts, the version text
// stored as a clean read stores it.
ReadRequest SoakOrder(const MeterLine& line, const TempDir& data, const ReadSelection& selection) {
    ReadRequest request = line.Order();
    request.link.delays = {20, 40, 5};
    request.options.storeVersion = true;
    request.dataFolder = data.path();
    request.selection = selection;
    return request;
}

class NoisyFullRead : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(NoisyFullRead, IsByteIdenticalToTheMeter) {
    MeterConfig config = GetParam() % 2 ? fixtures::DefaultBrena() : fixtures::DefaultOrla();
    fixtures::SetRunningDays(config, 20);
    config.seed = GetParam();
    const MeterMemory meter = BuildMeter(config);
    MeterLine line(Wire::Tcp, {SimMeter(1, meter)}, {}, NoisyLine(GetParam()));
    RecordingObserver observer;
    TempDir data;
    TReadThread thread(SoakOrder(line, data, AllRecords()), observer);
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

// Replies that come late, below and above the first-byte wait, and a converter that drops its
// connection: what completes is byte-identical to the meter; a late reply never passes for the
// answer to a later request.
struct LateLineCase {
    const char* name;
    Model model;
    double lateRate;
    int delayMs;  // the first-byte wait is 40 ms, the pause 40 ms
    int dropAfterFrames;
    bool readAll;  // else the last 10 hours and 2 days
    std::uint32_t seed;
};

class LateAndDroppedRead : public ::testing::TestWithParam<LateLineCase> {};

TEST_P(LateAndDroppedRead, IsByteIdenticalToTheMeter) {
    const LateLineCase& c = GetParam();
    MeterConfig config = c.model == Model::Orla ? fixtures::DefaultOrla() : fixtures::DefaultBrena();
    fixtures::SetRunningDays(config, 3);
    const MeterMemory meter = BuildMeter(config);
    FaultPlan faults;
    faults.seed = c.seed;
    faults[Fault::Delay].rate = c.lateRate;
    faults.delayMs = c.delayMs;
    LineOptions line;
    line.dropAfterFrames = c.dropAfterFrames;
    MeterLine meterLine(Wire::Tcp, {SimMeter(1, meter)}, line, faults);
    RecordingObserver observer;
    TempDir data;
    ReadRequest request = SoakOrder(meterLine, data, c.readAll ? AllRecords() : LastRecords(10, 2));
    request.link.delays = {10, 20, 5};
    TReadThread thread(request, observer);
    thread.Run();

    ASSERT_EQ(thread.Outcome(), JobOutcome::Completed) << ::testing::PrintToString(observer.log);
    StatImage saved;
    ASSERT_TRUE(LoadStatFile(thread.SavedFile(), saved).ok());
    const StatImage& delivered = observer.deliveries.at(0).image;
    EXPECT_TRUE(saved.flash == delivered.flash && saved.timer == delivered.timer);
    const StatImage expected = ImageAsRead(meter);
    EXPECT_TRUE(saved.timer == expected.timer);
    const ModelLayout& layout = LayoutOf(c.model);
    for (int slot = 0; slot < layout.slotCount; ++slot) {
        const std::size_t at = layout.offset(slot);
        const bool read = std::any_of(saved.flash.begin() + at,
                                      saved.flash.begin() + at + layout.recordSize,
                                      [](auto b) { return b != 0; });
        if (!read) continue;
        ASSERT_TRUE(std::equal(saved.flash.begin() + at,
                               saved.flash.begin() + at + layout.recordSize,
                               expected.flash.begin() + at))
            << "slot " << slot;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LateAndDroppedRead,
    ::testing::Values(
        LateLineCase{"BrenaOftenLateBeyondTheWait", Model::Brena, 0.3, 100, 0, false, 2},
        LateLineCase{"BrenaOftenLateBeyondTheWaitSeed3", Model::Brena, 0.3, 100, 0, false, 3},
        LateLineCase{"OrlaOftenLateBeyondTheWait", Model::Orla, 0.3, 100, 0, false, 11},
        LateLineCase{"BrenaLateWithinTheWaitAndDropped", Model::Brena, 0.05, 25, 1200, true, 11}),
    [](const auto& info) { return std::string(info.param.name); });

// A statistics read, and a current-readings window's order that recovers no link but still
// dials to connect.
class DialledRead : public ::testing::TestWithParam<bool> {};

TEST_P(DialledRead, DialsReadsAndHangsUp) {
    const bool recoverLink = GetParam();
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
    ReadRequest request = line.Order();
    request.link.type = LinkType::Modem;
    request.link.dial.phoneNo = "5551234";
    TempDir data;
    request.dataFolder = data.path();
    ModemTimings& timing = request.link.modemTimings;
    timing.stepMs = 10;
    timing.escapeGuardBeforeMs = 150;
    timing.escapeGuardAfterMs = 150;
    timing.hangUpCommandPauseMs = 50;
    request.selection.ReadLast = request.selection.ReadHours = true;
    request.selection.HourCount = 5;
    request.recoverLink = recoverLink;
    TReadThread thread(request, observer);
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

INSTANTIATE_TEST_SUITE_P(Modem, DialledRead, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "RecoveringLinks" : "WithoutRecovery");
});

// A modem in front of the meters that answers and guards its escape quickly.
LineOptions QuickModem() {
    LineOptions options;
    options.modem = true;
    options.modemOptions.answerDelayMs = 50;
    options.modemOptions.guardMs = 50;
    return options;
}

// An order that dials the quick modem with pauses to match.
ReadRequest DialledOrder(const MeterLine& line) {
    ReadRequest request = line.Order();
    request.link.type = LinkType::Modem;
    request.link.dial.phoneNo = "5551234";
    request.link.modemTimings = {.stepMs = 5, .escapeGuardBeforeMs = 80,
                                 .escapeGuardAfterMs = 80, .hangUpCommandPauseMs = 20};
    return request;
}

TEST(ModemRead, ALineThatStaysBusyEndsWithoutABox) {
    LineOptions options = QuickModem();
    options.modemOptions.dialAnswers = {DialAnswer::Busy};
    MeterLine line(Wire::Pty, {Meter(fixtures::DefaultOrla())}, options);

    RecordingObserver observer;
    ReadRequest request = DialledOrder(line);
    request.selection.ReadAll = true;
    TReadThread thread(request, observer);
    thread.Run();

    EXPECT_EQ(thread.Outcome(), JobOutcome::Failed);
    EXPECT_TRUE(observer.errors.empty());
    EXPECT_EQ(observer.LinesStartingWith("!!!ОШИБКА: BUSY").size(), 3u);
    EXPECT_EQ(observer.log.back(), " ");
    EXPECT_TRUE(observer.Logged("!!!ОШИБКА: Невозможно дозвониться по номеру 5551234"));
    EXPECT_FALSE(observer.busy);
    EXPECT_TRUE(observer.deliveries.empty());
}

// The stop command while a broken modem link is being dialled again ends the read as a stop:
// no further recovery is spent, no read error is shown, and what was read is handed over.
TEST(ModemRead, AStopWhileTheLinkIsRecoveredIsAStop) {
    MeterLine line(Wire::Pty, {Meter(fixtures::DefaultBrena())}, QuickModem());
    RecordingObserver observer;
    ReadRequest request = DialledOrder(line);
    request.link.delays = {20, 40, 1};
    request.selection = AllRecords();
    std::stop_source stop;
    observer.onProgressMax = [&](int max) {
        if (max != 8192) return;  // the meter falls silent at the first flash read
        FaultPlan faults;
        faults[Fault::Silence].rate = 1.0;
        line.sim().SetFaults(faults);
    };
    observer.onLog = [&](const std::string& text) {
        if (text.starts_with("Восстановление связи")) stop.request_stop();
    };
    TReadThread thread(request, observer, stop.get_token());
    thread.Run();

    EXPECT_EQ(thread.Outcome(), JobOutcome::Stopped) << ::testing::PrintToString(observer.log);
    EXPECT_TRUE(observer.errors.empty());
    EXPECT_EQ(observer.LinesStartingWith("Восстановление связи"),
              std::vector<std::string>{"Восстановление связи (осталось попыток:2)"});
    EXPECT_TRUE(observer.Logged("!!!Прервано пользователем"));
    EXPECT_EQ(observer.LinesStartingWith("Текущая операция прервана").size(), 1u);
    EXPECT_FALSE(observer.Logged("Опрос остановлен"));
    // Hung up before the redial and once on the stop, not again.
    EXPECT_EQ(observer.LinesStartingWith(">>>+++ATH0").size(), 2u);
    ASSERT_EQ(observer.deliveries.size(), 1u);
    EXPECT_EQ(observer.deliveries[0].caption, "");
    EXPECT_EQ(observer.endings, std::vector<JobOutcome>{JobOutcome::Stopped});
}

}  // namespace
}  // namespace quorlex::test
