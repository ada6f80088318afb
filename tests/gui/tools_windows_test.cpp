// The line tools' windows, each driven once from the main window against the simulator on a
// pty: the adapter window, the GSM signal window, the port list and the port test.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include "fake_desktop.h"
#include "gui_support.h"
#include "shell/ui/log_child_form.h"
#include "simulator/simulator.h"
#include "stats/ui/stat_child_frm.h"
#include "tools/ui/karbo_form.h"
#include "tools/ui/port_forms.h"
#include "tools/ui/signal_form.h"

namespace quorlex::test {
namespace {

// A simulator on a pty, mapped to COM5 by the settings.
class PtyRole {
public:
    // Forces the pty on whatever role it is given, so every tool window reaches the simulator
    // through the path the settings map to COM5. A failed start is recorded as a test failure with
    // the simulator's error text, and the object is still built.
    explicit PtyRole(SimConfig config) {
        config.pty = true;
        sim_ = std::make_unique<Simulator>(std::move(config));
        std::string error;
        EXPECT_TRUE(sim_->Start(error)) << error;
    }
    // Stopping here ends the simulator, and its pty with it, when the role leaves the test's
    // scope.
    ~PtyRole() { sim_->Stop(); }
    Simulator& sim() { return *sim_; }
    // COM5 on the pty, COM6 on nothing; the port of the settings is COM5 at 9600.
    std::string Settings() const {
        // COM6 points at a path that cannot exist, so selecting it in a port box gives a port that
        // fails to open, as GsmPortThatDoesNotOpen does.
        return "[Settings]\nComPort=5\nBaudRate=1\n[Ports]\nCOM5=" + sim_->PtyPath() +
               "\nCOM6=/nonexistent/ttyQ6\n";
    }
    // Opens the pty itself and treats a successful open as proof that no tool window still holds
    // the line. The tests call it after a window closes.
    bool PortFree() const {
        LinkConfig line;
        line.device = sim_->PtyPath();
        return OpenLink(line).link != nullptr;
    }

private:
    std::unique_ptr<Simulator> sim_;
};

// Only the adapter role gets the adapter's file contents, built from the default files. The other
// roles keep the config's defaults.
SimConfig Role(LineRole role) {
    SimConfig config;
    config.role = role;
    if (role == LineRole::Adapter) config.adapter = BuildAdapter(DefaultAdapterFiles());
    return config;
}

// A substring match against each log line in turn; it stops at the first hit and gives false on an
// empty log.
bool LogHas(const TMainFrm& window, const QString& text) {
    for (const QString& line : window.logForm()->Lines())
        if (line.contains(text)) return true;
    return false;
}

// Looks a child up by object name, at any depth. It returns nullptr when no child of that type has
// the name, which the port list relies on to show there is no Label17.
template <class Widget>
Widget* Child(const QWidget& parent, const char* name) {
    return parent.findChild<Widget*>(QString::fromLatin1(name));
}

// The port list marks each port by this palette role: green for a port that opened, red for one
// that did not.
QColor TextColour(const QWidget* widget) { return widget->palette().color(QPalette::WindowText); }

// Each test gets its own program home and desktop; the tests read desktop.messages for the kind
// and text of every message recorded.
class ToolWindowsTest : public ::testing::Test {
protected:
    ProgramHome home;
    FakeDesktop desktop;
};

// The answer is registered before the command that opens the dialog. The answered flag proves the
// lambda actually ran.
TEST_F(ToolWindowsTest, AdapterFilesBecomeStatisticsWindowsAndFiles) {
    PtyRole adapter(Role(LineRole::Adapter));
    home.WriteSettings(adapter.Settings());
    auto window = StartMainWindow();
    bool answered = false;
    AnswerModal<TFormKarbo01>([&](TFormKarbo01& form) {
        auto* list = Child<QListWidget>(form, "ListBoxFiles");
        EXPECT_EQ(form.windowTitle(), "Чтение данных из Karbo");
        EXPECT_EQ(list->count(), 0);
        // With the box listing COM1 first, index 4 is COM5, the port the simulator is on.
        Child<QComboBox>(form, "CBCOM")->setCurrentIndex(4);
        // Reading before the list is read reads the list, and no file.
        Child<QPushButton>(form, "BRead")->click();
        ASSERT_TRUE(WaitFor([&] { return list->count() == 4 && !form.Transferring(); }))
            << desktop.messages.size();
        // Rows map to the adapter's file numbers, so row 3 is file 12.
        EXPECT_EQ(form.listMap(), (std::vector<int>{1, 7, 9, 12}));
        EXPECT_TRUE(StatWindows(*window).isEmpty());

        // The details follow the first selected line from the top.
        list->item(1)->setSelected(true);
        EXPECT_EQ(Child<QLineEdit>(form, "EditDev")->text(), "Vesko-Brena №1234567");
        EXPECT_EQ(Child<QLineEdit>(form, "EditDate")->text(), "25.12.08 14:30");
        list->item(0)->setSelected(true);
        list->item(3)->setSelected(true);
        EXPECT_EQ(Child<QLineEdit>(form, "EditDev")->text(), "Vesko-Orla №765432");
        EXPECT_EQ(Child<QLineEdit>(form, "EditDate")->text(), "26.12.08 09:15");

        // Rows 0, 1 and 3 are now selected, so files 1, 7 and 12 are read. File 12 is refused,
        // which leaves the two statistics windows checked below.
        Child<QPushButton>(form, "BRead")->click();
        // Refresh is disabled for as long as a transfer runs.
        EXPECT_FALSE(Child<QPushButton>(form, "BRefresh")->isEnabled());
        ASSERT_TRUE(WaitFor([&] { return !form.Transferring(); }));
        EXPECT_TRUE(Child<QPushButton>(form, "BRefresh")->isEnabled());
        EXPECT_FALSE(Child<QProgressBar>(form, "Progress")->isVisible());
        EXPECT_EQ(Child<QLabel>(form, "LabelProgress")->text(), "");
        answered = true;
        form.reject();
    });
    Action(*window, "N011")->trigger();
    ASSERT_TRUE(answered);

    const QList<TStatChildFrm*> stats = StatWindows(*window);
    // The windows come in file order: file 1, the Orla, then file 7, the Brena.
    ASSERT_EQ(stats.size(), 2);
    EXPECT_EQ(Caption(stats[0]), "[001] Vesko-Orla №765432");
    EXPECT_EQ(stats[0]->model().model(), Model::Orla);
    EXPECT_EQ(Caption(stats[1]), "[007] Vesko-Brena №1234567");
    EXPECT_TRUE(stats[1]->hasData());
    EXPECT_EQ(QDir(home.File("Data")).entryList(QDir::Files),
              QStringList({"1234567_25_12_08@14_30_00.Brena", "765432_26_12_08@09_15_30.Orla"}));
    // The file whose entry has no length is refused in the log, and nothing else went wrong.
    EXPECT_TRUE(LogHas(*window, "Файл #12 адаптера Karbo отклонен: длина в каталоге 0"));
    EXPECT_TRUE(desktop.messages.empty());
    // The dialog has given the port back by the time it closes.
    EXPECT_TRUE(adapter.PortFree());

    // The next showing starts with an empty list.
    AnswerModal<TFormKarbo01>([&](TFormKarbo01& form) {
        EXPECT_EQ(Child<QListWidget>(form, "ListBoxFiles")->count(), 0);
        form.reject();
    });
    // The tool button opens the same dialog as the menu command, so the same answer pattern
    // applies.
    window->ToolButtonKarboClick();
}

TEST_F(ToolWindowsTest, AdapterTransferStopsFromTheWindow) {
    SimConfig config = Role(LineRole::Adapter);
    config.line.baud = 115200;  // the list takes seconds at the adapter's pace
    PtyRole adapter(std::move(config));
    home.WriteSettings(adapter.Settings());
    auto window = StartMainWindow();
    // Shown without a modal loop, and its slots called directly, so the test keeps control while
    // the list transfer runs.
    TFormKarbo01& form = *window->karboForm();
    form.Reset();
    form.show();
    Child<QComboBox>(form, "CBCOM")->setCurrentIndex(4);
    form.BRefreshClick();
    auto* progress = Child<QProgressBar>(form, "Progress");
    // A maximum of 256 shows the list read is under way before the stop is pressed.
    ASSERT_TRUE(WaitFor([&] { return progress->isVisible() && progress->maximum() == 256; }));
    EXPECT_TRUE(Child<QPushButton>(form, "BStop")->isEnabled());
    EXPECT_EQ(Child<QLabel>(form, "LabelProgress")->text(), "Чтение списка файлов...");
    Child<QPushButton>(form, "BStop")->click();
    ASSERT_TRUE(WaitFor([&] { return !form.Transferring(); }, 3000));
    EXPECT_EQ(Child<QListWidget>(form, "ListBoxFiles")->count(), 0);
    EXPECT_TRUE(Child<QPushButton>(form, "BRefresh")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(form, "BStop")->isEnabled());
    EXPECT_TRUE(desktop.messages.empty());
    // The stop cut the list short: the simulator saw fewer than 264 adapter requests.
    EXPECT_LT(adapter.sim().AdapterRequests().size(), 264u);
    form.reject();
}

TEST_F(ToolWindowsTest, GsmSignalShownUntilTheWindowCloses) {
    SimConfig config = Role(LineRole::Gsm);
    // Two level answers are given; the test waits for the second one's 25 to appear.
    config.gsmAnswers = {GsmAnswer::Level(5), GsmAnswer::Level(25)};
    PtyRole modem(std::move(config));
    home.WriteSettings(modem.Settings());
    auto window = StartMainWindow();
    Action(*window, "NGSM")->trigger();
    TFormSignal& form = *window->signalForm();
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "Уровень сигнала");
    EXPECT_EQ(Child<QComboBox>(form, "CBPort")->currentText(), "COM5");
    // The port box offers 255 ports, and COM5 comes from the settings.
    EXPECT_EQ(Child<QComboBox>(form, "CBPort")->count(), 255);
    EXPECT_EQ(Child<QComboBox>(form, "CBBaud")->currentText(), "9600");
    QLabel* level = form.levelLabel();
    EXPECT_EQ(level->text(), "WAIT");

    form.BConnectClick();
    ASSERT_TRUE(WaitFor([&] { return level->text() == "25"; })) << level->text().toStdString();
    EXPECT_EQ(level->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_FALSE(Child<QToolButton>(form, "BConnect")->isEnabled());
    EXPECT_TRUE(Child<QToolButton>(form, "BDisconnect")->isEnabled());
    // While connected, the buttons and the port box are locked against a second connect.
    EXPECT_FALSE(Child<QComboBox>(form, "CBPort")->isEnabled());

    // With the modem silent, the next poll shows ERR instead of a level.
    modem.sim().SetGsmAnswers({GsmAnswer::Silent()});
    ASSERT_TRUE(WaitFor([&] { return level->text() == "ERR"; }));
    EXPECT_EQ(level->palette().color(QPalette::Window), QColor(160, 160, 164));

    form.close();  // as Escape does
    // Closing the window also disconnects it, which frees the port for PortFree.
    EXPECT_TRUE(Child<QToolButton>(form, "BConnect")->isEnabled());
    EXPECT_FALSE(Child<QToolButton>(form, "BDisconnect")->isEnabled());
    EXPECT_TRUE(modem.PortFree());
    EXPECT_TRUE(desktop.messages.empty());

    // Shown again, it connects again.
    modem.sim().SetGsmAnswers({GsmAnswer::Level(99)});
    // The main window keeps the same form, so the label pointer taken earlier is still valid.
    window->NGSMClick();
    form.BConnectClick();
    ASSERT_TRUE(WaitFor([&] { return level->text() == "??"; }));
    EXPECT_EQ(level->palette().color(QPalette::Window), QColor(255, 0, 0));
    form.BDisconnectClick();
    EXPECT_TRUE(Child<QToolButton>(form, "BConnect")->isEnabled());
}

TEST_F(ToolWindowsTest, GsmPortThatDoesNotOpen) {
    PtyRole modem(Role(LineRole::Gsm));
    home.WriteSettings(modem.Settings());
    auto window = StartMainWindow();
    window->NGSMClick();
    TFormSignal& form = *window->signalForm();
    // Index 5 is COM6, the path that cannot open.
    Child<QComboBox>(form, "CBPort")->setCurrentIndex(5);
    form.BConnectClick();
    ASSERT_TRUE(WaitFor([&] { return !desktop.messages.empty(); }));
    EXPECT_EQ(desktop.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(desktop.messages[0].text.startsWith("Невозможно открыть COM-порт"));
    // After the error, Connect comes back so the user can try another port.
    ASSERT_TRUE(WaitFor([&] { return Child<QToolButton>(form, "BConnect")->isEnabled(); }));
    form.close();
}

TEST_F(ToolWindowsTest, PortListShowsWhichPortsOpen) {
    PtyRole line(Role(LineRole::Loopback));
    std::string settings = line.Settings();
    // Every other port from COM1 to COM16 maps to a path that cannot exist, so COM5 alone opens.
    for (int port = 1; port <= 16; ++port)
        if (port != 5 && port != 6)
            settings +=
                "COM" + std::to_string(port) + "=/nonexistent/ttyQ" + std::to_string(port) + "\n";
    home.WriteSettings(settings);
    auto window = StartMainWindow();
    bool answered = false;
    AnswerModal<TComTestForm>([&](TComTestForm& form) {
        EXPECT_EQ(form.windowTitle(), "Порты");
        const QLabel* com5 = Child<QLabel>(form, "Label5");
        EXPECT_EQ(com5->text(), "COM5");
        EXPECT_EQ(com5->toolTip(), "COM5: доступен");
        EXPECT_EQ(TextColour(com5), QColor(0, 255, 0));
        const QLabel* com1 = Child<QLabel>(form, "Label1");
        EXPECT_EQ(com1->toolTip(), "COM1: занят или отсутствует");
        EXPECT_EQ(TextColour(com1), QColor(255, 0, 0));
        // The list stops at COM16.
        EXPECT_EQ(Child<QLabel>(form, "Label17"), nullptr);
        answered = true;
        form.reject();
    });
    Action(*window, "NViewCom")->trigger();
    EXPECT_TRUE(answered);
}

TEST_F(ToolWindowsTest, PortTestWithAndWithoutPlug) {
    PtyRole line(Role(LineRole::Loopback));
    home.WriteSettings(line.Settings());
    auto window = StartMainWindow();
    for (int showing = 0; showing < 2; ++showing) {
        // Each showing starts with the loopback answering, because the previous one leaves it
        // swallowing.
        line.sim().SetSwallow(false);
        bool answered = false;
        AnswerModal<TTestFrm>([&](TTestFrm& form) {
            auto* send = Child<QLineEdit>(form, "Edit1");
            auto* receive = Child<QLineEdit>(form, "Edit2");
            EXPECT_EQ(form.windowTitle(), "Тест: COM5, 9600 bps");
            // The test runs without any button press once the dialog shows.
            ASSERT_TRUE(WaitFor([&] { return receive->text() == "RECEIVE OK"; }));
            EXPECT_EQ(send->text(), "SEND OK");
            EXPECT_EQ(receive->palette().color(QPalette::Base), QColor(0, 255, 0));
            // The plug pulled: sent, but nothing comes back.
            line.sim().SetSwallow(true);
            ASSERT_TRUE(WaitFor([&] { return receive->text() == "ERROR"; }));
            EXPECT_EQ(send->text(), "SEND OK");
            EXPECT_EQ(receive->palette().color(QPalette::Base), QColor(255, 0, 0));
            answered = true;
            form.reject();
        });
        Action(*window, "NTestCom")->trigger();
        EXPECT_TRUE(answered) << showing;
        // Closing let the port go, so that the next showing opens it again.
        EXPECT_FALSE(window->testFrm()->Testing());
        EXPECT_TRUE(line.PortFree());
    }
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(ToolWindowsTest, PortTestOnAPortThatDoesNotOpen) {
    // No simulator here: COM6 is the selected port and cannot open.
    home.WriteSettings("[Settings]\nComPort=6\n[Ports]\nCOM6=/nonexistent/ttyQ6\n");
    auto window = StartMainWindow();
    AnswerModal<TTestFrm>([&](TTestFrm& form) {
        // Since the port never opened, the title keeps its generic text without a port and speed.
        EXPECT_EQ(form.windowTitle(), "Тест порта");
        EXPECT_FALSE(form.Testing());
        form.reject();
    });
    window->NTestComClick();
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].kind, MessageKind::Error);
    // The text is compared exactly, trailing spaces included.
    EXPECT_EQ(desktop.messages[0].text, "Ошибка открытия порта.     ");
}

}  // namespace
}  // namespace quorlex::test
