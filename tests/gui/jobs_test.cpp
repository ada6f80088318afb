// Acquisition jobs started from the main window against the meter simulator on a loopback
// TCP port: what the windows show while a job runs and what it delivers.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QThread>
#include <thread>

#include "acquisition/ui/gui_read_observer.h"
#include "acquisition/ui/read_job.h"
#include "fake_desktop.h"
#include "gui_support.h"
#include "shell/ui/log_child_form.h"
#include "simulated_meter.h"
#include "stats/ui/select_stat_form.h"
#include "stats/ui/stat_child_frm.h"
#include "stats/ui/tek_form.h"

namespace quorlex::test {
namespace {

// The statistics window that the running job opens, once the job is over; none when no window
// opened in time (the log then says why).
const TStatChildFrm* WindowOfTheJob(const TMainFrm& window) {
    if (!WaitFor([&] { return !StatWindows(window).isEmpty(); }, 30000)) {
        ADD_FAILURE() << window.logForm()->Lines().join('\n').toStdString();
        return nullptr;
    }
    EXPECT_TRUE(WaitFor([&] { return JobOver(window); }));
    return StatWindows(window)[0];
}

class JobsTest : public ::testing::Test {
protected:
    ProgramHome home;
    FakeDesktop desktop;
};

TEST_F(JobsTest, ReadingTheLastDaysOpensAStatisticsWindowOfThem) {
    SimulatedMeter meter(Brena(10), 5);
    home.WriteSettings(meter.Settings(5));
    auto window = StartMainWindow();
    AnswerModal<TSelectStatForm>([](TSelectStatForm& form) {
        form.findChild<QRadioButton*>("RadioButtonLast")->click();
        form.findChild<QSpinBox*>("EditH")->setValue(24);
        form.findChild<QSpinBox*>("EditD")->setValue(5);
        form.OKButtonClick();
    });
    Action(*window, "NRead")->trigger();
    ASSERT_NE(window->lastJob(), nullptr);
    EXPECT_EQ(window->lastJob()->request().selection.DayCount, 6);
    EXPECT_EQ(window->lastJob()->request().selection.HourCount, 25);
    EXPECT_EQ(window->lastJob()->request().address, 5);

    const TStatChildFrm* stat = WindowOfTheJob(*window);
    ASSERT_NE(stat, nullptr);
    EXPECT_TRUE(stat->hasData());
    EXPECT_EQ(stat->model().model(), Model::Brena);
    EXPECT_TRUE(stat->findChild<QRadioButton*>("RadioButtonD")->isChecked());
    // The six newest daily records: the days before the meter's clock of 17.03.08.
    EXPECT_EQ(ListRows(*stat), QStringList({"11.03.08", "12.03.08", "13.03.08", "14.03.08",
                                            "15.03.08", "16.03.08"}));
    EXPECT_FALSE(window->progressBar()->isVisible());
    EXPECT_TRUE(Action(*window, "TBRead")->isEnabled());
    EXPECT_FALSE(Action(*window, "ToolButtonStop")->isEnabled());
    EXPECT_TRUE(desktop.messages.empty());
    // The read is kept in "Data" as well.
    EXPECT_FALSE(QDir(home.File("Data")).entryList({"*.Brena"}, QDir::Files).isEmpty());
}

// The window of a read that took hourly records only opens on them, not on an empty daily list.
TEST_F(JobsTest, TheDayButtonOpensTheWindowOnTheHourlyRecords) {
    SimulatedMeter meter(Brena(10), 5);
    home.WriteSettings(meter.Settings(5));
    auto window = StartMainWindow();
    Action(*window, "TBOneDay")->trigger();
    const TStatChildFrm* stat = WindowOfTheJob(*window);
    ASSERT_NE(stat, nullptr);
    EXPECT_TRUE(stat->findChild<QRadioButton*>("RadioButtonH")->isChecked());
    EXPECT_EQ(stat->model().dataType(), DataType::Hourly);
    // The 25 newest hours, up to the meter's clock of 17.03.08.
    EXPECT_EQ(ListRows(*stat), QStringList({"16.03.08", "17.03.08"}));
}

// F5 with only "Месячные" ticked opens on the monthly records.
TEST_F(JobsTest, AReadOfMonthsOnlyOpensOnTheMonthlyRecords) {
    SimulatedMeter meter(Brena(90), 5);
    home.WriteSettings(meter.Settings(5));
    auto window = StartMainWindow();
    AnswerModal<TSelectStatForm>([](TSelectStatForm& form) {
        form.findChild<QRadioButton*>("RadioButtonAll")->click();
        form.findChild<QCheckBox*>("CheckBoxH")->setChecked(false);
        form.findChild<QCheckBox*>("CheckBoxD")->setChecked(false);
        form.findChild<QCheckBox*>("CheckBoxM")->setChecked(true);
        form.OKButtonClick();
    });
    Action(*window, "NRead")->trigger();
    const TStatChildFrm* stat = WindowOfTheJob(*window);
    ASSERT_NE(stat, nullptr);
    EXPECT_TRUE(stat->findChild<QRadioButton*>("RadioButtonM")->isChecked());
    EXPECT_EQ(stat->model().dataType(), DataType::Monthly);
    EXPECT_FALSE(ListRows(*stat).isEmpty());
}

// The program reading the meter's whole memory on its slow line, past the timer region (32
// blocks): the records are being read.
std::unique_ptr<TMainFrm> WholeReadUnderWay(const SimulatedMeter& meter, const ProgramHome& home) {
    home.WriteSettings(meter.Settings(1));
    auto window = StartMainWindow();
    AnswerModal<TSelectStatForm>([](TSelectStatForm& form) {
        form.findChild<QRadioButton*>("RadioButtonAll")->click();
        for (const char* box : {"CheckBoxH", "CheckBoxD", "CheckBoxM"})
            form.findChild<QAbstractButton*>(box)->setChecked(true);
        form.OKButtonClick();
    });
    window->TBReadClick();
    EXPECT_TRUE(WaitFor(
        [&] { return window->progressBar()->maximum() > 32 && window->progressBar()->value() > 0; },
        20000));
    return window;
}

TEST_F(JobsTest, CancelledReadParametersStartNoJob) {
    auto window = StartMainWindow();
    AnswerModal<TSelectStatForm>([](TSelectStatForm& form) { form.reject(); });
    window->TBReadClick();
    EXPECT_EQ(window->lastJob(), nullptr);
}

TEST_F(JobsTest, StopEndsTheReadAndGivesTheCommandsBack) {
    // A slow line, so that the whole-memory read is still running when stop is pressed.
    SimulatedMeter meter(Brena(30), 1, 20);
    const auto window = WholeReadUnderWay(meter, home);
    EXPECT_TRUE(window->progressBar()->isVisible());
    EXPECT_FALSE(Action(*window, "NRead")->isEnabled());
    EXPECT_TRUE(Action(*window, "N9")->isEnabled());

    Action(*window, "ToolButtonStop")->trigger();
    ASSERT_TRUE(WaitFor([&] { return JobOver(*window); }, 20000));
    EXPECT_TRUE(LogHas(*window, "Текущая операция прервана по желанию пользователя"));
    // What was read is in "Data" too, not only in a window that closes without a question.
    const QDir data(home.File("Data"));
    const QStringList partial = data.entryList({"*.partial.Brena"}, QDir::Files);
    ASSERT_EQ(partial.size(), 1);
    EXPECT_TRUE(LogHas(*window, "Прочитанные данные сохранены в файле " + data.filePath(partial[0])));
    EXPECT_TRUE(Action(*window, "NRead")->isEnabled());
    EXPECT_FALSE(Action(*window, "N9")->isEnabled());
    EXPECT_FALSE(window->progressBar()->isVisible());

    // The stop belonged to that job: the next one reads to its end.
    const auto windows = StatWindows(*window).size();
    window->TBOneDayClick();
    ASSERT_TRUE(WaitFor([&] { return JobOver(*window); }, 30000));
    EXPECT_EQ(StatWindows(*window).size(), windows + 1);
    EXPECT_TRUE(LogHas(*window, "Чтение статистики успешно завершено"));
}

TEST_F(JobsTest, ClosingTheProgramDuringAReadKeepsWhatItGot) {
    SimulatedMeter meter(Brena(30), 1, 20);
    const auto window = WholeReadUnderWay(meter, home);
    window->close();
    EXPECT_EQ(QDir(home.File("Data")).entryList({"*.partial.Brena"}, QDir::Files).size(), 1);
}

TEST_F(JobsTest, ASecondJobWaitsForTheFirst) {
    SimulatedMeter meter(Brena(30), 1, 20);
    home.WriteSettings(meter.Settings(1));
    auto window = StartMainWindow();
    window->TBOneMonthClick();
    ReadJob* first = window->lastJob();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(WaitFor([&] { return window->progressBar()->value() > 0; }, 20000));
    // "Поиск приборов..." stays enabled while a job runs; it must not start a second one.
    window->NSearchClick();
    EXPECT_EQ(window->lastJob(), first);
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_TRUE(desktop.messages[0].text.startsWith("Идет опрос прибора."));
    window->ToolButtonStopClick();
    ASSERT_TRUE(WaitFor([&] { return JobOver(*window); }, 20000));
}

TEST_F(JobsTest, OneDayAndOneMonthReadTheirCounts) {
    SimulatedMeter meter(Brena(40), 1);
    home.WriteSettings(meter.Settings(1));
    auto window = StartMainWindow();

    window->TBOneDayClick();
    const ReadSelection day = window->lastJob()->request().selection;
    EXPECT_TRUE(day.ReadLast && day.ReadHours && !day.ReadDays && !day.ReadMonths);
    EXPECT_FALSE(day.ReadAll || day.ReadRange);
    EXPECT_EQ(day.HourCount, 25);
    EXPECT_EQ(day.DayCount, 0);
    ASSERT_TRUE(WaitFor([&] { return JobOver(*window); }, 30000));
    ASSERT_EQ(StatWindows(*window).size(), 1);

    Action(*window, "TBOneMonth")->trigger();
    const ReadSelection month = window->lastJob()->request().selection;
    EXPECT_TRUE(month.ReadLast && !month.ReadHours && month.ReadDays && !month.ReadMonths);
    EXPECT_EQ(month.HourCount, 0);
    EXPECT_EQ(month.DayCount, 31);
    ASSERT_TRUE(WaitFor([&] { return JobOver(*window); }, 30000));
    ASSERT_EQ(StatWindows(*window).size(), 2);
    EXPECT_EQ(StatWindows(*window)[1]->findChild<QListWidget*>("StatListBox")->count(), 31);
}

TEST_F(JobsTest, CurrentReadingsOpenTheirWindow) {
    SimulatedMeter meter(Brena(2), 9);
    home.WriteSettings(meter.Settings(9));
    auto window = StartMainWindow();
    Action(*window, "N16")->trigger();
    ASSERT_TRUE(WaitFor([&] { return !window->findChildren<TTekForm*>().isEmpty(); }, 20000))
        << window->logForm()->Lines().join('\n').toStdString();
    TTekForm* readings = window->findChildren<TTekForm*>()[0];
    EXPECT_EQ(readings->windowTitle(), "Текущие показания - Vesko-Brena № 4711");
    EXPECT_EQ(readings->networkAddress(), 9);
    EXPECT_EQ(readings->Cell(2, 1), "17.03.08");
    EXPECT_TRUE(WaitFor([&] { return JobOver(*window); }));
    EXPECT_FALSE(LogHas(*window, "прервана"));
}

TEST_F(JobsTest, SearchFindsTheMeterAndIsRefusedOnAModem) {
    SimulatedMeter meter(Brena(1), 2);
    home.WriteSettings(meter.Settings(0));
    auto window = StartMainWindow();
    Action(*window, "NSearch")->trigger();
    ASSERT_TRUE(WaitFor(
        [&] { return LogHas(*window, "Найден Vesko-Brena № 00004711, сетевой адрес 2"); }, 20000))
        << window->logForm()->Lines().join('\n').toStdString();
    window->ToolButtonStopClick();
    ASSERT_TRUE(WaitFor([&] { return JobOver(*window); }, 20000));

    home.WriteSettings("[Settings]\nConnectMode=1\n");
    auto modem = StartMainWindow();
    modem->NSearchClick();
    EXPECT_EQ(modem->lastJob(), nullptr);
    ASSERT_FALSE(desktop.messages.empty());
    EXPECT_EQ(desktop.messages.back().text,
              "Ошибка: Для модемных соединений данная функция не поддерживается");
}

TEST_F(JobsTest, ALinkThatDoesNotOpenShowsTheErrorBox) {
    // Nothing listens on the port: the connection is refused.
    home.WriteSettings("[Settings]\nConnectMode=2\nIPAddress=127.0.0.1\nIPPort=1\n");
    auto window = StartMainWindow();
    window->ToolButtonReadTekClick();
    ASSERT_TRUE(WaitFor([&] { return JobOver(*window); }, 20000));
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(desktop.messages[0].text.startsWith(
        "Ошибка WINSOCK соединения.\nДополнительная информация: "))
        << desktop.messages[0].text.toStdString();
    EXPECT_TRUE(LogHas(*window, "Ошибка WINSOCK соединения."));
    EXPECT_TRUE(Action(*window, "N16")->isEnabled());
}

TEST_F(JobsTest, ClosingDuringAJobStopsItFirstAndLogsIt) {
    SimulatedMeter meter(Brena(30), 1, 20);
    home.WriteSettings(meter.Settings(1));
    auto window = StartMainWindow();
    window->TBOneMonthClick();
    // Into the reading of the records, past the identification.
    ASSERT_TRUE(WaitFor([&] { return window->progressBar()->value() > 0; }, 20000));
    window->close();
    EXPECT_EQ(window->lastJob(), nullptr);
    EXPECT_TRUE(StatWindows(*window).isEmpty());
    const QString text = AutoSavedLog(home);
    EXPECT_TRUE(text.contains("Текущая операция прервана по желанию пользователя"))
        << text.toStdString();
    EXPECT_TRUE(text.trimmed().endsWith("Завершение работы программы"));
}

TEST_F(JobsTest, ClosingRightAfterTheStartStillStopsTheJob) {
    SimulatedMeter meter(Brena(30), 1, 20);
    home.WriteSettings(meter.Settings(1));
    auto window = StartMainWindow();
    // The stop reaches the job even when it comes before the job has begun.
    window->TBOneMonthClick();
    window->close();
    EXPECT_EQ(window->lastJob(), nullptr);
    EXPECT_TRUE(QDir(home.File("Data")).entryList({"*.Brena"}, QDir::Files).isEmpty());
    EXPECT_TRUE(StatWindows(*window).isEmpty());
}

// The notifications of a worker run in the window thread while the worker waits.
class ThreadRecorder : public ReadObserver {
public:
    void AddLogLine(const std::string& text) override {
        lines.push_back(text);
        threads.push_back(QThread::currentThread());
    }
    void JobStarted() override {}
    void ShowError(const std::string&) override {}
    void SetStatusText(const std::string&) override {}
    void SetProgressMax(int) override {}
    void SetProgressPosition(int) override {}
    void DeliverStatistics(const std::uint8_t* buffer, Model, const std::string&) override {
        firstByte = buffer[0];
        threads.push_back(QThread::currentThread());
    }
    void DeliverCurrentReadings(const std::uint8_t*, Model) override {}
    void JobEnded(JobOutcome) override {}

    std::vector<std::string> lines;
    std::vector<QThread*> threads;
    int firstByte = -1;
};

TEST(GuiReadObserver, RunsEveryNotificationInTheWindowThread) {
    QObject context;
    ThreadRecorder recorder;
    GuiReadObserver observer(recorder, context);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        std::vector<std::uint8_t> buffer(kTimerSize + kFlashSize, 7);
        observer.AddLogLine("из потока");
        observer.DeliverStatistics(buffer.data(), Model::Brena, "");
        // The buffer is read during the call, so it may go right after it.
        buffer.assign(buffer.size(), 0);
        done = true;
    });
    EXPECT_TRUE(WaitFor([&] { return done.load(); }));
    worker.join();
    ASSERT_EQ(recorder.threads.size(), 2u);
    EXPECT_EQ(recorder.threads[0], QThread::currentThread());
    EXPECT_EQ(recorder.threads[1], QThread::currentThread());
    EXPECT_EQ(recorder.lines, std::vector<std::string>{"из потока"});
    EXPECT_EQ(recorder.firstByte, 7);

    // From the window thread itself the call is direct and does not hang.
    observer.AddLogLine("из окна");
    EXPECT_EQ(recorder.lines.size(), 2u);
}

}  // namespace
}  // namespace quorlex::test
