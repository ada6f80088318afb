// The main window: start-up, its command states, the address box, top-most mode, the plain
// commands and the shut-down.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <fstream>
#include <functional>
#include <map>

#include "fake_desktop.h"
#include "gui_support.h"
#include "shell/ini_file.h"
#include "shell/ui/help_form.h"
#include "shell/ui/log_child_form.h"
#include "shell/ui/result_form.h"
#include "stats/ui/stat_child_frm.h"
#include "stats/ui/stat_view_form.h"
#include "stats/ui/tek_form.h"
#include "stats/ui/ti_form.h"

namespace quorlex::test {
namespace {

// Each test runs in its own program home with a fake desktop that records boxes, dialog presets
// and opened links.
class MainWindowTest : public ::testing::Test {
protected:
    ProgramHome home;
    FakeDesktop desktop;
};

// Every command of the window and whether it is enabled.
std::map<QString, bool> CommandStates(const TMainFrm& window) {
    // Keyed by object name. Unnamed actions are skipped, and if two actions shared a name, the one
    // found later would overwrite the earlier.
    std::map<QString, bool> states;
    for (const QAction* action : window.findChildren<QAction*>())
        if (!action->objectName().isEmpty()) states[action->objectName()] = action->isEnabled();
    return states;
}

// Commands that a running job must disable; apart from the stop commands, every other command
// keeps its idle state.
const QStringList kBusyDisabled = {
    "TBRead",      "ToolButtonKarbo", "ToolButtonReadTek", "TBOneDay", "TBOneMonth",
    "NetAddrSpin", "NConnection",     "TBConnection",      "NOpen",    "NSave",
    "NRead",       "NTestCom",        "NViewCom",          "N16"};
// Disabled while idle and enabled only while a job runs.
const QStringList kStop = {"ToolButtonStop", "N9"};
// Commands that act on the active statistics window's data; they are disabled at start, when no
// such window is active.
const QStringList kViews = {"ToolButtonTek", "ToolButtonTI", "ToolButtonExcel",
                            "NTek",          "NInfo",        "NExport"};

TEST_F(MainWindowTest, StartUpMakesTheWindowsInOrderAndLogsTheVersionFirst) {
    auto window = StartMainWindow();
    EXPECT_EQ(window->startupWindows(),
              QStringList({"AboutForm", "FormSysNames", "TestFrm", "FormHiddenOpt", "FormKarbo01",
                           "ComTestForm", "LogChildForm", "ConnParForm", "FormSignal"}));
    EXPECT_EQ(window->windowTitle(), "Quorlex - программа чтения статистики Vesko Orla/Brena");

    // The version text must carry the date the test program's file was last changed, as
    // dd.MM.yyyy.
    const QString built = QFileInfo(QCoreApplication::applicationFilePath())
                              .lastModified()
                              .date()
                              .toString("dd.MM.yyyy");
    EXPECT_EQ(window->versionText(), "Quorlex версия 2.14 от " + built);
    const QStringList& lines = window->logForm()->Lines();
    ASSERT_EQ(lines.size(), 1);
    // The first log line is the version text after a stamp of the form [dd.MM.yyyy hh:mm:ss] and
    // two spaces. The date is escaped because its dots would otherwise match any character.
    EXPECT_TRUE(
        QRegularExpression(R"(^\[\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\]  Quorlex версия 2\.14 от )" +
                           QRegularExpression::escape(built) + "$")
            .match(lines[0])
            .hasMatch())
        << lines[0].toStdString();

    // Start-up creates the Data folder. With no settings written, the link reads as COM1 at 9600
    // bps and the second panel is empty.
    EXPECT_TRUE(std::filesystem::is_directory(home.path() / "Data"));
    EXPECT_EQ(window->statusPanelText(1), "COM1, 9600 bps");
    EXPECT_EQ(window->statusPanelText(2), "");
    EXPECT_FALSE(window->progressBar()->isVisible());
    EXPECT_GE(window->width(), 400);
}

TEST_F(MainWindowTest, IdleAtStartWithStopAndViewsDisabled) {
    auto window = StartMainWindow();
    for (const auto& [name, enabled] : CommandStates(*window)) {
        // A command is expected to be on exactly when it is in neither the stop list nor the view
        // list.
        const bool off = kStop.contains(name) || kViews.contains(name);
        EXPECT_EQ(enabled, !off) << name.toStdString();
    }
}

TEST_F(MainWindowTest, BusyStateDisablesExactlyTheListedCommands) {
    auto window = StartMainWindow();
    const auto idle = CommandStates(*window);
    // Starting a job shows the progress bar at zero and disables the address box.
    window->JobStarted();
    EXPECT_TRUE(window->progressBar()->isVisible());
    EXPECT_EQ(window->progressBar()->value(), 0);
    EXPECT_FALSE(window->netAddrSpin()->isEnabled());
    for (const auto& [name, enabled] : CommandStates(*window)) {
        if (kBusyDisabled.contains(name))
            EXPECT_FALSE(enabled) << name.toStdString();
        else if (kStop.contains(name))
            EXPECT_TRUE(enabled) << name.toStdString();
        else
            EXPECT_EQ(enabled, idle.at(name)) << name.toStdString() << " left as it was";
    }

    // Progress of 40 out of 128 must not outlast the job: the bar hides and returns to zero, and
    // every command is back in its idle state.
    window->SetProgressMax(128);
    window->SetProgressPosition(40);
    window->JobEnded(JobOutcome::Completed);
    EXPECT_FALSE(window->progressBar()->isVisible());
    EXPECT_EQ(window->progressBar()->value(), 0);
    EXPECT_TRUE(window->netAddrSpin()->isEnabled());
    EXPECT_EQ(CommandStates(*window), idle);
}

// One settings text for the INI file and the link description it must produce in the first status
// panel.
struct LinkCase {
    const char* settings;
    const char* description;
};

TEST_F(MainWindowTest, StatusBarDescribesTheLink) {
    // Mode 1 must read as a modem on the port, mode 2 as address and port, and baud index 4 as
    // 38400. The last case holds values out of range and must come out as COM1 at 115200 bps.
    const LinkCase cases[] = {
        {"[Settings]\nComPort=3\nConnectMode=1\n", "Модем, COM3"},
        {"[Settings]\nConnectMode=2\nIPAddress=10.1.2.3\nIPPort=4001\n", "10.1.2.3:4001"},
        {"[Settings]\nComPort=2\nBaudRate=4\n", "COM2, 38400 bps"},
        {"[Settings]\nComPort=257\nBaudRate=6\nConnectMode=7\n", "COM1, 115200 bps"},
    };
    for (const LinkCase& c : cases) {
        // Each case overwrites the settings and starts a new window; the previous window is
        // destroyed at the end of its round.
        home.WriteSettings(c.settings);
        auto window = StartMainWindow();
        EXPECT_EQ(window->statusPanelText(1), QString::fromUtf8(c.description)) << c.settings;
    }
}

TEST_F(MainWindowTest, AddressBoxWritesNetAddressAtOnce) {
    // The value is written in hexadecimal, and 0x10 must be read as 16.
    home.WriteSettings("[Settings]\nNetAddress=0x10\n");
    auto window = StartMainWindow();
    EXPECT_EQ(window->netAddrSpin()->value(), 16);
    EXPECT_EQ(window->netAddrSpin()->maximum(), 127);

    // Changing the box writes the INI file and the window's settings at once, with no save
    // command, and leaves the link description unchanged.
    window->netAddrSpin()->setValue(42);
    EXPECT_EQ(IniFile(home.settingsFile()).ReadInteger("Settings", "NetAddress", -1), 42);
    EXPECT_EQ(window->settings().netAddress, 42);
    EXPECT_EQ(window->statusPanelText(1), "COM1, 9600 bps");
}

TEST_F(MainWindowTest, TopMostModeTogglesAndIsWrittenAtOnce) {
    home.WriteSettings("[Settings]\nTopMost=1\n");
    auto window = StartMainWindow();
    QAction* n18 = Action(*window, "N18");
    EXPECT_TRUE(n18->isChecked());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // Turning the mode off clears the stay-on-top flag. The window must still be shown afterwards,
    // since changing a Qt widget's window flags hides it.
    n18->trigger();
    EXPECT_FALSE(n18->isChecked());
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(IniFile(home.settingsFile()).ReadInteger("Settings", "TopMost", -1), 0);
}

TEST_F(MainWindowTest, TheSubscriberBaseAnswersWithABox) {
    auto window = StartMainWindow();
    // The menu item and the tool button must each give one error box. The list is cleared before
    // each command, so the count is per command.
    for (const char* name : {"N14", "TBBase"}) {
        desktop.messages.clear();
        Action(*window, name)->trigger();
        ASSERT_EQ(desktop.messages.size(), 1u) << name;
        EXPECT_EQ(desktop.messages[0].kind, MessageKind::Error);
        EXPECT_EQ(desktop.messages[0].text, "Отсутствует соединение с базой данных абонентов");
    }
}

TEST_F(MainWindowTest, ViewsOfTheActiveWindowActOnlyOnAWindowWithData) {
    auto window = StartMainWindow();
    // No statistics window, then an empty one: nothing happens.
    for (int round = 0; round < 2; ++round) {
        // The second round runs after NCreateClick, so it checks the same commands on an empty
        // statistics window.
        for (const char* name : {"N4", "N12", "NTek", "NInfo"})
            window->findChild<QAction*>(name)->trigger();
        window->ToolButtonTekClick();
        window->ToolButtonTIClick();
        EXPECT_TRUE(desktop.messages.empty());
        EXPECT_TRUE(window->findChildren<TResultForm*>().isEmpty());
        EXPECT_TRUE(window->findChildren<TTekForm*>().isEmpty());
        EXPECT_TRUE(window->findChildren<TTIForm*>().isEmpty());
        EXPECT_TRUE(window->findChildren<TStatViewForm*>().isEmpty());
        // Makes the empty window for the second round; after that round, one more empty window is
        // made but not used.
        window->NCreateClick();
    }
}

// "Создать" makes an empty statistics window with all its system buttons.
TEST_F(MainWindowTest, CreateMakesAnEmptyWindowWithItsSystemButtons) {
    auto window = StartMainWindow();
    Action(*window, "NCreate")->trigger();
    const QList<TStatChildFrm*> windows = StatWindows(*window);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_FALSE(windows[0]->hasData());
    // The buttons are named ButtonS1 to ButtonS6, and only ButtonS1 starts checked.
    for (int s = 1; s <= 6; ++s) {
        const auto* button = windows[0]->findChild<QToolButton*>(QString("ButtonS%1").arg(s));
        ASSERT_NE(button, nullptr) << s;
        EXPECT_TRUE(button->isVisible()) << s;
        EXPECT_EQ(button->isChecked(), s == 1) << s;
    }
}

TEST_F(MainWindowTest, ScanOpensAResultsWindowThatEscapeCloses) {
    auto window = StartMainWindow();
    const StatImage image = FixtureImage(Model::Brena, 20);
    const std::vector<std::uint8_t> buffer = DeliveryBuffer(image);
    // An empty caption leaves it to the window to name the new statistics window, which becomes
    // the active window that N12 scans.
    window->DeliverStatistics(buffer.data(), Model::Brena, "");

    Action(*window, "N12")->trigger();
    const QList<TResultForm*> results = window->findChildren<TResultForm*>();
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(Caption(results[0]), "Результаты");
    const QStringList lines = results[0]->Text().split('\n');
    EXPECT_EQ(lines.value(0), "--- Часовые записи ---");
    // The text must hold a line with the count of correct records in the fixture image.
    EXPECT_TRUE(lines.contains("Правильных записей (D+ CS+):480"))
        << results[0]->Text().toStdString();
    // Scanning took the active window's image and left the view commands to the results.
    QPointer<TResultForm> result = results[0];
    // Escape is sent straight to the form. Its deletion may come only after events are processed,
    // so the guarded pointer is polled until it is null.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(result, &escape);
    EXPECT_TRUE(WaitFor([&] { return result.isNull(); }));
}

TEST_F(MainWindowTest, DeliveredImagesGetTheirCaptionOrANumberedOne) {
    auto window = StartMainWindow();
    const StatImage image = FixtureImage(Model::Orla, 3);
    const std::vector<std::uint8_t> buffer = DeliveryBuffer(image);

    // The empty window counts as window 1. The third window, delivered with no caption, is
    // expected as Статистика 3.
    window->NCreateClick();  // "Статистика 1"
    window->DeliverStatistics(buffer.data(), Model::Orla, "Vesko-Orla № 12 - чтение");
    window->DeliverStatistics(buffer.data(), Model::Orla, "");
    // A read names the file it saved: the title shows its name, the title's tip its folder.
    const std::string saved = (home.path() / "Data" / "20070915-2026-12-13@03-24.Orla").string();
    // This caption ends in a full path. The title must keep only the file name and put the Data
    // folder in its tip, while a caption without a path leaves the tip empty.
    window->DeliverStatistics(buffer.data(), Model::Orla, "Статистика - " + saved);
    const QList<TStatChildFrm*> windows = StatWindows(*window);
    ASSERT_EQ(windows.size(), 4);
    EXPECT_EQ(Caption(windows[0]), "Статистика 1");
    EXPECT_EQ(Caption(windows[1]), "Vesko-Orla № 12 - чтение");
    EXPECT_EQ(TitleTip(windows[1]), "");
    EXPECT_EQ(Caption(windows[2]), "Статистика 3");
    EXPECT_EQ(Caption(windows[3]), "Статистика - 20070915-2026-12-13@03-24.Orla");
    EXPECT_EQ(TitleTip(windows[3]), home.File("Data"));
    // Each delivered window holds the delivered model, with flash and timer equal to the
    // fixture's.
    for (int w = 1; w < 4; ++w) {
        EXPECT_TRUE(windows[w]->hasData());
        EXPECT_EQ(windows[w]->model().model(), Model::Orla);
        EXPECT_EQ(windows[w]->model().image().flash, image.flash);
        EXPECT_EQ(windows[w]->model().image().timer, image.timer);
    }
    // The last delivered window is active and holds data, so every view command is on.
    for (const QString& name : kViews) EXPECT_TRUE(Action(*window, name.toLatin1())->isEnabled());
}

TEST_F(MainWindowTest, CurrentReadingsWindowsDisableTheViewsAndClosingAStatWindowToo) {
    auto window = StartMainWindow();
    const StatImage image = FixtureImage(Model::Brena, 2);
    const std::vector<std::uint8_t> buffer = DeliveryBuffer(image);
    window->DeliverStatistics(buffer.data(), Model::Brena, "");
    EXPECT_TRUE(Action(*window, "NTek")->isEnabled());

    // Opening the current readings makes that form the active window. It is not a statistics
    // window, so all view commands go off.
    Action(*window, "NTek")->trigger();
    const QList<TTekForm*> readings = window->findChildren<TTekForm*>();
    ASSERT_EQ(readings.size(), 1);
    EXPECT_TRUE(Caption(readings[0]).startsWith("Текущие показания - Vesko-Brena № "));
    EXPECT_EQ(readings[0]->Cell(0, 0), "Система");
    for (const QString& name : kViews) EXPECT_FALSE(Action(*window, name.toLatin1())->isEnabled());

    // Activating the statistics window again turns the views back on, before its frame is closed.
    window->mdiArea()->setActiveSubWindow(
        qobject_cast<QMdiSubWindow*>(StatWindows(*window)[0]->parentWidget()));
    EXPECT_TRUE(Action(*window, "NInfo")->isEnabled());
    StatWindows(*window)[0]->parentWidget()->close();
    // Closing goes through the event loop, so the list is polled. Once no statistics window is
    // left, the views stay off.
    EXPECT_TRUE(WaitFor([&] { return StatWindows(*window).isEmpty(); }));
    for (const QString& name : kViews) EXPECT_FALSE(Action(*window, name.toLatin1())->isEnabled());
}

// Closing the active one of two statistics windows leaves the other one active, and the view
// commands are there for it.
TEST_F(MainWindowTest, ClosingOneOfTwoStatWindowsKeepsTheViewsForTheOther) {
    auto window = StartMainWindow();
    const std::vector<std::uint8_t> buffer = DeliveryBuffer(FixtureImage(Model::Brena, 2));
    window->DeliverStatistics(buffer.data(), Model::Brena, "");
    window->DeliverStatistics(buffer.data(), Model::Brena, "");
    const QList<TStatChildFrm*> windows = StatWindows(*window);
    ASSERT_EQ(windows.size(), 2);
    const auto frame = [](QWidget* child) {
        return qobject_cast<QMdiSubWindow*>(child->parentWidget());
    };
    // The window delivered last is current before the close. After the close, the area must make
    // the first window current and keep the views on.
    ASSERT_EQ(window->mdiArea()->currentSubWindow(), frame(windows[1]));
    frame(windows[1])->close();
    EXPECT_TRUE(WaitFor([&] { return StatWindows(*window).size() == 1; }));
    EXPECT_EQ(window->mdiArea()->currentSubWindow(), frame(windows[0]));
    for (const QString& name : kViews)
        EXPECT_TRUE(Action(*window, name.toLatin1())->isEnabled()) << name.toStdString();
}

TEST_F(MainWindowTest, ShutDownLogsSavesTheLogAndCopiesTheSubscriberFile) {
    // Both the subscriber file and an older copy exist, so the copy made at shut-down must replace
    // the older copy's text.
    std::ofstream(home.path() / "users.mdb") << "subscribers";
    std::ofstream(home.path() / "users.mb0") << "an older copy";
    auto window = StartMainWindow();
    window->AddLogLine("Чтение завершено");
    const QDateTime before = QDateTime::currentDateTime();
    // Closing runs the shut-down: it logs a closing line, saves the log automatically and copies
    // users.mdb to users.mb0.
    window->close();

    const QDir logs(QString::fromStdString((home.path() / "logs").string()));
    const QStringList saved = logs.entryList({"Quorlex-autosave-*.log"}, QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    // Named after the minute of the save (the test may straddle a minute).
    const QString expectedName = QString("Quorlex-autosave-%1.log");
    EXPECT_TRUE(saved[0] == expectedName.arg(before.toString("yyyy-MM-dd@HH-mm")) ||
                saved[0] ==
                    expectedName.arg(QDateTime::currentDateTime().toString("yyyy-MM-dd@HH-mm")))
        << saved[0].toStdString();
    QFile file(logs.filePath(saved[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // Three non-empty lines: the version line, the line added above, and the closing line written
    // by the shut-down itself.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains("Quorlex версия 2.14 от "));
    EXPECT_TRUE(lines[1].endsWith("]  Чтение завершено"));
    EXPECT_TRUE(lines[2].endsWith("]  Завершение работы программы"));

    std::ifstream copy(home.path() / "users.mb0");
    std::string text;
    std::getline(copy, text);
    // Only the first line is read; it must be the subscriber file's text, not the older copy's.
    EXPECT_EQ(text, "subscribers");
}

TEST_F(MainWindowTest, ShutDownWithoutSubscriberFileCopiesNothing) {
    auto window = StartMainWindow();
    window->close();
    // With no users.mdb, nothing is copied and no users.mb0 appears.
    EXPECT_FALSE(std::filesystem::exists(home.path() / "users.mb0"));
}

TEST_F(MainWindowTest, WindowRectangleIsKeptBetweenRuns) {
    // The first window is destroyed at the end of the block, so the rectangle must come back from
    // what its close stored.
    const QRect rectangle(30, 40, 640, 420);
    {
        auto window = StartMainWindow();
        window->setGeometry(rectangle);
        window->close();
    }
    auto window = StartMainWindow();
    EXPECT_EQ(window->geometry(), rectangle);
}

// The help needs no program of the desktop: it opens in a window of the program's own.
TEST_F(MainWindowTest, HelpOpensTheHtmlBesideTheProgramInAWindowOfItsOwn) {
    // The desktop is set to open nothing. Help must still work without it, and the desktop must
    // record no opened link and no box.
    desktop.shellOpens = false;
    auto window = StartMainWindow();
    // F1 is the help shortcut. The page is the HTML file in the program's folder, and its text
    // must contain a known heading.
    EXPECT_EQ(Action(*window, "NHelp")->shortcut(), QKeySequence(Qt::Key_F1));
    Action(*window, "NHelp")->trigger();
    THelpForm* help = window->helpForm();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    EXPECT_EQ(help->browser()->source(),
              QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/Quorlex.html"));
    EXPECT_EQ(help->windowTitle(), "Quorlex — справка");
    EXPECT_TRUE(help->browser()->toPlainText().contains("Подключение к прибору"));
    EXPECT_TRUE(desktop.opened.empty());
    EXPECT_TRUE(desktop.messages.empty());

    // Escape closes it; F1 again shows the same window.
    QTest::keyClick(help, Qt::Key_Escape);
    // Escape hides the help window rather than deleting it, so the next F1 shows the same object
    // again.
    EXPECT_FALSE(help->isVisible());
    Action(*window, "NHelp")->trigger();
    EXPECT_EQ(window->helpForm(), help);
    EXPECT_TRUE(help->isVisible());
}

// A web link of the help goes to the desktop; when nothing can open it, a box says so.
TEST_F(MainWindowTest, AWebLinkOfTheHelpThatCannotBeOpenedIsTold) {
    auto window = StartMainWindow();
    Action(*window, "NHelp")->trigger();
    THelpForm* help = window->helpForm();
    ASSERT_NE(help, nullptr);
    const QUrl site("https://example.org/quorlex");
    // The link click is emitted directly. With the desktop's default setting, the link is handed
    // over once and no box appears.
    emit help->browser()->anchorClicked(site);
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0], site);
    EXPECT_TRUE(desktop.messages.empty());

    // Now the desktop refuses, and the form must show one box naming the link.
    desktop.shellOpens = false;
    emit help->browser()->anchorClicked(site);
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, "Не удалось открыть ссылку https://example.org/quorlex");
}

TEST_F(MainWindowTest, TheWindowsMenuListsTheOpenChildWindows) {
    auto window = StartMainWindow();
    window->NCreateClick();
    window->NCreateClick();
    // The Windows menu is reached through the first object associated with the N8 action, which
    // must be a QMenu.
    QMenu* windows = qobject_cast<QMenu*>(Action(*window, "N8")->associatedObjects().value(0));
    ASSERT_NE(windows, nullptr);
    // The menu is shown twice to check that each showing still lists every window only once.
    for (int showing = 0; showing < 2; ++showing) {
        emit windows->aboutToShow();
        QStringList listed;
        const QList<QAction*> actions = windows->actions();
        // Window entries are read from two places after N8 to the end. An asterisk marks the
        // checked entry, which is the window created last.
        for (qsizetype i = actions.indexOf(Action(*window, "N8")) + 2; i < actions.size(); ++i)
            listed << actions[i]->text() + (actions[i]->isChecked() ? "*" : "");
        EXPECT_EQ(listed, QStringList({"&1 Сообщения", "&2 Статистика 1", "&3 Статистика 2*"}));
    }
    // Choosing an entry activates its window.
    const QList<QAction*> actions = windows->actions();
    // Three places after N8 is the second entry, Статистика 1, and triggering it must make that
    // window active.
    actions[actions.indexOf(Action(*window, "N8")) + 3]->trigger();
    EXPECT_EQ(Caption(window->ActiveStatWindow()), "Статистика 1");
}

TEST_F(MainWindowTest, CommandsCarryTheirShortcuts) {
    auto window = StartMainWindow();
    const std::pair<const char*, const char*> shortcuts[] = {
        {"NCreate", "Ctrl+N"}, {"NOpen", "Ctrl+O"},  {"NSave", "Ctrl+S"}, {"NExit", "Ctrl+X"},
        {"NRead", "F5"},       {"N16", "F6"},        {"N011", "F7"},      {"NTek", "Ctrl+T"},
        {"NInfo", "Ctrl+I"},   {"NExport", "Ctrl+P"}};
    // Each command's shortcut is compared with the key sequence parsed from its text.
    for (const auto& [name, keys] : shortcuts)
        EXPECT_EQ(Action(*window, name)->shortcut(), QKeySequence(QString(keys))) << name;
    EXPECT_EQ(Action(*window, "TBOneDay")->toolTip(), "Прочитать статистику за последних 24 часа");
    EXPECT_EQ(window->netAddrSpin()->toolTip(), "Сетевой адрес");
}

// The captions of the menu bar and of every menu item, each with its letter (after "&"),
// no letter twice in one menu.
TEST_F(MainWindowTest, EveryMenuAndItemHasALetterOfItsOwn) {
    auto window = StartMainWindow();
    // Held in a std::function so that the lambda can call itself for submenus.
    std::function<void(const QList<QAction*>&, const QString&)> check =
        [&](const QList<QAction*>& actions, const QString& where) {
            QStringList letters;
            for (const QAction* action : actions) {
                if (action->isSeparator()) continue;
                // mnemonic returns the key after the ampersand, or an empty sequence when the
                // caption has none.
                const QString letter = QKeySequence::mnemonic(action->text()).toString();
                EXPECT_FALSE(letter.isEmpty())
                    << where.toStdString() << ": " << action->text().toStdString();
                EXPECT_FALSE(letters.contains(letter))
                    << where.toStdString() << ": " << action->text().toStdString();
                letters << letter;
                // A submenu is checked against a fresh list of letters, and its caption names it
                // in failure messages.
                if (action->menu()) check(action->menu()->actions(), action->text());
            }
        };
    const QList<QAction*> bar = window->menuBar()->actions();
    // The menu bar must have six menus, each checked together with its items.
    EXPECT_EQ(bar.size(), 6);
    check(bar, "menu bar");
}

// Alt opens a menu with its letter on a Russian keyboard layout and with the Latin letter of
// the same sound on a Latin one.
TEST_F(MainWindowTest, AltWithTheLetterOpensTheMenuOnEitherLayout) {
    auto window = StartMainWindow();
    // Keys reach the window that has the focus.
    window->activateWindow();
    // A failed activation stops the test, since no key would arrive.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    struct MenuKeys {
        const char* caption;
        Qt::Key cyrillic;
        Qt::Key latin;
    };
    // Each menu caption paired with the key of its letter on a Russian layout and on a Latin one.
    const MenuKeys menus[] = {
        {"&Файл", Qt::Key(0x0424), Qt::Key_F},      {"&Статистика", Qt::Key(0x0421), Qt::Key_S},
        {"&Настройки", Qt::Key(0x041D), Qt::Key_N}, {"&Дополнительно", Qt::Key(0x0414), Qt::Key_D},
        {"&Окна", Qt::Key(0x041E), Qt::Key_O},      {"С&правка", Qt::Key(0x041F), Qt::Key_P}};
    for (const MenuKeys& keys : menus) {
        QMenu* menu = nullptr;
        for (QAction* action : window->menuBar()->actions())
            if (action->text() == QString::fromUtf8(keys.caption)) menu = action->menu();
        ASSERT_NE(menu, nullptr) << keys.caption;
        for (const Qt::Key key : {keys.cyrillic, keys.latin}) {
            SCOPED_TRACE(std::string(keys.caption) + (key == keys.latin ? " latin" : " cyrillic"));
            // The event carries the key, the lower-case character it would type, and Alt held
            // down. For a Latin key, QChar of the key code is the upper-case letter, hence the
            // lowering.
            QTest::sendKeyEvent(QTest::Click, window.get(), key, QString(QChar(key)).toLower(),
                                Qt::AltModifier);
            EXPECT_TRUE(WaitFor([menu] { return menu->isVisible(); }, 2000));
            // Hiding the menu and clearing the bar's active action returns the bar to rest, so the
            // next key starts from a closed bar.
            menu->hide();
            window->menuBar()->setActiveAction(nullptr);
            EXPECT_TRUE(WaitFor([menu] { return !menu->isVisible(); }, 2000));
        }
    }
}

TEST_F(MainWindowTest, AnOpenMenuChoosesTheItemOfTheTypedLetter) {
    auto window = StartMainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Alt with F opens the File menu, the first on the bar.
    QTest::keyClick(window.get(), Qt::Key_F, Qt::AltModifier);
    QMenu* file = window->menuBar()->actions().first()->menu();
    ASSERT_TRUE(WaitFor([file] { return file->isVisible(); }, 2000));
    // "&Открыть...": the letter as a Russian layout types it.
    QTest::sendKeyEvent(QTest::Click, file, Qt::Key(0x041E), QStringLiteral("о"), Qt::NoModifier);
    EXPECT_TRUE(WaitFor([this] { return desktop.openFolders.size() == 1; }, 2000));
    EXPECT_FALSE(file->isVisible());
}

}  // namespace
}  // namespace quorlex::test
