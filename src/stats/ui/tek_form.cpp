#include "stats/ui/tek_form.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "shell/ui/widget_kit.h"
#include "stats/current_readings.h"

namespace quorlex {

TTekForm::TTekForm(QWidget* parent)
    : QWidget(parent), grid_(new QTableWidget(kCurrentRows, kCurrentColumns, this)) {
    setObjectName(QStringLiteral("TekForm"));
    setWindowTitle(QStringLiteral("Текущие показания"));

    grid_->setObjectName(QStringLiteral("TTStringGrid"));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setDefaultSectionSize(80);
    grid_->verticalHeader()->setDefaultSectionSize(18);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setFocusPolicy(Qt::NoFocus);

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
    for (int row = 0; row < kCurrentRows; ++row) {
        for (int column = 0; column < kCurrentColumns; ++column) {
            auto* item = new QTableWidgetItem(QString::fromStdString(readings.cells[row][column]));
            // A type name longer than its column is read in full from the tip.
            item->setToolTip(item->text());
            grid_->setItem(row, column, item);
        }
    }
}

QSize TTekForm::sizeHint() const {
    // Every column and row of the grid, as far as the frame allows.
    return {80 * kCurrentColumns + 24, 18 * kCurrentRows + 24};
}

QString TTekForm::Cell(int row, int column) const {
    const QTableWidgetItem* item = grid_->item(row, column);
    return item ? item->text() : QString();
}

void TTekForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        CloseChildWindow(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace quorlex
