#include "stats/ui/tek_form.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "shell/program_folders.h"
#include "shell/ui/desktop.h"
#include "shell/ui/widget_kit.h"
#include "stats/current_readings.h"
#include "stats/stat_file_save.h"
#include "stats/ui/text_grid_view.h"

namespace quorlex {

TTekForm::TTekForm(QWidget* parent)
    : QWidget(parent), grid_(Named(new TextGridView(1, this), QStringLiteral("TTStringGrid"))) {
    setObjectName(QStringLiteral("TekForm"));
    setWindowTitle(QStringLiteral("Текущие показания"));
    connect(grid_, &TextGridView::cellDoubleClicked, this, &TTekForm::TTStringGridDblClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
}

void TTekForm::LoadData(const std::uint8_t* timer, Model model,
                        const std::vector<std::string>& typeNames) {
    timerCopy_.assign(timer, timer + kTimerSize);
    model_ = model;
    const CurrentReadings readings = DecodeCurrentReadings(timerCopy_.data(), model_, typeNames);
    setWindowTitle(QString::fromStdString(readings.caption));
    grid_->SetCells(readings.cells);
}

std::filesystem::path TTekForm::DumpFile() {
    // Named like the program, beside its settings file.
    return LocateProgramFolders().settingsFile.parent_path() / "Quorlex.xxx";
}

void TTekForm::TTStringGridDblClick() {
    if (timerCopy_.empty()) return;
    const std::string path = DumpFile().string();
    if (const SaveResult saved = SaveTimerDump(path, timerCopy_.data()); !saved)
        Desktop().Message(this, MessageKind::Error,
                          QString::fromStdString(CannotCreateMessage(path, saved.error)));
}

QSize TTekForm::sizeHint() const {
    // Every column and row of the grid, as far as the frame allows.
    return grid_->FullSize();
}

QString TTekForm::Cell(int row, int column) const { return grid_->Cell(row, column); }

void TTekForm::keyPressEvent(QKeyEvent* event) {
    if (!CloseOnEscape(this, event)) QWidget::keyPressEvent(event);
}

}  // namespace quorlex
