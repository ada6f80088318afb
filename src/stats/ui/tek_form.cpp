/*
 * Builds the current-readings window: a grid with one fixed column under a tool bar that stays
 * hidden until the window is set to read its meter. LoadData keeps its own copy of the timer
 * region and the model, and decodes them into the title and the cells. A double click writes that
 * same copy to the dump file. The tool bar holds the cycle toggle, the abort action, a progress
 * bar, and a single-shot timer whose handlers run the cycle.
 */
#include "stats/ui/tek_form.h"

#include <QAction>
#include <QKeyEvent>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "acquisition/ui/read_job.h"
#include "shell/program_folders.h"
#include "shell/ui/desktop.h"
#include "shell/ui/tool_icons.h"
#include "shell/ui/widget_kit.h"
#include "stats/current_readings.h"
#include "stats/stat_file_save.h"
#include "stats/ui/text_grid_view.h"

namespace quorlex {

TTekForm::TTekForm(QWidget* parent)
    : QWidget(parent), grid_(Named(new TextGridView(1, this), QStringLiteral("TTStringGrid"))) {
    setObjectName(QStringLiteral("TekForm"));
    setWindowTitle(QStringLiteral("Текущие показания"));
    // A double click in the fixed column or in the scrolling ones arrives through the grid's one
    // signal.
    connect(grid_, &TextGridView::cellDoubleClicked, this, &TTekForm::TTStringGridDblClick);
    // This must run before the layout below, which adds toolBar_; until it runs the pointer is
    // null.
    BuildToolBar();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(grid_);
}

void TTekForm::BuildToolBar() {
    toolBar_ = Named(new QToolBar(this), QStringLiteral("ToolBar1"));
    toolBar_->setIconSize(QSize(16, 16));
    // Only a window that reads its meter has the cycle.
    toolBar_->hide();

    const QString cycleHint = QStringLiteral("Запуск/останов циклического чтения текущих");
    cycleButton_ = toolBar_->addAction(MakeToolIcon(ToolIcon::ReadTek), cycleHint);
    cycleButton_->setObjectName(QStringLiteral("ToolButtonCycle"));
    cycleButton_->setCheckable(true);
    connect(cycleButton_, &QAction::toggled, this, &TTekForm::ToolButtonCycleClick);

    QAction* abort =
        toolBar_->addAction(MakeToolIcon(ToolIcon::Stop), QStringLiteral("Остановить чтение"));
    abort->setObjectName(QStringLiteral("ToolButtonAbort"));
    connect(abort, &QAction::triggered, this, &TTekForm::ToolButtonAbortClick);

    progress_ = Named(new QProgressBar(toolBar_), QStringLiteral("ProgressBar"));
    // The range matches the 2048-byte timer region. A job can still change the maximum through
    // SetProgressMax.
    progress_->setRange(0, 2048);
    progress_->setTextVisible(false);
    progress_->setFixedSize(150, 12);
    // A widget in a tool bar is shown and hidden through its item.
    progressItem_ = toolBar_->addWidget(progress_);
    progressItem_->setVisible(false);

    // The timer is single-shot, so the next read is armed only after the previous one ends, never
    // on a fixed beat while a read is under way.
    timer1_.setSingleShot(true);
    timer1_.setInterval(kCyclePeriod);
    connect(&timer1_, &QTimer::timeout, this, &TTekForm::Timer1Timer);
}

void TTekForm::LoadData(const std::uint8_t* timer, Model model,
                        const std::vector<std::string>& typeNames) {
    // The caller must supply at least kTimerSize bytes, and the buffer only has to live for this
    // call.
    timerCopy_.assign(timer, timer + kTimerSize);
    model_ = model;
    // Decoding the copy rather than the caller's pointer keeps the grid and any later dump in
    // agreement.
    const CurrentReadings readings = DecodeCurrentReadings(timerCopy_.data(), model_, typeNames);
    setWindowTitle(QString::fromStdString(readings.caption));
    grid_->SetCells(readings.cells);
}

std::filesystem::path TTekForm::DumpFile() {
    // Named like the program, beside its settings file.
    return LocateProgramFolders().settingsFile.parent_path() / "Quorlex.xxx";
}

void TTekForm::TTStringGridDblClick() {
    // Before any LoadData there is nothing to dump, so no file is written and no message is shown.
    if (timerCopy_.empty()) return;
    const std::string path = DumpFile().string();
    // Only a failed save produces a message; a successful one is silent.
    if (const SaveResult saved = SaveTimerDump(path, timerCopy_.data()); !saved)
        Desktop().Message(this, MessageKind::Error,
                          QString::fromStdString(CannotCreateMessage(path, saved.error)));
}

QSize TTekForm::sizeHint() const {
    // Every column and row of the grid, and the tool bar above it when there is one; the
    // frame may allow less.
    QSize size = grid_->FullSize();
    // isHidden is used rather than isVisible, so a tool bar that has been shown still counts
    // before the window itself is on screen.
    if (!toolBar_->isHidden()) size.rheight() += toolBar_->sizeHint().height();
    return size;
}

QString TTekForm::Cell(int row, int column) const { return grid_->Cell(row, column); }

void TTekForm::keyPressEvent(QKeyEvent* event) {
    if (!CloseOnEscape(this, event)) QWidget::keyPressEvent(event);
}

}  // namespace quorlex
