// The cyclic reading of a current-readings window opened by a read of the meter, against the
// meter simulator: what a turn reads and shows, and how every way a read can end leaves the
// window, its cycle and the main window's own job.
#include <QAction>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <chrono>

#include "fake_desktop.h"
#include "gui_support.h"
#include "shell/ui/log_child_form.h"
#include "simulated_meter.h"
#include "stats/current_readings.h"
#include "stats/ui/tek_form.h"

namespace quorlex::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kShortPeriod = 20ms;
// Long enough that no turn comes while the test looks.
constexpr auto kLongPeriod = 10min;

const QString kBrenaCaption = "Текущие показания - Vesko-Brena № 4711";
const QString kStopLine = "Текущая операция прервана по желанию пользователя";

int LogCount(const TMainFrm& window, const QString& text) {
    int count = 0;
    for (const QString& line : window.logForm()->Lines()) count += line.contains(text);
    return count;
}

QAction* Button(const TTekForm& readings, const char* name) {
    return readings.findChild<QAction*>(name);
}

QProgressBar* Progress(const TTekForm& readings) {
    return readings.findChild<QProgressBar*>("ProgressBar");
}

class TekCycleTest : public ::testing::Test {
protected:
    // Starts the program on the meter's line and reads the current values as the user does
    // (F6); returns the window that read opens, its cycle period set.
    TTekForm* OpenReadings(SimulatedMeter& meter, int address,
                           std::chrono::milliseconds period = kShortPeriod) {
        home.WriteSettings(meter.Settings(address));
        window = StartMainWindow();
        Action(*window, "N16")->trigger();
        if (!WaitFor([&] { return JobOver(*window); }, 20000) ||
            window->findChildren<TTekForm*>().size() != 1) {
            ADD_FAILURE() << window->logForm()->Lines().join('\n').toStdString();
            return nullptr;
        }
        TTekForm* readings = window->findChildren<TTekForm*>()[0];
        readings->SetCyclePeriod(period);
        return readings;
    }

    // Shows another meter's readings, so that a turn that delivers is seen to.
    void ShowOtherReadings(TTekForm& readings) {
        const StatImage orla = fixtures::DefaultImage(Model::Orla, 1);
        readings.LoadData(orla.timer.data(), Model::Orla,
                          SystemTypeNames(window->settings(), Model::Orla));
        ASSERT_NE(readings.windowTitle(), kBrenaCaption);
    }

    // Presses the cycle button and waits until a turn's read is under way on the line.
    bool StartTurn(TTekForm& readings) {
        if (!Button(readings, "ToolButtonCycle")->isChecked())
            Button(readings, "ToolButtonCycle")->trigger();
        return WaitFor([&] { return Progress(readings)->value() > 1; }, 20000);
    }

    // Releases the cycle, lets a read under way end and closes the window's frame.
    void CloseAfterTheCycle(TTekForm* readings) {
        QPointer<TTekForm> alive(readings);
        Button(*readings, "ToolButtonCycle")->setChecked(false);
        ASSERT_TRUE(WaitFor([&] { return !readings->Reading(); }, 20000));
        EXPECT_TRUE(readings->parentWidget()->close());
        EXPECT_TRUE(WaitFor([&] { return alive.isNull(); }));
    }

    ProgramHome home;
    FakeDesktop desktop;
    std::unique_ptr<TMainFrm> window;
};

TEST_F(TekCycleTest, ATurnReadsTheWindowsMeterAndShowsWhatItRead) {
    SimulatedMeter meter(Brena(2), 9, 10);
    TTekForm* readings = OpenReadings(meter, 9);
    ASSERT_TRUE(readings);
    EXPECT_TRUE(readings->findChild<QToolBar*>("ToolBar1")->isVisible());
    EXPECT_EQ(Button(*readings, "ToolButtonCycle")->toolTip(),
              "Запуск/останов циклического чтения текущих");
    EXPECT_EQ(Button(*readings, "ToolButtonAbort")->toolTip(), "Остановить чтение");
    EXPECT_FALSE(Progress(*readings)->isVisible());
    ShowOtherReadings(*readings);
    // The window keeps the address of its meter; the main window's box may move on.
    window->netAddrSpin()->setValue(3);
    const int reads = LogCount(*window, "Чтение данных (Vesko-Brena)");

    ASSERT_TRUE(StartTurn(*readings));
    EXPECT_TRUE(readings->Reading());
    EXPECT_TRUE(Progress(*readings)->isVisible());
    EXPECT_FALSE(Button(*readings, "ToolButtonCycle")->isEnabled());
    // The cycle is the window's own: the main window stays idle and says nothing.
    EXPECT_TRUE(Action(*window, "N16")->isEnabled());
    EXPECT_FALSE(Action(*window, "ToolButtonStop")->isEnabled());
    EXPECT_FALSE(window->progressBar()->isVisible());

    ASSERT_TRUE(WaitFor([&] { return readings->windowTitle() == kBrenaCaption; }, 20000))
        << window->logForm()->Lines().join('\n').toStdString();
    const TextGrid expected = DecodeCurrentReadings(
        meter.timer().data(), Model::Brena, SystemTypeNames(window->settings(), Model::Brena));
    for (std::size_t row = 0; row < expected.cells.size(); ++row)
        for (std::size_t column = 0; column < expected.cells[row].size(); ++column)
            ASSERT_EQ(readings->Cell(int(row), int(column)).toStdString(),
                      expected.cells[row][column])
                << row << ", " << column;
    ASSERT_TRUE(WaitFor([&] { return !Progress(*readings)->isVisible(); }));
    EXPECT_TRUE(Button(*readings, "ToolButtonCycle")->isEnabled());
    EXPECT_TRUE(Button(*readings, "ToolButtonCycle")->isChecked());

    // And again at the next turn, until the cycle is released.
    EXPECT_TRUE(WaitFor(
        [&] { return LogCount(*window, "Чтение данных (Vesko-Brena)") >= reads + 2; }, 20000));
    EXPECT_EQ(window->statusPanelText(0), "");
    EXPECT_TRUE(desktop.messages.empty());
    CloseAfterTheCycle(readings);
}

TEST_F(TekCycleTest, TheWindowRefusesToCloseWhileItReadsAndClosesAfterwards) {
    SimulatedMeter meter(Brena(2), 1, 20);
    TTekForm* readings = OpenReadings(meter, 1);
    ASSERT_TRUE(readings);
    ASSERT_TRUE(StartTurn(*readings));
    QPointer<TTekForm> alive(readings);

    EXPECT_FALSE(readings->parentWidget()->close());
    QTest::keyClick(readings, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(readings->isVisible());

    CloseAfterTheCycle(readings);
}

TEST_F(TekCycleTest, AbortStopsTheReadAndTheCycleVisibly) {
    SimulatedMeter meter(Brena(2), 1, 20);
    TTekForm* readings = OpenReadings(meter, 1);
    ASSERT_TRUE(readings);
    ShowOtherReadings(*readings);
    ASSERT_TRUE(StartTurn(*readings));

    Button(*readings, "ToolButtonAbort")->trigger();
    ASSERT_TRUE(WaitFor([&] { return !readings->Reading(); }, 20000));
    EXPECT_EQ(LogCount(*window, kStopLine), 1);
    EXPECT_NE(readings->windowTitle(), kBrenaCaption);
    EXPECT_FALSE(Button(*readings, "ToolButtonCycle")->isChecked());
    EXPECT_TRUE(Button(*readings, "ToolButtonCycle")->isEnabled());
    EXPECT_FALSE(Progress(*readings)->isVisible());
    // No turn follows.
    EXPECT_FALSE(WaitFor([&] { return readings->Reading(); }, 300));
    EXPECT_TRUE(desktop.messages.empty());
    QPointer<TTekForm> alive(readings);
    EXPECT_TRUE(readings->parentWidget()->close());
    EXPECT_TRUE(WaitFor([&] { return alive.isNull(); }));
}

TEST_F(TekCycleTest, AMeterThatFallsSilentMidReadLeavesTheWindowClosableAndTheCycleOn) {
    SimulatedMeter meter(Brena(2), 1, 10);
    TTekForm* readings = OpenReadings(meter, 1);
    ASSERT_TRUE(readings);
    ShowOtherReadings(*readings);
    ASSERT_TRUE(StartTurn(*readings));
    readings->SetCyclePeriod(kLongPeriod);
    FaultPlan silent;
    silent[Fault::Silence].rate = 1.0;
    meter.sim().SetFaults(silent);

    ASSERT_TRUE(WaitFor([&] { return !readings->Reading(); }, 20000));
    EXPECT_TRUE(LogHas(*window, "Ошибка чтения из прибора."))
        << window->logForm()->Lines().join('\n').toStdString();
    // A cycle read is not mended: the next turn comes soon enough.
    EXPECT_FALSE(LogHas(*window, "Восстановление связи"));
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_NE(readings->windowTitle(), kBrenaCaption);
    EXPECT_TRUE(Button(*readings, "ToolButtonCycle")->isChecked());
    EXPECT_TRUE(Button(*readings, "ToolButtonCycle")->isEnabled());
    EXPECT_FALSE(Progress(*readings)->isVisible());

    // The cycle goes on: the turn after the meter answers again reads it.
    meter.sim().SetFaults({});
    readings->SetCyclePeriod(kShortPeriod);
    EXPECT_TRUE(WaitFor([&] { return readings->windowTitle() == kBrenaCaption; }, 20000))
        << window->logForm()->Lines().join('\n').toStdString();
    CloseAfterTheCycle(readings);
}

TEST_F(TekCycleTest, ATurnThatFindsThePortTakenLogsTheOpenErrorAndGoesOn) {
    SimulatedMeter meter(Brena(30), 1, 10, SimulatedMeter::Wire::Pty);
    TTekForm* readings = OpenReadings(meter, 1);
    ASSERT_TRUE(readings);
    ShowOtherReadings(*readings);
    // The main window's read of a month holds COM1.
    window->TBOneMonthClick();
    ASSERT_TRUE(WaitFor([&] { return window->progressBar()->value() > 0; }, 20000));

    Button(*readings, "ToolButtonCycle")->trigger();
    ASSERT_TRUE(WaitFor([&] { return LogHas(*window, "Ошибка открытия порта COM1."); }, 20000));
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_TRUE(Button(*readings, "ToolButtonCycle")->isChecked());
    // The main window's read and its busy state are its own.
    EXPECT_TRUE(Action(*window, "ToolButtonStop")->isEnabled());
    EXPECT_FALSE(Action(*window, "N16")->isEnabled());

    ASSERT_TRUE(WaitFor([&] { return JobOver(*window); }, 30000));
    EXPECT_TRUE(LogHas(*window, "Чтение статистики успешно завершено"));
    EXPECT_EQ(StatWindows(*window).size(), 1);
    // Once the port is free, a turn reads the meter.
    EXPECT_TRUE(WaitFor([&] { return readings->windowTitle() == kBrenaCaption; }, 20000))
        << window->logForm()->Lines().join('\n').toStdString();
    EXPECT_TRUE(desktop.messages.empty());
    CloseAfterTheCycle(readings);
}

TEST_F(TekCycleTest, TheWindowsStopAndTheMainWindowsStopReachOnlyTheirOwnReads) {
    SimulatedMeter meter(Brena(30), 1, 10);
    TTekForm* readings = OpenReadings(meter, 1);
    ASSERT_TRUE(readings);

    // The window's abort leaves the main window's read running to its end.
    window->TBOneMonthClick();
    ASSERT_TRUE(WaitFor([&] { return window->progressBar()->value() > 0; }, 20000));
    ASSERT_TRUE(StartTurn(*readings));
    Button(*readings, "ToolButtonAbort")->trigger();
    ASSERT_TRUE(WaitFor([&] { return !readings->Reading(); }, 20000));
    EXPECT_FALSE(JobOver(*window));
    ASSERT_TRUE(WaitFor([&] { return JobOver(*window); }, 30000));
    EXPECT_TRUE(LogHas(*window, "Чтение статистики успешно завершено"));
    EXPECT_EQ(LogCount(*window, kStopLine), 1);

    // The main window's stop leaves the window's read running to its end.
    ShowOtherReadings(*readings);
    ASSERT_TRUE(StartTurn(*readings));
    window->TBOneMonthClick();
    ASSERT_TRUE(WaitFor([&] { return window->progressBar()->isVisible(); }, 20000));
    Action(*window, "ToolButtonStop")->trigger();
    ASSERT_TRUE(WaitFor([&] { return JobOver(*window); }, 20000));
    EXPECT_EQ(LogCount(*window, kStopLine), 2);
    EXPECT_TRUE(WaitFor([&] { return readings->windowTitle() == kBrenaCaption; }, 20000))
        << window->logForm()->Lines().join('\n').toStdString();
    EXPECT_TRUE(Button(*readings, "ToolButtonCycle")->isChecked());
    EXPECT_EQ(LogCount(*window, kStopLine), 2);
    CloseAfterTheCycle(readings);
}

TEST_F(TekCycleTest, ClosingTheProgramStopsACycleReadFirstAndLogsIt) {
    SimulatedMeter meter(Brena(2), 1, 20);
    TTekForm* readings = OpenReadings(meter, 1);
    ASSERT_TRUE(readings);
    ASSERT_TRUE(StartTurn(*readings));

    window->close();
    const QString text = AutoSavedLog(home);
    EXPECT_TRUE(text.contains(kStopLine)) << text.toStdString();
    EXPECT_TRUE(text.trimmed().endsWith("Завершение работы программы"));
    EXPECT_FALSE(readings->Reading());
    EXPECT_FALSE(Button(*readings, "ToolButtonCycle")->isChecked());
}

}  // namespace
}  // namespace quorlex::test
