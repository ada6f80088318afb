// The message log: its lines, saving by the user and at program end, clearing, closing.
#include <QAction>
#include <QDir>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <sys/resource.h>

#include <csignal>
#include <fstream>

#include "fake_desktop.h"
#include "gui_support.h"
#include "shell/ui/log_child_form.h"
#include "shell/ui/log_file_name.h"

namespace quorlex::test {
namespace {

// Each test gets its own program home, a fake desktop that records boxes and answers save dialogs,
// and a log form whose logs folder lies in that home. The members must stay in this order because
// they are built in declaration order and the log's constructor reads home.path().
class LogWindowTest : public ::testing::Test {
protected:
    ProgramHome home;
    FakeDesktop desktop;
    // The second argument becomes the log's first, time-stamped line, so every test starts with
    // one line already present, as the line counts below assume.
    TLogChildForm log{home.path() / "logs", "Quorlex версия 2.14 от 01.02.2024"};

    // Reads the whole file as UTF-8. A failed open records a test failure naming the path, but the
    // function still returns, and the text is then empty.
    QString ReadText(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(file.readAll());
    }
};

// The seconds are dropped from both file names but kept in the stamped line. Single-digit parts
// gain a zero, so 3, 7, 4 and 5 become 03, 07, 04 and 05, and two spaces follow the closing
// bracket.
TEST(LogFileNames, CarryTheMinuteZeroPadded) {
    const QDateTime time(QDate(2008, 3, 7), QTime(4, 5, 59));
    EXPECT_EQ(UserLogFileName(time), "Quorlex-2008-03-07@04-05.log");
    EXPECT_EQ(AutoLogFileName(time), "Quorlex-autosave-2008-03-07@04-05.log");
    EXPECT_EQ(TimeStampedLine(time, "Текст"), "[07.03.2008 04:05:59]  Текст");
}

// The empty text adds nothing. The three lines are therefore the version line from construction,
// one stamped line, and the raw line, which AddRawLine stores without a stamp.
TEST_F(LogWindowTest, LinesAreTimeStampedAndEmptyTextsAddNothing) {
    log.AddLine("");
    log.AddLine("Поиск устройств...");
    log.AddRawLine("Ошибка: Невозможно создать поток чтения статистики");
    ASSERT_EQ(log.Lines().size(), 3);
    EXPECT_TRUE(log.Lines()[0].endsWith("]  Quorlex версия 2.14 от 01.02.2024"));
    EXPECT_TRUE(
        QRegularExpression(R"(^\[\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\]  Поиск устройств\.\.\.$)")
            .match(log.Lines()[1])
            .hasMatch())
        << log.Lines()[1].toStdString();
    EXPECT_EQ(log.Lines()[2], "Ошибка: Невозможно создать поток чтения статистики");
}

// Each line of a message of several lines carries the message's time stamp.
TEST_F(LogWindowTest, AMessageOfSeveralLinesKeepsItsBreaksAndStampsEachLine) {
    // Both the CR LF and the lone LF break the text, which gives three message lines after the
    // version line, four in all.
    log.AddLine(
        "Ошибка чтения из прибора.\r\nДополнительная информация: Нет ответа [3]\n"
        "Прибор не отвечает по адресу 7");
    ASSERT_EQ(log.Lines().size(), 4);
    // The stamp is everything up to and including the bracket and its two spaces: the index of "]
    // " plus its three characters.
    const QString stamp = log.Lines()[1].left(log.Lines()[1].indexOf("]  ") + 3);
    EXPECT_TRUE(
        QRegularExpression(R"(^\[\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\]  $)").match(stamp).hasMatch())
        << stamp.toStdString();
    EXPECT_EQ(log.Lines().mid(1), QStringList({stamp + "Ошибка чтения из прибора.",
                                               stamp + "Дополнительная информация: Нет ответа [3]",
                                               stamp + "Прибор не отвечает по адресу 7"}));
    // The memo the user sees holds exactly the stored lines, one per line of text.
    EXPECT_EQ(log.findChild<QPlainTextEdit*>("LogMemo")->toPlainText().split('\n'), log.Lines());
}

// Both saves fall in the minute 07:08, so they share one name. The second rewrites that file with
// the whole log, the version line and the new line, rather than making a second file.
TEST_F(LogWindowTest, TwoAutomaticSavesInOneMinuteWriteOneFile) {
    const QDateTime minute(QDate(2024, 5, 6), QTime(7, 8, 1));
    const QString first = log.AutoSave(minute);
    EXPECT_EQ(first, home.File("logs/Quorlex-autosave-2024-05-06@07-08.log"));
    log.AddLine("Вторая строка");
    const QString second = log.AutoSave(minute.addSecs(30));
    EXPECT_EQ(second, first);
    EXPECT_EQ(QDir(home.File("logs")).entryList(QDir::Files).size(), 1);
    const QStringList lines = ReadText(second).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith("]  Вторая строка"));
}

// A failed automatic save returns an empty path and puts up no box.
TEST_F(LogWindowTest, AnAutomaticSaveThatCannotWriteIsSwallowed) {
    // "logs" is a file here, so the folder cannot be made.
    std::ofstream(home.path() / "logs") << "in the way";
    EXPECT_EQ(log.AutoSave(), QString());
    EXPECT_TRUE(desktop.messages.empty());
}

// The fake desktop returns this name from its save dialog. The preset is compared with the minute
// before and the minute after the trigger, because the click may cross a minute boundary. The
// folder must exist once the dialog has been offered, and the file holds every line, each followed
// by a newline.
TEST_F(LogWindowTest, UserSaveOffersTheNameOfThisMinuteInTheLogFolder) {
    desktop.saveNames.push_back(home.File("mine.log"));
    const QDateTime before = QDateTime::currentDateTime();
    log.findChild<QAction*>("TBSave")->trigger();
    ASSERT_EQ(desktop.savePresets.size(), 1);
    const QString preset = desktop.savePresets[0];
    EXPECT_TRUE(
        preset == home.File("logs/" + UserLogFileName(before).toStdString()) ||
        preset == home.File("logs/" + UserLogFileName(QDateTime::currentDateTime()).toStdString()))
        << preset.toStdString();
    EXPECT_EQ(desktop.saveFilters[0], "Файлы протоколов (*.log)");
    EXPECT_TRUE(std::filesystem::is_directory(home.path() / "logs"));
    EXPECT_EQ(ReadText(home.File("mine.log")), log.Lines().join('\n') + '\n');
}

// With the folder blocked, the dialog is still offered. The write then fails with one box giving
// the system's reason, and the attempt adds no line to the log.
TEST_F(LogWindowTest, UserSaveStillOpensWhenTheFolderCannotBeMade) {
    std::ofstream(home.path() / "logs") << "in the way";
    desktop.saveNames.push_back(home.File("logs/x.log"));
    log.TBSaveClick();
    EXPECT_EQ(desktop.savePresets.size(), 1);
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, "Невозможно создать файл " + home.File("logs/x.log") +
                                            ": часть пути не является папкой");
    EXPECT_EQ(log.Lines().size(), 1);
}

// Files of this process may not grow beyond a size while it lives (a size limit stands in for
// a full disc).
class FileSizeLimit {
public:
    // Saves the current limits and ignores SIGXFSZ, so that writing past the limit fails with an
    // error instead of ending the process. Only the soft limit is lowered; the hard one is kept.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit and then the earlier signal handler, undoing the constructor.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    // Copying is forbidden so that the saved limits are restored only once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// Two hundred stamped lines exceed the 1024-byte limit, so the write must fail part way. The old
// file must keep its text, and no other file matching *.log* may be left beside it.
TEST_F(LogWindowTest, AUserSaveOnAFullDiscKeepsTheFileItWouldReplace) {
    for (int i = 0; i < 200; ++i) log.AddLine(QString("строка %1").arg(i));
    const QString path = home.File("old.log");
    std::ofstream(path.toStdString()) << "OLDLOG-keep";
    desktop.saveNames.push_back(path);
    {
        // The limit ends with the block, before the checks below read any files.
        const FileSizeLimit limit(1024);
        log.TBSaveClick();
    }
    EXPECT_EQ(ReadText(path), "OLDLOG-keep");
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text,
              "Невозможно создать файл " + path + ": превышен допустимый размер файла");
    EXPECT_EQ(QDir(home.File("")).entryList({"*.log*"}, QDir::Files), QStringList{"old.log"});
}

// Clearing removes the version line too, and a later line is then the only one.
TEST_F(LogWindowTest, ClearRemovesEveryLine) {
    log.AddLine("a");
    log.findChild<QAction*>("TBClear")->trigger();
    EXPECT_TRUE(log.Lines().isEmpty());
    log.AddLine("b");
    EXPECT_EQ(log.Lines().size(), 1);
}

// The close is handled through the event loop. The guarded pointer would turn null if the frame
// were deleted, so the frame must survive, be minimised, and the log must still take lines.
TEST(LogWindowInFrame, ClosingMinimizesInsteadOfDestroying) {
    ProgramHome home;
    FakeDesktop desktop;
    auto window = StartMainWindow();
    QMdiSubWindow* frame = qobject_cast<QMdiSubWindow*>(window->logForm()->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle(), "Сообщения");
    QPointer<QMdiSubWindow> alive(frame);
    frame->close();
    QCoreApplication::processEvents();
    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(frame->isMinimized());
    window->AddLogLine("после закрытия");
    EXPECT_TRUE(window->logForm()->Lines().last().endsWith("]  после закрытия"));
}

}  // namespace
}  // namespace quorlex::test
