// Statistics files through the main window: open, "Создать", drop, command line, save.
#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

#include "fake_desktop.h"
#include "gui_support.h"
#include "shell/ui/log_child_form.h"
#include "stats/ui/stat_child_frm.h"

namespace quorlex::test {
namespace {

// The caption of a window that shows the file: its name; the folder is in the title's tip.
QString FileCaption(const QString& path) { return "Статистика - " + QFileInfo(path).fileName(); }

// Each test gets a fresh program folder, a FakeDesktop that answers dialogs and records message
// boxes, a ten-day Brena image and a started window. The window is made in SetUp, after home and
// desktop exist. As the last member, it is also the first destroyed.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        brena = FixtureImage(Model::Brena, 10);
        window = StartMainWindow();
    }

    // One QMimeData carries every URL, so the whole list arrives in a single drop.
    void Drop(const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        // The platform always announces a drag before it drops.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        // sendEvent delivers at once, so the window has handled the drag, and then the drop,
        // before Drop returns. The drop is sent even when the enter was refused.
        QCoreApplication::sendEvent(window.get(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &drop);
    }

    ProgramHome home;
    FakeDesktop desktop;
    StatImage brena;
    std::unique_ptr<TMainFrm> window;
};

// The open dialog must start in the program's "Data" folder with the statistics filter. The
// caption takes the file name, the tip over the title shows the folder, and the body shows no tip.
TEST_F(FilesTest, OpenShowsTheFileInANewWindow) {
    const QString path = home.File("Data/00001234.Brena");
    WriteImageFile(path, brena);
    // Each queued name answers one open dialog. With none queued, the dialog counts as cancelled,
    // as CancelledOpenChangesNothing shows.
    desktop.openNames.push_back(path);
    Action(*window, "NOpen")->trigger();

    ASSERT_EQ(desktop.openFolders.size(), 1);
    EXPECT_EQ(desktop.openFolders[0], home.File("Data"));
    EXPECT_EQ(desktop.openFilters[0], "Файлы статистики (*.Brena *.Orla);;Все файлы (*)");
    const QList<TStatChildFrm*> windows = StatWindows(*window);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(Caption(windows[0]), "Статистика - 00001234.Brena");
    EXPECT_EQ(TitleTip(windows[0]), home.File("Data"));
    EXPECT_EQ(TitleTip(windows[0], false), "");
    EXPECT_TRUE(windows[0]->hasData());
    EXPECT_EQ(windows[0]->model().image().flash, brena.flash);
    EXPECT_EQ(windows[0]->model().image().timer, brena.timer);
    EXPECT_FALSE(windows[0]->model().lines().empty());
    EXPECT_TRUE(desktop.messages.empty());
}

// One file size to write, whether it should open a window, and whether the timer part should come
// out with data in it.
struct SizeCase {
    std::size_t size;
    bool loads;
    bool timerRead;
};

TEST_F(FilesTest, TheFileSizeDecidesWhatLoads) {
    // Traced: 524287 is refused. 524288 and 526335 open with an all-zero timer. 526336, the full
    // kStatFileSize, opens with the timer read. 526337 opens again with an all-zero timer. So only
    // the exact full size reads the timer.
    const SizeCase cases[] = {
        {524287, false, false}, {524288, true, false}, {526335, true, false},
        {526336, true, true},   {526337, true, false},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.size);
        // Every round rewrites the same file, cut to that round's size.
        const QString path = home.File("cut.Brena");
        WriteImageFile(path, brena, c.size);
        desktop.messages.clear();
        // Earlier rounds leave their windows open, so each round compares against its own starting
        // count.
        const qsizetype windowsBefore = StatWindows(*window).size();
        desktop.openNames.push_back(path);
        window->ToolButtonOpenClick();

        if (!c.loads) {
            ASSERT_EQ(desktop.messages.size(), 1u);
            EXPECT_EQ(desktop.messages[0].kind, MessageKind::Error);
            EXPECT_EQ(desktop.messages[0].text, "Файл " + path + " имеет неверный размер.");
            // No empty window is left behind.
            EXPECT_EQ(StatWindows(*window).size(), windowsBefore);
            continue;
        }
        // In creation order, the last window is the one this round opened.
        TStatChildFrm* opened = StatWindows(*window).last();
        EXPECT_EQ(StatWindows(*window).size(), windowsBefore + 1);
        EXPECT_EQ(Caption(opened), FileCaption(path));
        EXPECT_TRUE(opened->hasData());
        EXPECT_TRUE(desktop.messages.empty());
        // The fixture's timer must hold some non-zero byte, or the full-size round could not tell
        // a read timer from an unread one.
        const bool timerZero =
            std::all_of(opened->model().image().timer.begin(), opened->model().image().timer.end(),
                        [](std::uint8_t b) { return b == 0; });
        EXPECT_EQ(timerZero, !c.timerRead);
    }
}

TEST_F(FilesTest, AFileThatCannotBeOpenedSaysSo) {
    const QString path = home.File("missing.Brena");
    // No file is written, so opening fails before any size check.
    desktop.openNames.push_back(path);
    window->ToolButtonOpenClick();
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, "Невозможно открыть файл " + path);
    EXPECT_TRUE(StatWindows(*window).isEmpty());
    // The view commands stay with the windows that are there.
    EXPECT_FALSE(Action(*window, "NTek")->isEnabled());
}

// A file that fails leaves an empty "Создать" window as it was, caption and all.
TEST_F(FilesTest, AFileThatFailsLeavesAnEmptyCreatedWindowAsItWas) {
    const QString path = home.File("short.Brena");
    // At 1000 bytes the file is far below 524288, the smallest size that loads, so the open fails
    // with the size message.
    WriteImageFile(path, brena, 1000);
    Action(*window, "NCreate")->trigger();
    desktop.openNames.push_back(path);
    window->ToolButtonOpenClick();
    ASSERT_EQ(desktop.messages.size(), 1u);
    ASSERT_EQ(StatWindows(*window).size(), 1);
    EXPECT_EQ(Caption(StatWindows(*window)[0]), "Статистика 1");
    EXPECT_EQ(TitleTip(StatWindows(*window)[0]), "");
    EXPECT_FALSE(StatWindows(*window)[0]->hasData());
}

// Open fills the created window while it is empty. The second open finds it holding data and makes
// a new window instead.
TEST_F(FilesTest, OpenFillsAnEmptyCreatedWindowButNeverOneWithData) {
    const QString path = home.File("a.Brena");
    WriteImageFile(path, brena);
    Action(*window, "NCreate")->trigger();
    ASSERT_EQ(StatWindows(*window).size(), 1);
    EXPECT_EQ(Caption(StatWindows(*window)[0]), "Статистика 1");

    desktop.openNames.push_back(path);
    window->ToolButtonOpenClick();
    ASSERT_EQ(StatWindows(*window).size(), 1);
    TStatChildFrm* filled = StatWindows(*window)[0];
    EXPECT_EQ(Caption(filled), "Статистика - a.Brena");
    // The file lies directly in the program folder, so the tip shows that folder.
    EXPECT_EQ(TitleTip(filled), QString::fromStdString(home.path().string()));
    EXPECT_TRUE(filled->hasData());

    desktop.openNames.push_back(path);
    window->ToolButtonOpenClick();
    ASSERT_EQ(StatWindows(*window).size(), 2);
    EXPECT_TRUE(StatWindows(*window)[1]->hasData());
}

TEST_F(FilesTest, TheExtensionAloneDecidesTheModel) {
    // Every file holds the same Brena bytes, so only the name can pick the model. Only the exact,
    // case-matching ".Orla" gives Orla; "orla", "ORLA", "Orla2" and no extension all fall back to
    // Brena.
    const std::pair<const char*, Model> names[] = {
        {"m.Orla", Model::Orla},   {"m.orla", Model::Brena},  {"m.ORLA", Model::Brena},
        {"m.Orla2", Model::Brena}, {"m.Brena", Model::Brena}, {"m", Model::Brena}};
    for (const auto& [name, model] : names) {
        const QString path = home.File(name);
        WriteImageFile(path, brena);
        desktop.openNames.push_back(path);
        window->ToolButtonOpenClick();
        EXPECT_EQ(StatWindows(*window).last()->model().model(), model) << name;
    }
}

TEST_F(FilesTest, CancelledOpenChangesNothing) {
    // No name is queued, so the dialog returns as cancelled.
    window->ToolButtonOpenClick();
    EXPECT_TRUE(StatWindows(*window).isEmpty());
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(FilesTest, SaveWritesFlashThenTimerWhateverTheWindowHolds) {
    const QString source = home.File("source.Brena");
    WriteImageFile(source, brena);
    desktop.openNames.push_back(source);
    window->ToolButtonOpenClick();

    const QString copy = home.File("copy.Brena");
    desktop.saveNames.push_back(copy);
    Action(*window, "NSave")->trigger();
    // The source was written flash then timer, so byte equality shows that save writes in that
    // same order. The filter lists the window's own model first, and the default suffix follows
    // it.
    EXPECT_EQ(ReadBytes(copy), ReadBytes(source));
    EXPECT_EQ(desktop.saveFilters.value(0),
              "Файлы статистики Vesko-Brena (*.Brena);;Файлы статистики Vesko-Orla (*.Orla)");
    EXPECT_EQ(desktop.saveSuffixes.value(0), "Brena");

    // A window without data saves 526336 zero bytes.
    window->NCreateClick();
    // The all-zero bytes show that this save took the newly created, empty window.
    const QString empty = home.File("empty.Brena");
    desktop.saveNames.push_back(empty);
    window->ToolButtonSaveClick();
    const std::vector<std::uint8_t> bytes = ReadBytes(empty);
    EXPECT_EQ(bytes.size(), kStatFileSize);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; }));
}

// An Orla window reverses the filter order so that Orla comes first.
TEST_F(FilesTest, AVeskoOrlaImageIsOfferedAsOrla) {
    const QString source = home.File("source.Orla");
    WriteImageFile(source, FixtureImage(Model::Orla, 3));
    desktop.openNames.push_back(source);
    window->ToolButtonOpenClick();
    desktop.saveNames.push_back(home.File("x.Orla"));
    window->ToolButtonSaveClick();
    EXPECT_EQ(desktop.saveFilters.value(0),
              "Файлы статистики Vesko-Orla (*.Orla);;Файлы статистики Vesko-Brena (*.Brena)");
    // A name typed without extension must open again as the model it holds.
    EXPECT_EQ(desktop.saveSuffixes.value(0), "Orla");
}

TEST_F(FilesTest, SaveThatCannotCreateTheFileSaysSo) {
    window->NCreateClick();
    // The folder does not exist, so the file cannot be created. Only the text up to ": " is
    // checked, since the reason that follows comes from the system.
    const QString path = home.File("no-such-folder/x.Brena");
    desktop.saveNames.push_back(path);
    window->ToolButtonSaveClick();
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(desktop.messages[0].text.startsWith("Невозможно создать файл " + path + ": "))
        << desktop.messages[0].text.toStdString();
}

TEST_F(FilesTest, SaveWithoutAStatisticsWindowDoesNothing) {
    window->ToolButtonSaveClick();
    // With no statistics window there is nothing to save, so no save dialog is ever asked for.
    EXPECT_TRUE(desktop.saveFilters.isEmpty());
}

TEST_F(FilesTest, DroppedFilesOpenEachInAWindowOfItsOwn) {
    const QString first = home.File("first.Brena");
    const QString second = home.File("second.Orla");
    WriteImageFile(first, brena);
    WriteImageFile(second, FixtureImage(Model::Orla, 2));
    // The missing middle file is skipped without a message box, and the two good files keep their
    // order and each get a window.
    Drop({first, home.File("gone.Brena"), second});

    const QList<TStatChildFrm*> windows = StatWindows(*window);
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(Caption(windows[0]), FileCaption(first));
    EXPECT_EQ(Caption(windows[1]), FileCaption(second));
    EXPECT_EQ(windows[0]->model().model(), Model::Brena);
    EXPECT_EQ(windows[1]->model().model(), Model::Orla);
    EXPECT_TRUE(windows[0]->hasData() && windows[1]->hasData());
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(FilesTest, AShortDroppedFileOpensNoWindowAndTheOthersStillOpen) {
    const QString shortFile = home.File("short.Brena");
    const QString good = home.File("good.Brena");
    WriteImageFile(shortFile, brena, 1000);
    WriteImageFile(good, brena);
    // The short file gets its size message, but the drop still goes on to open the good one.
    Drop({shortFile, good});
    const QList<TStatChildFrm*> windows = StatWindows(*window);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(Caption(windows[0]), FileCaption(good));
    EXPECT_TRUE(windows[0]->hasData());
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, "Файл " + shortFile + " имеет неверный размер.");
}

TEST_F(FilesTest, AFolderDroppedOrNamedIsNoFile) {
    // A folder neither opens a window nor raises a box. Its reason goes only to the log, and the
    // log line is matched after "]  " because the start of each line varies.
    Drop({home.File("Data")});
    window->OpenCommandLineFile(home.File("Data"));
    EXPECT_TRUE(StatWindows(*window).isEmpty());
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_TRUE(window->logForm()->Lines().last().endsWith(
        "]  Невозможно открыть файл " + home.File("Data") + ": это папка, а не файл"));
}

TEST_F(FilesTest, CommandLineFileOpensLikeADroppedOne) {
    const QString path = home.File("named.Brena");
    WriteImageFile(path, brena);
    window->OpenCommandLineFile(path);
    ASSERT_EQ(StatWindows(*window).size(), 1);
    EXPECT_EQ(Caption(StatWindows(*window)[0]), FileCaption(path));
    EXPECT_TRUE(StatWindows(*window)[0]->hasData());

    // A missing file is reported only in the log and adds no window.
    window->OpenCommandLineFile(home.File("not-there.Brena"));
    EXPECT_EQ(StatWindows(*window).size(), 1);
    EXPECT_TRUE(window->logForm()->Lines().last().endsWith(
        "]  Невозможно открыть файл " + home.File("not-there.Brena") +
        ": нет такого файла или папки"));
    const QString shortFile = home.File("short.Brena");
    WriteImageFile(shortFile, brena, 1000);
    // A short file, unlike a missing one, raises a message box.
    window->OpenCommandLineFile(shortFile);
    EXPECT_EQ(StatWindows(*window).size(), 1);
    EXPECT_EQ(desktop.messages.size(), 1u);
}

// A file manager hands over every file the user chose; those that cannot be read are passed
// over with their message and do not stop the rest.
TEST_F(FilesTest, EveryCommandLineFileOpensInAWindowOfItsOwnInTheirOrder) {
    const QString first = home.File("first.Brena");
    const QString second = home.File("second.Orla");
    const QString shortFile = home.File("short.Brena");
    WriteImageFile(first, brena);
    WriteImageFile(second, FixtureImage(Model::Orla, 10));
    WriteImageFile(shortFile, brena, 1000);
    // The list mixes a good file, a missing file, a short file, a second good file and a folder.
    // Only the two good files open, in list order; only the short file raises a box.
    window->OpenCommandLineFiles(
        {first, home.File("not-there.Brena"), shortFile, second, home.File("Data")});

    const QList<TStatChildFrm*> windows = StatWindows(*window);
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(Caption(windows[0]), FileCaption(first));
    EXPECT_EQ(windows[0]->model().model(), Model::Brena);
    EXPECT_EQ(Caption(windows[1]), FileCaption(second));
    EXPECT_EQ(windows[1]->model().model(), Model::Orla);
    EXPECT_TRUE(windows[0]->hasData() && windows[1]->hasData());
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, "Файл " + shortFile + " имеет неверный размер.");
}

TEST_F(FilesTest, CreatedWindowsAreNumberedAndEmpty) {
    // Each "Создать" takes the next number, and the windows it makes hold no data and no lines.
    window->NCreateClick();
    window->NCreateClick();
    const QList<TStatChildFrm*> windows = StatWindows(*window);
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(Caption(windows[0]), "Статистика 1");
    EXPECT_EQ(Caption(windows[1]), "Статистика 2");
    EXPECT_FALSE(windows[1]->hasData());
    EXPECT_TRUE(windows[1]->model().lines().empty());
}

}  // namespace
}  // namespace quorlex::test
