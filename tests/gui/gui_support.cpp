/*
 * Helpers for the window tests, built only on Qt lookups, synthetic events and the shared file
 * fixtures. ProgramHome points QUORLEX_HOME at its own temporary folder, so a main window started
 * while one exists reads and writes there. The window helpers find children by object name or by
 * class. WaitFor spins the event loop so that queued work and tooltips can settle before a check.
 * The image helpers turn a fixture meter into the two byte layouts the program uses: delivery
 * order and file order.
 */
#include "gui_support.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHelpEvent>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolTip>
#include <cstdlib>
#include <fstream>

#include "acquisition/ui/read_job.h"
#include "shell/ui/log_child_form.h"
#include "stats/ui/stat_child_frm.h"
#include "test_files.h"

namespace quorlex::test {

// The third argument of 1 overwrites any value already set; the destructor removes the variable
// rather than restoring an earlier one.
ProgramHome::ProgramHome() { setenv("QUORLEX_HOME", path().c_str(), 1); }

ProgramHome::~ProgramHome() { unsetenv("QUORLEX_HOME"); }

// A binary stream writes the text unchanged and replaces the whole settings file.
void ProgramHome::WriteSettings(const std::string& text) const {
    std::ofstream(settingsFile(), std::ios::binary) << text;
}

std::string ProgramHome::ReadSettings() const { return testing::ReadFileBytes(settingsFile()); }

QString ProgramHome::File(const std::string& name) const {
    return QString::fromStdString((path() / name).string());
}

// CreateWindows runs before show, so the window first appears with its child windows already made.
std::unique_ptr<TMainFrm> StartMainWindow() {
    auto window = std::make_unique<TMainFrm>();
    window->CreateWindows();
    window->show();
    return window;
}

// The lookup searches all descendants by object name and yields null when no action has that name.
QAction* Action(const TMainFrm& window, const char* name) {
    return window.findChild<QAction*>(QString::fromLatin1(name));
}

// Creation order puts the oldest window at index 0; the cast drops the log and other
// non-statistics children.
QList<TStatChildFrm*> StatWindows(const TMainFrm& window) {
    QList<TStatChildFrm*> windows;
    for (QMdiSubWindow* child : window.mdiArea()->subWindowList(QMdiArea::CreationOrder))
        if (auto* stat = qobject_cast<TStatChildFrm*>(child->widget())) windows << stat;
    return windows;
}

QString Caption(const QWidget* childWindow) { return childWindow->windowTitle(); }

// An earlier tip is hidden and waited out first, so a stale tip is never read as this one's. The
// event is sent synchronously to the frame, at 4 pixels below the top for the title bar or at
// mid-height for the body.
QString TitleTip(const QWidget* childWindow, bool onTitle) {
    QToolTip::hideText();
    WaitFor([] { return !QToolTip::isVisible(); }, 2000);
    QWidget* frame = childWindow->parentWidget();
    const QPoint at(frame->width() / 2, onTitle ? 4 : frame->height() / 2);
    QHelpEvent hover(QEvent::ToolTip, at, frame->mapToGlobal(at));
    QCoreApplication::sendEvent(frame, &hover);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QStringList ListRows(const TStatChildFrm& window) {
    QStringList rows;
    const auto* list = window.findChild<QListWidget*>(QStringLiteral("StatListBox"));
    // When no StatListBox exists, the loop never runs and the list comes back empty.
    for (int row = 0; list && row < list->count(); ++row) rows << list->item(row)->text();
    return rows;
}

bool LogHas(const TMainFrm& window, const QString& text) {
    for (const QString& line : window.logForm()->Lines())
        if (line.contains(text)) return true;
    return false;
}

bool JobOver(const TMainFrm& window) { return window.lastJob() && !window.lastJob()->Running(); }

QString AutoSavedLog(const ProgramHome& home) {
    const QDir logs(home.File("logs"));
    const QStringList saved = logs.entryList({"Quorlex-autosave-*.log"}, QDir::Files);
    // Zero files or two or more both fail the test, so a leftover autosave from another run cannot
    // pass unnoticed.
    if (saved.size() != 1) {
        ADD_FAILURE() << saved.size() << " logs saved";
        return {};
    }
    QFile file(logs.filePath(saved[0]));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << saved[0].toStdString();
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// The condition is tested before any wait, so one that already holds returns at once. Each failed
// check runs events for 5 ms; with 2000 that gives roughly 400 checks before the result is false.
bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds) return false;
        QTest::qWait(5);
    }
    return true;
}

StatImage FixtureImage(Model model, int days) {
    fixtures::MeterConfig config =
        model == Model::Orla ? fixtures::DefaultOrla() : fixtures::DefaultBrena();
    fixtures::SetRunningDays(config, days);
    return fixtures::ImageAsRead(fixtures::BuildMeter(config));
}

std::vector<std::uint8_t> DeliveryBuffer(const StatImage& image) {
    // The copy starts with the timer bytes and then gets the flash bytes appended, so its size is
    // the sum of both regions.
    std::vector<std::uint8_t> buffer(image.timer);
    buffer.insert(buffer.end(), image.flash.begin(), image.flash.end());
    return buffer;
}

void WriteImageFile(const QString& path, const StatImage& image, std::size_t size) {
    testing::WriteImageFile(path.toStdString(), image, size);
}

std::vector<std::uint8_t> ReadBytes(const QString& path) {
    const std::string bytes = testing::ReadFileBytes(path.toStdString());
    return {bytes.begin(), bytes.end()};
}

}  // namespace quorlex::test
