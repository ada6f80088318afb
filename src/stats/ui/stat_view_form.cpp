/*
 * Shows one table of a statistics image at a time, picked by an area button and an index button on
 * the tool bar. LoadData keeps its own copy of the image and hides index buttons beyond the
 * model's count. Every view, whether after a load or after a button click, is rebuilt by ShowData
 * from StatTable over that copy with the current area_ and index_. The grid keeps the first two
 * columns fixed while the others scroll sideways.
 */
#include "stats/ui/stat_view_form.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include "shell/ui/widget_kit.h"
#include "stats/stat_table.h"
#include "stats/ui/text_grid_view.h"

namespace quorlex {

namespace {

// The slot number and the stamp stay in view while the values scroll sideways.
constexpr int kFixedColumns = 2;

// Makes a checkable action on the bar and adds it to the group. A QActionGroup is exclusive by
// default, so only one button of each set stays down.
QAction* CheckButton(QToolBar* bar, QActionGroup* group, const QString& name, const QString& text,
                     const QString& hint) {
    QAction* action = bar->addAction(text);
    action->setObjectName(name);
    action->setToolTip(hint);
    action->setCheckable(true);
    group->addAction(action);
    return action;
}

}  // namespace

TStatViewForm::TStatViewForm(QWidget* parent)
    : QWidget(parent),
      toolBar_(Named(new QToolBar(this), QStringLiteral("ToolBar1"))),
      grid_(Named(new TextGridView(kFixedColumns, this), QStringLiteral("MainStringGrid"))) {
    setObjectName(QStringLiteral("StatViewForm"));
    setWindowTitle(QStringLiteral("Статистические данные"));

    auto* areas = new QActionGroup(this);
    const char* const areaNames[] = {"ToolButtonH", "ToolButtonD", "ToolButtonM"};
    const char* const areaTexts[] = {"Часовые", "Суточные", "Месячные"};
    // Tags start at 1, and tag - 1 is both the array slot and the Area value. For example, tag 2
    // stores areaButtons_[1] and selects static_cast<Area>(1).
    for (int tag = 1; tag <= 3; ++tag) {
        const QString text = QString::fromUtf8(areaTexts[tag - 1]);
        QAction* button = CheckButton(toolBar_, areas, QString::fromLatin1(areaNames[tag - 1]),
                                      text, text + QStringLiteral(" записи"));
        // tag is captured by value, so each button calls the handler with its own number.
        connect(button, &QAction::triggered, this, [this, tag] { ToolButtonHClick(tag); });
        areaButtons_[std::size_t(tag - 1)] = button;
    }
    toolBar_->addSeparator()->setObjectName(QStringLiteral("ToolButton1"));
    auto* indexes = new QActionGroup(this);
    // The object names run from ToolButton2 to ToolButton7, because ToolButton1 is the separator.
    // The text and tooltip carry the tag itself.
    for (int tag = 1; tag <= 6; ++tag) {
        QAction* button =
            CheckButton(toolBar_, indexes, QStringLiteral("ToolButton%1").arg(tag + 1),
                        QStringLiteral("S%1").arg(tag),
                        QStringLiteral("Поля записи канала и системы %1").arg(tag));
        connect(button, &QAction::triggered, this, [this, tag] { ToolButton2Click(tag); });
        indexButtons_[std::size_t(tag - 1)] = button;
    }
    // These match the defaults, Area::Hourly and index_ 1, so the checked buttons agree with what
    // the first ShowData draws.
    areaButtons_[0]->setChecked(true);
    indexButtons_[0]->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(grid_, 1);
}

void TStatViewForm::LoadData(const StatImage& image) {
    image_ = image;
    // A Vesko-Orla record has the fields of four channels and systems.
    const int indexes = StatTableIndexCount(image_.model);
    // Buttons above the model's count are hidden, not removed. With a count of 4, S5 and S6 are
    // hidden.
    for (int tag = 1; tag <= 6; ++tag)
        indexButtons_[std::size_t(tag - 1)]->setVisible(tag <= indexes);
    ShowData();
}

void TStatViewForm::ToolButtonHClick(int tag) {
    area_ = static_cast<Area>(tag - 1);
    areaButtons_[std::size_t(tag - 1)]->setChecked(true);
    ShowData();
}

void TStatViewForm::ToolButton2Click(int tag) {
    // A tag above the model's count changes nothing, even if a hidden button is triggered from
    // code.
    if (tag > StatTableIndexCount(image_.model)) return;
    index_ = tag;
    indexButtons_[std::size_t(tag - 1)]->setChecked(true);
    ShowData();
}

// The whole table is built again from the stored copy on each call; nothing is kept between
// choices.
void TStatViewForm::ShowData() { grid_->SetCells(StatTable(image_, area_, index_).cells); }

QString TStatViewForm::Cell(int row, int column) const { return grid_->Cell(row, column); }

int TStatViewForm::RowCount() const { return grid_->RowCount(); }

QSize TStatViewForm::sizeHint() const {
    // Every column and some twenty rows; the main window shrinks it to its frame.
    constexpr int kRowsHeight = 400;
    // The width is the grid's full width, so every column fits without scrolling. The height is a
    // fixed amount above the tool bar rather than one counted from the rows.
    return {grid_->FullSize().width(), toolBar_->sizeHint().height() + kRowsHeight};
}

void TStatViewForm::keyPressEvent(QKeyEvent* event) {
    // When CloseOnEscape does not take the key, the event goes on to QWidget as usual.
    if (!CloseOnEscape(this, event)) QWidget::keyPressEvent(event);
}

}  // namespace quorlex
