// What the window tests share: a program folder of their own, a started main window, waiting
// for the window thread, answering modal dialogs, and statistics files to open.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "fixtures/fixture_builder.h"
#include "shell/ui/main_frm.h"
#include "stats/stat_image.h"
#include "temp_dir.h"

class QAction;

// A failing comparison of texts shows the texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace quorlex {
class TStatChildFrm;
}

namespace quorlex::test {

// QUORLEX_HOME pointed at a fresh folder for the test's lifetime: settings, "Data" and
// "logs" of the program live there.
class ProgramHome {
public:
    ProgramHome();
    ~ProgramHome();
    ProgramHome(const ProgramHome&) = delete;
    ProgramHome& operator=(const ProgramHome&) = delete;

    const std::filesystem::path& path() const { return folder_.path(); }
    std::filesystem::path settingsFile() const { return path() / "Quorlex.ini"; }
    void WriteSettings(const std::string& text) const;
    std::string ReadSettings() const;
    QString File(const std::string& name) const;

private:
    testing::TempDir folder_;
};

// The main window through the start-up: created, its windows made, shown.
std::unique_ptr<TMainFrm> StartMainWindow();

QAction* Action(const TMainFrm& window, const char* name);
QList<TStatChildFrm*> StatWindows(const TMainFrm& window);
// The lines of a statistics window's list as it shows them.
QStringList ListRows(const TStatChildFrm& window);
QString Caption(const QWidget* childWindow);
// The tip that shows when the pointer rests on the child window's title bar, or on its body;
// empty when none shows.
QString TitleTip(const QWidget* childWindow, bool onTitle = true);
// A line of the message log holds the text.
bool LogHas(const TMainFrm& window, const QString& text);
// The main window's last job has ended.
bool JobOver(const TMainFrm& window);
// The text of the one log the program saved on closing; empty, with a failure, when it did not
// save exactly one.
QString AutoSavedLog(const ProgramHome& home);

// The named control of a window; the test fails when there is none.
template <class Widget>
Widget* Find(const QWidget& parent, const char* name) {
    Widget* widget = parent.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Runs the window thread's events until the condition holds; false after the time.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 10000);

// Answers the next modal dialog of the class once it is shown (exec() blocks the caller).
template <class Dialog>
void AnswerModal(std::function<void(Dialog&)> answer) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(*dialog);
        }
    });
    timer->start();
}

// A generated meter's image as a whole-memory read leaves it.
StatImage FixtureImage(Model model, int days);
// The image as a read job delivers it: timer region, then flash region.
std::vector<std::uint8_t> DeliveryBuffer(const StatImage& image);
// Writes the bytes of a statistics file (flash, then timer) cut to the size.
void WriteImageFile(const QString& path, const StatImage& image, std::size_t size = kStatFileSize);
std::vector<std::uint8_t> ReadBytes(const QString& path);

}  // namespace quorlex::test
