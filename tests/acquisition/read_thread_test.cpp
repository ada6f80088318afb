// Reading meters into statistics images, end to end through the simulator.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <thread>

#include "conversions/conversions.h"
#include "conversions/system_reason.h"
#include "meter_line.h"
#include "recording_observer.h"
#include "stalled_listener.h"

namespace quorlex::test {
namespace {

using fixtures::BuildMeter;
using fixtures::DefaultBrena;
using fixtures::DefaultOrla;
using fixtures::ImageAsRead;
using fixtures::MeterConfig;
using fixtures::MeterMemory;
using testing::StalledListener;

// A statistics read of the meter at address 1, finished at the fixed time.
struct Job {
    // Collects everything the thread reports, such as log lines, status texts, deliveries, errors
    // and endings, for the checks after Run.
    RecordingObserver observer;
    // Each job gets its own data folder, so files saved by one test never meet another's unless a
    // test shares the folder on purpose.
    TempDir data;
    ReadRequest request;
    // Tests call request_stop on this source from observer callbacks to stop the job at a chosen
    // point.
    std::stop_source stop;
    // Empty until Run, so a test can still change request after constructing the Job.
    std::optional<TReadThread> thread;

    // Order gives a statistics request for address 1 on the simulator's link; the constructor then
    // points it at this job's own folder.
    explicit Job(const MeterLine& line) : request(line.Order()) {
        request.dataFolder = data.path();
        request.options.storeVersion = true;
    }
    void Run() {
        // FixedTime is passed as the clock, so saved file names carry a known stamp the tests can
        // spell out.
        thread.emplace(request, observer, stop.get_token(), FixedTime);
        // Run returns only once the job has ended; every check made after job.Run relies on that.
        thread->Run();
    }
};

// The layout's offset and recordSize give the bytes of one slot. The same indexing fits the
// meter's own flash and a read image, so the two can be compared slot by slot.
std::span<const std::uint8_t> Slot(const std::vector<std::uint8_t>& flash, Model model, int slot) {
    const ModelLayout& layout = LayoutOf(model);
    return {flash.data() + layout.offset(slot), std::size_t(layout.recordSize)};
}

// The slots of the image are the meter's where expected, zeros elsewhere.
void ExpectSlots(const StatImage& image, const MeterMemory& meter, const std::set<int>& read) {
    const Model model = meter.model;
    // Every slot of the layout is checked, not only the expected ones, so a read that strays into
    // unselected slots fails too.
    for (int slot = 0; slot < LayoutOf(model).slotCount; ++slot) {
        const auto got = Slot(image.flash, model, slot);
        if (read.count(slot)) {
            const auto want = Slot(meter.flash, model, slot);
            // ASSERT in a void helper ends the helper at the first bad slot, and the message names
            // that slot.
            ASSERT_TRUE(std::equal(got.begin(), got.end(), want.begin())) << "slot " << slot;
        } else {
            ASSERT_TRUE(std::all_of(got.begin(), got.end(), [](auto b) { return b == 0; }))
                << "slot " << slot << " was not to be read";
        }
    }
}

// The newest slots of an area, newest first, found from the meter's archive pointer.
std::set<int> NewestSlots(const MeterMemory& meter, Area area, int count) {
    // The archive pointer is a big-endian flash address of the slot the next record goes to.
    // Subtracting kFlashBase and dividing by the record size gives that slot's index, and the
    // newest record sits one slot before it, wrapping from the area's first slot to its last. With
    // the hourly area of Model::Brena at slots 0 to 863 and the pointer at slot 0, the three
    // newest are 863, 862 and 861.
    const ModelLayout& layout = LayoutOf(meter.model);
    const AreaSlots& slots = layout.area(area);
    // The hourly pointer sits at a model-dependent offset in the timer memory, and the daily
    // pointer 4 bytes after it.
    const std::size_t pointerAt =
        (meter.model == Model::Orla ? 244 : 1268) + (area == Area::Daily ? 4 : 0);
    const int next = int((ReadU32BE(meter.timer.data() + pointerAt) - kFlashBase) /
                         std::uint32_t(layout.recordSize));
    std::set<int> result;
    // The set drops repeats, so a count above the area's size would still give each slot only
    // once.
    int slot = next == slots.first ? slots.first + slots.count - 1 : next - 1;
    for (int k = 0; k < count; ++k) {
        result.insert(slot);
        slot = slot == slots.first ? slots.first + slots.count - 1 : slot - 1;
    }
    return result;
}

// Each instance is one model on one wire.
class FullRead : public ::testing::TestWithParam<std::tuple<Model, Wire>> {};

// Builds a readable name from the model and the wire, so a failure shows which of the four
// combinations broke.
std::string FullReadName(const ::testing::TestParamInfo<std::tuple<Model, Wire>>& info) {
    return std::string(std::get<0>(info.param) == Model::Orla ? "Orla" : "Brena") +
           (std::get<1>(info.param) == Wire::Pty ? "OverPty" : "OverTcp");
}

// A read of every record must give the same image that ImageAsRead derives from the meter's
// memory, save it under the expected name, and load back unchanged.
TEST_P(FullRead, GivesTheMeterImageAndItsFile) {
    const auto [model, wire] = GetParam();
    MeterConfig config = model == Model::Orla ? DefaultOrla() : DefaultBrena();
    const MeterMemory meter = BuildMeter(config);
    MeterLine line(wire, {SimMeter(1, meter)});
    Job job(line);
    job.request.selection = AllRecords();
    job.Run();

    // On failure the whole log is printed to show how far the job got.
    ASSERT_EQ(job.thread->Outcome(), JobOutcome::Completed) << ::testing::PrintToString(job.observer.log);
    ASSERT_EQ(job.observer.deliveries.size(), 1u);
    const Delivery& delivered = job.observer.deliveries[0];
    const StatImage expected = ImageAsRead(meter);
    EXPECT_EQ(delivered.image.model, model);
    EXPECT_TRUE(delivered.image.timer == expected.timer);
    EXPECT_TRUE(delivered.image.flash == expected.flash);

    // The name is the default fixture meter's serial, padded to eight digits as FileName checks at
    // the end, then the fixed clock's stamp and the model as the extension.
    const std::string name = model == Model::Orla ? "20070915-2008-03-17@14-05.Orla"
                                                  : "00012345-2008-03-17@14-05.Brena";
    const auto file = job.data.path() / name;
    EXPECT_EQ(job.thread->SavedFile(), file.string());
    EXPECT_EQ(delivered.caption, "Статистика - " + file.string());
    StatImage saved;
    // The file is loaded back, so the check covers what reached the disk and not only what was
    // delivered.
    ASSERT_TRUE(LoadStatFile(file.string(), saved).ok());
    EXPECT_TRUE(saved.flash == expected.flash && saved.timer == expected.timer);

    EXPECT_EQ(job.observer.LinesStartingWith("Чтение статистики успешно завершено (").size(), 1u);
    // The observer must see busy cleared once the job has ended.
    EXPECT_FALSE(job.observer.busy);
    EXPECT_TRUE(job.observer.errors.empty());
}

// Combine gives all four model and wire pairs.
INSTANTIATE_TEST_SUITE_P(BothModelsBothWires, FullRead,
                         ::testing::Combine(::testing::Values(Model::Brena, Model::Orla),
                                            ::testing::Values(Wire::Pty, Wire::Tcp)),
                         FullReadName);

TEST(LastRecords, FollowTheRingBackwardsAcrossItsWrap) {
    for (const Model model : {Model::Brena, Model::Orla}) {
        MeterConfig config = model == Model::Orla ? DefaultOrla() : DefaultBrena();
        // Wrap both rings just past their first slots, so the last records straddle the end.
        const AreaSlots hourly = LayoutOf(model).area(Area::Hourly);
        const AreaSlots daily = LayoutOf(model).area(Area::Daily);
        // Ten hourly and three daily records more than the rings hold make both rings wrap, which
        // BuildMeter records in the archive pointers that NewestSlots follows.
        config.hourlyRecords = hourly.count + 10;
        config.dailyRecords = daily.count + 3;
        config.monthlyRecords = 5;
        const MeterMemory meter = BuildMeter(config);
        MeterLine line(Wire::Tcp, {SimMeter(1, meter)});
        Job job(line);
        // 25 hourly and 8 daily records; monthly ones are not selected, so their slots must stay
        // zero.
        job.request.selection = LastRecords(25, 8);
        job.Run();

        ASSERT_EQ(job.thread->Outcome(), JobOutcome::Completed);
        std::set<int> expected = NewestSlots(meter, Area::Hourly, 25);
        const std::set<int> days = NewestSlots(meter, Area::Daily, 8);
        // This check proves the expected set really crosses the ring's end, so the test exercises
        // the wrap and not a plain run of slots.
        EXPECT_TRUE(expected.count(hourly.first + hourly.count - 1)) << "the read wraps";
        expected.insert(days.begin(), days.end());
        ExpectSlots(job.observer.deliveries.at(0).image, meter, expected);
        EXPECT_EQ(job.observer.LinesStartingWith("Чтение").size(), 2u);
    }
}

// The read dialog's largest counts (864 and 368, sent as one more) ask for more records than a
// Vesko-Brena's rings hold: each slot is read once, and the counts shown are the rings'.
TEST(LastRecords, MoreThanTheRingHoldsReadsEachSlotOnce) {
    // Both rings are overfilled as in the wrap test, so every slot holds a record and a count
    // above the ring's size has nothing extra to find.
    MeterConfig config = DefaultBrena();
    const AreaSlots hourly = LayoutOf(Model::Brena).area(Area::Hourly);
    const AreaSlots daily = LayoutOf(Model::Brena).area(Area::Daily);
    config.hourlyRecords = hourly.count + 10;
    config.dailyRecords = daily.count + 3;
    const MeterMemory meter = BuildMeter(config);
    MeterLine line(Wire::Tcp, {SimMeter(1, meter)});
    Job job(line);
    // One record more than each ring holds is asked for.
    job.request.selection = LastRecords(hourly.count + 1, daily.count + 1);
    job.Run();

    ASSERT_EQ(job.thread->Outcome(), JobOutcome::Completed);
    // The expectation is each ring whole, each slot once.
    std::set<int> expected = NewestSlots(meter, Area::Hourly, hourly.count);
    const std::set<int> days = NewestSlots(meter, Area::Daily, daily.count);
    expected.insert(days.begin(), days.end());
    ExpectSlots(job.observer.deliveries.at(0).image, meter, expected);
    const auto& status = job.observer.status;
    const auto shown = [&status](const std::string& text) {
        return std::find(status.begin(), status.end(), text) != status.end();
    };
    // The counts in the status text are capped at the ring sizes, 864 hourly and 368 daily. The
    // uncapped count of 865 must never appear.
    EXPECT_TRUE(shown("Чтение часовых : запись 864 из 864"));
    EXPECT_TRUE(shown("Чтение суточных : запись 368 из 368"));
    EXPECT_FALSE(shown("Чтение часовых : запись 1 из 865"));
}

// Corrupt archive pointers must not send the read outside an area: one points beyond the flash,
// the other into the wrong area.
TEST(LastRecords, DamagedPointersStayInsideTheirAreas) {
    MeterConfig config = DefaultBrena();
    MeterMemory meter = BuildMeter(config);
    WriteU32BE(meter.timer.data() + 1268, 0xFFFFFFFF);  // hourly: far beyond the flash
    WriteU32BE(meter.timer.data() + 1272, 0x200000 + 5);  // daily: inside the hourly area
    MeterLine line(Wire::Tcp, {SimMeter(1, meter)});
    Job job(line);
    job.request.selection = LastRecords(3, 2);
    job.Run();

    // 863 to 861 are the last hourly slots and 1231 to 1230 the last daily ones, as a pointer
    // treated as the first slot yields.
    ASSERT_EQ(job.thread->Outcome(), JobOutcome::Completed);
    // Both count as pointing at their area's first slot: the newest record is the last slot.
    ExpectSlots(job.observer.deliveries.at(0).image, meter, {863, 862, 861, 1231, 1230});
}

// The expected slots are found without the reader's help: each record's stamp is taken from byte 4
// of its slot and packed, then compared with the bounds.
TEST(RangeRead, TakesTheSlotsWhoseSortStampIsInTheRange) {
    MeterConfig config = DefaultOrla();
    const MeterMemory meter = BuildMeter(config);
    MeterLine line(Wire::Tcp, {SimMeter(1, meter)});
    Job job(line);
    ReadSelection s;
    s.ReadRange = s.ReadHours = s.ReadMonths = true;  // the daily area stays unread
    // Both bounds come from DateToKey, the same key that PackStamp gives for a record's stamp.
    s.RangeFrom = DateToKey(Date{std::chrono::year{2008}, std::chrono::month{10}, std::chrono::day{20}});
    s.RangeTo = DateToKey(Date{std::chrono::year{2008}, std::chrono::month{10}, std::chrono::day{22}});
    job.request.selection = s;
    job.Run();
    ASSERT_EQ(job.thread->Outcome(), JobOutcome::Completed);

    std::set<int> expected;
    const ModelLayout& layout = LayoutOf(Model::Orla);
    for (const Area area : {Area::Hourly, Area::Monthly}) {
        const AreaSlots& slots = layout.area(area);
        for (int slot = slots.first; slot < slots.first + slots.count; ++slot) {
            std::uint8_t stamp[4];
            std::copy_n(meter.flash.data() + layout.offset(slot) + 4, 4, stamp);
            // The first byte is cleared before packing, so it plays no part in the key compared
            // with the bounds.
            stamp[0] = 0;
            const PackedStamp key = PackStamp(stamp);
            // Both bounds are inclusive.
            if (key >= s.RangeFrom && key <= s.RangeTo) expected.insert(slot);
        }
    }
    // 72 is three days of 24 hourly records. Since the total counts the monthly area too, no
    // monthly slot falls in the range.
    EXPECT_EQ(expected.size(), 72u) << "three days of hourly records";
    ExpectSlots(job.observer.deliveries.at(0).image, meter, expected);
}

TEST(RangeRead, WholePeriodTakesEveryWrittenSlotOfTheChosenAreas) {
    MeterConfig config = DefaultBrena();
    // Three running days give three daily records, which fill the daily area's first slots, 864 to
    // 866.
    fixtures::SetRunningDays(config, 3);
    const MeterMemory meter = BuildMeter(config);
    MeterLine line(Wire::Pty, {SimMeter(1, meter)});
    Job job(line);
    ReadSelection s;
    s.ReadRange = s.ReadDays = true;
    job.request.selection = s;  // 0 to 0xA0000000
    job.Run();
    ASSERT_EQ(job.thread->Outcome(), JobOutcome::Completed);
    // The unread hourly and monthly slots are checked to be zero as well.
    ExpectSlots(job.observer.deliveries.at(0).image, meter, {864, 865, 866});
}

// A stop in the timer phase ends the job with nothing delivered: during the timer memory, or
// during the version text and the internal memory that follow it unguarded (a stop then must
// not pass for finished current readings, nor open a window on an image without records).
struct TimerStopCase {
    const char* name;
    JobKind kind;
    // Position 32 is the last step, so that case stops right after the timer memory is read.
    int progress;  // of the 32 steps of the timer memory, when the stop comes
};
class TimerPhaseStop : public ::testing::TestWithParam<TimerStopCase> {};
// The stop is requested from the progress callback when the maximum is 32, the timer phase, at the
// position the case names.
TEST_P(TimerPhaseStop, DeliversNothing) {
    MeterLine line(Wire::Tcp, {Meter(DefaultBrena())});
    Job job(line);
    job.request.kind = GetParam().kind;
    job.request.selection = AllRecords();
    job.observer.onProgress = [&](int max, int position) {
        if (max == 32 && position == GetParam().progress) job.stop.request_stop();
    };
    job.Run();

    EXPECT_EQ(job.thread->Outcome(), JobOutcome::Stopped);
    EXPECT_TRUE(job.observer.Logged("Текущая операция прервана по желанию пользователя"));
    // An empty currentTimer shows that no current readings were handed over.
    EXPECT_TRUE(job.observer.currentTimer.empty());
    EXPECT_TRUE(job.observer.deliveries.empty());
    // Exactly one ending is reported, and it is a stop.
    EXPECT_EQ(job.observer.endings, std::vector<JobOutcome>{JobOutcome::Stopped});
    EXPECT_FALSE(job.observer.busy);
    EXPECT_TRUE(job.thread->SavedFile().empty());
}
INSTANTIATE_TEST_SUITE_P(
    Stop, TimerPhaseStop,
    ::testing::Values(TimerStopCase{"InTheTimerMemory", JobKind::Statistics, 5},
                      TimerStopCase{"AfterTheTimerMemoryOfCurrentReadings",
                                    JobKind::CurrentReadings, 32},
                      TimerStopCase{"AfterTheTimerMemoryOfStatistics", JobKind::Statistics, 32}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Stop, DuringTheIdentificationIsAStopNotAFailure) {
    MeterConfig config = DefaultBrena();
    // An empty identification keeps the meter silent, so the identification can only wait.
    config.identification = "";  // the meter stays silent, so the identification waits
    // The meter answers at 9, but the job asks at 5.
    MeterLine line(Wire::Tcp, {Meter(config, 9)});
    Job job(line);
    job.request.address = 5;  // nobody answers there
    job.request.selection = AllRecords();
    // A first-byte wait of 2000 ms with one attempt keeps the job waiting long after the stop is
    // requested, so the stop cannot be mistaken for a timeout.
    job.request.link.delays = {50, 2000, 1};
    job.observer.onStatus = [&](const std::string& text) {
        // The stop comes as soon as the status says the device type is being determined.
        if (text == "Определение типа устройства...") job.stop.request_stop();
    };
    job.Run();

    EXPECT_EQ(job.thread->Outcome(), JobOutcome::Stopped);
    EXPECT_TRUE(job.observer.errors.empty());
    EXPECT_TRUE(job.observer.Logged("Текущая операция прервана по желанию пользователя"));
    // No identification error may be logged alongside the stop.
    EXPECT_FALSE(job.observer.Logged("Ошибка идентификации прибора."));
    EXPECT_TRUE(job.observer.deliveries.empty());
    EXPECT_EQ(job.observer.endings, std::vector<JobOutcome>{JobOutcome::Stopped});
}


// The stop command while a converter keeps the connection waiting ends the job as a stop, at
// once, without a connection error.
TEST(Stop, WhileTheConverterIsConnectedIsAStop) {
    StalledListener converter;
    RecordingObserver observer;
    ReadRequest request;
    request.link.type = LinkType::Tcp;
    request.link.host = "127.0.0.1";
    request.link.port = converter.port();
    // The connect timeout of 3 s is far longer than the 200 ms before the stop, so a Stopped
    // outcome shows the stop cut the wait short.
    request.link.connectTimeoutS = 3;
    request.selection = AllRecords();
    std::stop_source stop;
    // This thread plays the user, who presses stop while Run blocks the test's own thread.
    std::thread user([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop.request_stop();
    });
    TReadThread thread(request, observer, stop.get_token());
    thread.Run();
    // Joined before the checks, so the stop source is not in use when the test ends.
    user.join();

    EXPECT_EQ(thread.Outcome(), JobOutcome::Stopped);
    EXPECT_TRUE(observer.errors.empty()) << ::testing::PrintToString(observer.errors);
    // The log holds only the line saying the user interrupted the operation, with nothing about
    // the connection.
    EXPECT_EQ(observer.log,
              std::vector<std::string>{"Текущая операция прервана по желанию пользователя"});
    EXPECT_TRUE(observer.deliveries.empty());
    EXPECT_EQ(observer.endings, std::vector<JobOutcome>{JobOutcome::Stopped});
}

TEST(Stop, DuringTheFlashPhaseDeliversThePartialImage) {
    const MeterMemory meter = BuildMeter(DefaultBrena());
    MeterLine line(Wire::Tcp, {SimMeter(1, meter)});
    Job job(line);
    job.request.selection = AllRecords();
    job.observer.onProgress = [&](int max, int position) {
        // The stop comes at step 600 of the 8192 flash steps.
        if (max == 8192 && position == 600) job.stop.request_stop();
    };
    job.Run();

    EXPECT_EQ(job.thread->Outcome(), JobOutcome::Stopped);
    ASSERT_EQ(job.observer.deliveries.size(), 1u);
    const Delivery& partial = job.observer.deliveries[0];
    // An empty caption marks an image that was not saved.
    EXPECT_EQ(partial.caption, "");
    // What was read is the meter's; nothing is invented past the stop.
    const StatImage full = ImageAsRead(meter);
    EXPECT_TRUE(partial.image.timer == full.timer);
    // The first 99 blocks of 384 bytes must be the meter's, and everything from block 101 on must
    // be zero. The two blocks in between are left unchecked, around the point where the stop
    // lands.
    EXPECT_TRUE(std::equal(partial.image.flash.begin(), partial.image.flash.begin() + 384 * 99,
                           full.flash.begin()));
    EXPECT_TRUE(std::all_of(partial.image.flash.begin() + 384 * 101, partial.image.flash.end(),
                            [](auto b) { return b == 0; }));
    EXPECT_TRUE(job.thread->SavedFile().empty());
}

TEST(Recovery, ALinkThatBreaksFourTimesGivesUpWithThePartialImage) {
    MeterLine line(Wire::Tcp, {Meter(DefaultBrena())});
    Job job(line);
    job.request.selection = AllRecords();
    // Waits of 20 ms and one attempt per read keep each failure short.
    job.request.link.delays = {20, 20, 1};
    bool broken = false;
    job.observer.onProgressMax = [&](int max) {
        // The broken flag sets the fault once, at the first progress maximum of 8192, which is
        // where the flash phase starts.
        if (max != 8192 || broken) return;
        broken = true;  // from the first flash read on, the meter is silent
        FaultPlan faults;
        // A rate of 1.0 makes the meter silent to every request from then on.
        faults[Fault::Silence].rate = 1.0;
        line.sim().SetFaults(faults);
    };
    job.Run();

    EXPECT_EQ(job.thread->Outcome(), JobOutcome::Failed);
    const std::vector<std::string> recoveries =
        job.observer.LinesStartingWith("Восстановление связи");
    // Three recoveries, counting the attempts left down from 2 to 0, come before the job gives up.
    EXPECT_EQ(recoveries, (std::vector<std::string>{"Восстановление связи (осталось попыток:2)",
                                                    "Восстановление связи (осталось попыток:1)",
                                                    "Восстановление связи (осталось попыток:0)"}));
    ASSERT_EQ(job.observer.errors.size(), 1u);
    EXPECT_EQ(job.observer.errors[0],
              "Ошибка чтения из прибора.\r\nДополнительная информация: Тайм-аут [2]");
    // After the error, the last log line says the polling stopped.
    EXPECT_EQ(job.observer.log.back(), "Опрос остановлен");
    ASSERT_EQ(job.observer.deliveries.size(), 1u);
    EXPECT_EQ(job.observer.deliveries[0].caption, "");
    EXPECT_FALSE(job.observer.busy);
    // Four reads of the first page head: the first try and one after each recovery.
    EXPECT_EQ(line.sim().Stats().connections, 4);
}

TEST(Recovery, ABrokenLinkThatComesBackLosesNothing) {
    const MeterMemory meter = BuildMeter(DefaultOrla());
    LineOptions dropping;
    // The simulator drops the connection after 6000 frames; the link is restored once, and the
    // read goes on.
    dropping.dropAfterFrames = 6000;
    MeterLine line(Wire::Tcp, {SimMeter(1, meter)}, dropping);
    Job job(line);
    job.request.selection = AllRecords();
    // Two attempts per read with short waits.
    job.request.link.delays = {20, 40, 2};
    job.Run();

    ASSERT_EQ(job.thread->Outcome(), JobOutcome::Completed);
    EXPECT_EQ(job.observer.LinesStartingWith("Восстановление связи").size(), 1u);
    // The flash read across the break must equal the full image, so no record is lost or doubled.
    EXPECT_TRUE(job.observer.deliveries.at(0).image.flash == ImageAsRead(meter).flash);
}

// A current-readings window's cycle asks for no recovery: the first broken read ends the job,
// which its window tries again at the next turn.
TEST(Recovery, AnOrderWithoutRecoveryGivesUpAtTheFirstBrokenRead) {
    MeterLine line(Wire::Tcp, {Meter(DefaultBrena())});
    Job job(line);
    job.request.kind = JobKind::CurrentReadings;
    // recoverLink false turns off the recovery that the tests above go through.
    job.request.recoverLink = false;
    job.request.link.delays = {20, 20, 1};
    job.observer.onProgress = [&](int, int position) {
        if (position != 2) return;  // the meter falls silent within the timer memory
        FaultPlan faults;
        faults[Fault::Silence].rate = 1.0;
        line.sim().SetFaults(faults);
    };
    job.Run();

    EXPECT_EQ(job.thread->Outcome(), JobOutcome::Failed);
    EXPECT_TRUE(job.observer.LinesStartingWith("Восстановление связи").empty());
    EXPECT_EQ(job.observer.errors, std::vector<std::string>{"Ошибка чтения из прибора.\r\n"
                                                            "Дополнительная информация: "
                                                            "Тайм-аут [2]"});
    EXPECT_EQ(job.observer.log.back(), "Опрос остановлен");
    EXPECT_TRUE(job.observer.currentTimer.empty());
    EXPECT_EQ(job.observer.endings, std::vector<JobOutcome>{JobOutcome::Failed});
    // A single connection proves that no reconnect was tried.
    EXPECT_EQ(line.sim().Stats().connections, 1);
}

TEST(Identification, ModelNamesAndOldBrena) {
    // Each case gives the identification text, the oldBrena option, and the outcome, model and
    // adapter flag expected from them.
    struct Case {
        std::string identification;
        bool oldBrena;
        JobOutcome outcome;
        Model model;
        bool adapter;
    };
    const Case cases[] = {
        {"Vesko-Orla + Vesko-Brena", false, JobOutcome::Completed, Model::Brena, false},
        {"Heat meter", false, JobOutcome::Failed, Model::None, false},
        {"Heat meter", true, JobOutcome::Completed, Model::Brena, false},
        {"Karbo Vesko-Brena", false, JobOutcome::Completed, Model::Brena, true},
    };
    // Each case gets a fresh simulator, so the frames counted below belong to that case alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identification);
        MeterConfig config = DefaultBrena();
        // One running day keeps each case's read small.
        fixtures::SetRunningDays(config, 1);
        config.identification = c.identification;
        MeterLine line(Wire::Tcp, {Meter(config)});
        Job job(line);
        job.request.options.oldBrena = c.oldBrena;
        job.request.selection = LastRecords(2, 0);
        job.Run();
        EXPECT_EQ(job.thread->Outcome(), c.outcome);
        EXPECT_EQ(job.thread->ReadModel(), c.model);
        // Only the case whose identification holds extra text before the model name is reported as
        // an adapter.
        EXPECT_EQ(job.thread->IsAdapter(), c.adapter);
        if (c.outcome == JobOutcome::Failed) {
            EXPECT_EQ(job.observer.errors,
                      std::vector<std::string>{
                          "Ошибка идентификации прибора.\r\nДополнительная информация: "
                          "в ответе прибора \"Heat meter\" нет названия Vesko-Brena или "
                          "Vesko-Orla"});
            EXPECT_TRUE(job.observer.deliveries.empty());
            EXPECT_FALSE(job.observer.busy);
        }
        // The adapter is asked for neither its version nor its internal memory.
        int versionOrInternal = 0;
        // Counts the frames whose bytes 3 and 4 match either of two request codes: two for a
        // meter, one of each, and none for an adapter.
        for (const HeardFrame& f : line.sim().Stats().frames)
            if ((f.frame[3] == 0x00 && f.frame[4] == 0x01) || (f.frame[3] == 0x0F && f.frame[4] == 0x02))
                ++versionOrInternal;
        if (c.outcome == JobOutcome::Completed) {
            // Only completed cases reach these requests, so failed ones are not counted.
            EXPECT_EQ(versionOrInternal, c.adapter ? 0 : 2);
        }
    }
}

// An identification cut short on the line ("Vesko-Bren") is a failed attempt, not a meter of
// no known model: the next attempt identifies it.
TEST(Identification, ACutReplyIsTriedAgain) {
    MeterConfig config = DefaultBrena();
    fixtures::SetRunningDays(config, 1);
    FaultPlan faults;
    // Exactly one reply is cut short; later ones arrive whole.
    faults[Fault::Short].count = 1;
    MeterLine line(Wire::Tcp, {Meter(config)}, {}, faults);
    Job job(line);
    job.request.kind = JobKind::CurrentReadings;
    job.Run();
    EXPECT_EQ(job.thread->Outcome(), JobOutcome::Completed)
        << ::testing::PrintToString(job.observer.log);
    EXPECT_EQ(job.thread->ReadModel(), Model::Brena);
    // The cut reply must leave no error behind, only a retried attempt.
    EXPECT_TRUE(job.observer.errors.empty());
}

TEST(CurrentReadings, DeliverTheTimerRegionAndNoFile) {
    const MeterMemory meter = BuildMeter(DefaultOrla());
    MeterLine line(Wire::Pty, {SimMeter(1, meter)});
    Job job(line);
    job.request.kind = JobKind::CurrentReadings;
    job.Run();

    ASSERT_EQ(job.thread->Outcome(), JobOutcome::Completed);
    // A current-readings job hands the model and timer region to the observer instead of
    // delivering an image.
    EXPECT_EQ(job.observer.currentModel, Model::Orla);
    EXPECT_TRUE(job.observer.currentTimer == ImageAsRead(meter).timer);
    EXPECT_TRUE(job.observer.deliveries.empty());
    EXPECT_FALSE(job.observer.Logged("Текущая операция прервана по желанию пользователя"));
    // No file of any kind is written to the data folder.
    EXPECT_TRUE(std::filesystem::is_empty(job.data.path()));
    // No flash read at all.
    for (const HeardFrame& f : line.sim().Stats().frames)
        EXPECT_FALSE(f.frame[3] == 0x0F && f.frame[4] == 0x03);
}

TEST(OpenFailures, NameTheLinkAndItsError) {
    RecordingObserver observer;
    ReadRequest tcp;
    tcp.link.type = LinkType::Tcp;
    tcp.link.host = "meter gateway";  // no address at all
    TReadThread(tcp, observer).Run();
    ASSERT_EQ(observer.errors.size(), 1u);
    // rfind with position 0 checks only that the error starts with this text, the connection error
    // with its code.
    EXPECT_EQ(observer.errors[0].rfind("Ошибка WINSOCK соединения.\r\nДополнительная информация: "
                                       "Неверный формат IP-адреса [111]",
                                       0),
              0u);
    // The start is reported even when opening the link fails, and the job still ends as Failed.
    EXPECT_EQ(observer.started, 1);
    EXPECT_EQ(observer.endings, std::vector<JobOutcome>{JobOutcome::Failed});

    RecordingObserver serialObserver;
    ReadRequest serial;
    serial.link.type = LinkTypeOf(7);  // counts as the direct line
    // comPort supplies the port number in the message, while the device path decides whether
    // opening can succeed.
    serial.link.comPort = 12;
    serial.link.device = "/nonexistent/ttyS11";
    TReadThread(serial, serialObserver).Run();
    ASSERT_EQ(serialObserver.errors.size(), 1u);
    EXPECT_EQ(serialObserver.errors[0].rfind("Ошибка открытия порта COM12.\r\nДополнительная "
                                             "информация: Ошибка инициализации порта [100]",
                                             0),
              0u);
}

// A host name is looked up: "localhost" reaches the simulator on the loopback address.
TEST(OpenFailures, AHostNameIsResolvedNotRefused) {
    MeterConfig config = DefaultBrena();
    fixtures::SetRunningDays(config, 1);
    MeterLine line(Wire::Tcp, {Meter(config)});
    Job job(line);
    // The job must resolve the name to an address and not reject it as a malformed IP address.
    job.request.link.host = "localhost";
    job.request.kind = JobKind::CurrentReadings;
    job.Run();
    EXPECT_EQ(job.thread->Outcome(), JobOutcome::Completed)
        << ::testing::PrintToString(job.observer.log);
}

TEST(OpenFailures, ACurrentReadingsJobThatCannotConnectTellsItIsOver) {
    RecordingObserver observer;
    ReadRequest request;
    request.kind = JobKind::CurrentReadings;
    // With no host set, the connection attempt fails at once.
    request.link.type = LinkType::Tcp;  // no address: the connection cannot be made
    TReadThread thread(request, observer);
    thread.Run();
    EXPECT_EQ(thread.Outcome(), JobOutcome::Failed);
    EXPECT_EQ(observer.errors.size(), 1u) << "the window decides whether it is a box";
    // Exactly one log line goes with the single error.
    EXPECT_EQ(observer.log.size(), 1u);
    EXPECT_EQ(observer.endings, std::vector<JobOutcome>{JobOutcome::Failed});
}

// A file that cannot be written fails the read, says why, and still hands the image over
// (with a numbered caption, to be saved elsewhere): nothing read is lost, nothing passes for
// a success.
TEST(SavedFile, ThatCannotBeWrittenFailsTheReadAndTheImageStillArrives) {
    MeterConfig config = DefaultBrena();
    fixtures::SetRunningDays(config, 1);
    const MeterMemory meter = BuildMeter(config);
    MeterLine line(Wire::Tcp, {SimMeter(1, meter)});
    Job job(line);
    // The folder's parent does not exist, so creating the file fails with ENOENT.
    job.request.dataFolder = job.data.path() / "missing" / "folder";
    job.request.selection = LastRecords(2, 1);
    job.Run();

    const std::string name =
        (job.request.dataFolder / "00012345-2008-03-17@14-05.Brena").string();
    EXPECT_EQ(job.thread->Outcome(), JobOutcome::Failed);
    ASSERT_EQ(job.observer.errors.size(), 1u);
    // The error names the full path and the system's reason for ENOENT.
    EXPECT_EQ(job.observer.errors[0], "Невозможно создать файл " + name + ": " +
                                          SystemReason(ENOENT));
    EXPECT_TRUE(job.observer.LinesStartingWith("Чтение статистики успешно").empty());
    // The log says the read finished without saving the file, never that it succeeded.
    EXPECT_EQ(job.observer.LinesStartingWith("Чтение статистики завершено, файл не сохранен (")
                  .size(),
              1u);
    ASSERT_EQ(job.observer.deliveries.size(), 1u);
    EXPECT_EQ(job.observer.deliveries[0].caption, "");
    // The image still arrives with the meter's timer memory, ready to be saved elsewhere.
    EXPECT_TRUE(job.observer.deliveries[0].image.timer == ImageAsRead(meter).timer);
    // SavedFile stays empty, since no file was written.
    EXPECT_TRUE(job.thread->SavedFile().empty());
    EXPECT_EQ(job.observer.endings, std::vector<JobOutcome>{JobOutcome::Failed});
}

// Two reads of the same minute keep both files: the second takes the name with "-2".
TEST(SavedFile, ASecondReadOfTheSameMinuteKeepsTheFirst) {
    MeterConfig config = DefaultBrena();
    fixtures::SetRunningDays(config, 1);
    MeterLine line(Wire::Tcp, {Meter(config)});
    // Both jobs share one simulator and the fixed clock, so they finish in the same minute.
    Job first(line);
    first.request.selection = AllRecords();
    first.Run();
    Job second(line);
    // The second job writes into the first job's folder, so the two names clash.
    second.request.dataFolder = first.request.dataFolder;
    // A single hourly record makes the second image differ from the full one.
    second.request.selection = LastRecords(1, 0);
    second.Run();

    const auto folder = first.request.dataFolder;
    EXPECT_EQ(first.thread->SavedFile(), (folder / "00012345-2008-03-17@14-05.Brena").string());
    EXPECT_EQ(second.thread->SavedFile(), (folder / "00012345-2008-03-17@14-05-2.Brena").string());
    StatImage full, small;
    ASSERT_TRUE(LoadStatFile(first.thread->SavedFile(), full).ok());
    ASSERT_TRUE(LoadStatFile(second.thread->SavedFile(), small).ok());
    // Different flash contents prove the first file was not overwritten by the second read.
    EXPECT_FALSE(full.flash == small.flash) << "the full read was not replaced";
    EXPECT_EQ(second.observer.deliveries.at(0).caption,
              "Статистика - " + second.thread->SavedFile());
}

TEST(Search, FindsTheMetersOfTheLineInAddressOrder) {
    MeterConfig orla = DefaultOrla();
    fixtures::SetRunningDays(orla, 1);
    MeterConfig brena = DefaultBrena();
    fixtures::SetRunningDays(brena, 1);
    // The meters are listed in reverse address order, so the found order can only come from the
    // search itself.
    MeterLine line(Wire::Tcp, {Meter(brena, 40), Meter(orla, 3)});
    RecordingObserver observer;
    ReadRequest request = line.Order(JobKind::Search);
    request.link.delays = {10, 10, 1};  // a silent address costs one short wait
    TReadThread thread(request, observer);
    thread.Run();

    EXPECT_EQ(thread.Outcome(), JobOutcome::Completed);
    EXPECT_EQ(observer.LinesStartingWith("Найден"),
              (std::vector<std::string>{"Найден Vesko-Orla № 20070915, сетевой адрес 3",
                                        "Найден Vesko-Brena № 00012345, сетевой адрес 40"}));
    // The progress maximum is 128 and ends at 127, one step per address from 1 to 127.
    EXPECT_EQ(observer.progressMax, 128);
    EXPECT_EQ(observer.progressPosition, 127);
    std::set<int> asked;
    for (const HeardFrame& f : line.sim().Stats().frames)
        if (f.frame[3] == 0 && f.frame[4] == 0) asked.insert(f.frame[1]);
    // The set drops repeats, so 127 distinct addresses from 1 to 127 means each one was asked.
    EXPECT_EQ(asked.size(), 127u);
    EXPECT_EQ(*asked.begin(), 1);
    EXPECT_EQ(*asked.rbegin(), 127);
}

TEST(FileName, SerialAndTimeOfTheEndOfTheRead) {
    EXPECT_EQ(StatFileName(12345, FixedTime(), Model::Brena), "00012345-2008-03-17@14-05.Brena");
    // Eight digits is only a minimum: the largest 32-bit serial keeps all ten.
    EXPECT_EQ(StatFileName(4294967295u, FixedTime(), Model::Orla), "4294967295-2008-03-17@14-05.Orla");
}

}  // namespace
}  // namespace quorlex::test
