/*
 * The statistics child window. It builds its controls, passes each user action to its
 * StatWindowModel, then redraws the widgets from the model's state through the Show methods. Those
 * methods hold widget signals while they redraw, so the redraw does not run the handlers again.
 * The chart pane stays hidden until "График" is checked; from then on it follows each change, and
 * the window grows to make room for it and returns to its earlier geometry when the chart is
 * hidden. Report requests and closing leave the window as signals.
 */
#include "stats/ui/stat_child_frm.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/ui/widget_kit.h"
#include "stats/ui/chart_pane.h"
#include "stats/ui/date_bridge.h"
#include "stats/ui/date_picker.h"
#include "stats/ui/records_export_command.h"

namespace quorlex {

namespace {

// The share of the main window's free height, in percent, that a window showing its chart takes.
constexpr int kChartHeightShare = 60;

// These pickers open a calendar popup and start enabled; ShowList sets whether the end picker is
// enabled, following the model.
QDateEdit* Picker(QWidget* parent, const char* name) {
    QDateEdit* picker = MakeDatePicker(parent, QString::fromLatin1(name));
    picker->setCalendarPopup(true);
    return picker;
}

}  // namespace

// model_ is declared first, so it is built, with today's date and the settings, before any widget.
TStatChildFrm::TStatChildFrm(StatWindowSettings settings, QWidget* parent)
    : QWidget(parent),
      model_(ToDate(QDate::currentDate()), settings),
      list_(Named(new QListWidget(this), QStringLiteral("StatListBox"))),
      begPicker_(Picker(this, "BegDatePicker")),
      endPicker_(Picker(this, "EndDatePicker")),
      makeReport_(Named(new QPushButton(QStringLiteral("Создать отчет"), this),
                        QStringLiteral("ButtonMakeReport"))),
      systems_(new QButtonGroup(this)),
      hourly_(
          Named(new QRadioButton(QStringLiteral("Часовые"), this), QStringLiteral("RadioButtonH"))),
      daily_(Named(new QRadioButton(QStringLiteral("Суточные"), this),
                   QStringLiteral("RadioButtonD"))),
      monthly_(Named(new QRadioButton(QStringLiteral("Месячные"), this),
                     QStringLiteral("RadioButtonM"))),
      chartButton_(
          Named(new QPushButton(QStringLiteral("График"), this), QStringLiteral("ButtonChart"))),
      exportButton_(Named(new QPushButton(QStringLiteral("Экспорт..."), this),
                          QStringLiteral("ButtonExportRecords"))),
      chart_(new TChartPane(this)) {
    setObjectName(QStringLiteral("StatChildFrm"));
    daily_->setChecked(true);

    connect(list_, &QListWidget::itemSelectionChanged, this, &TStatChildFrm::StatListBoxClick);
    connect(list_, &QListWidget::itemDoubleClicked, this, &TStatChildFrm::StatListBoxDblClick);
    for (QDateEdit* picker : {begPicker_, endPicker_})
        connect(picker, &QDateEdit::dateChanged, this, &TStatChildFrm::BegDatePickerChange);
    for (QRadioButton* button : {hourly_, daily_, monthly_})
        connect(button, &QRadioButton::clicked, this, &TStatChildFrm::RadioButtonHClick);
    connect(makeReport_, &QPushButton::clicked, this, &TStatChildFrm::ButtonMakeReportClick);
    // The chart button is checkable and connected through toggled, so clicks and ButtonChartClick
    // calls share one path.
    chartButton_->setCheckable(true);
    chartButton_->setToolTip(QStringLiteral("График потребления за период"));
    exportButton_->setToolTip(QStringLiteral("Записи периода в файл CSV или JSON"));
    connect(chartButton_, &QPushButton::toggled, this, &TStatChildFrm::ButtonChartClick);
    connect(exportButton_, &QPushButton::clicked, this, &TStatChildFrm::ButtonExportRecordsClick);
    // The chart starts hidden; its stretch of 4 against the list's 1 counts only while it is
    // visible.
    chart_->hide();

    auto* right = new QVBoxLayout;
    right->addWidget(PeriodGroup());
    right->addWidget(SystemGroup());
    right->addWidget(TypeGroup());
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(ListGroup(), 1);
    layout->addLayout(right);
    layout->addWidget(chart_, 4);

    // ShowList also sets the end picker's enabled state and the list selection; the pickers and
    // system buttons follow from the model.
    ShowList();
    ShowPickers();
    ShowSystems();
}

QWidget* TStatChildFrm::ListGroup() {
    auto* group = new QGroupBox(QStringLiteral("Статистика"), this);
    auto* layout = new QVBoxLayout(group);
    list_->setMinimumWidth(110);
    layout->addWidget(list_);
    return group;
}

QWidget* TStatChildFrm::PeriodGroup() {
    auto* group = new QGroupBox(QStringLiteral("Период"), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Начальная дата"), group), 0, 0);
    grid->addWidget(begPicker_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Конечная дата"), group), 1, 0);
    grid->addWidget(endPicker_, 1, 1);
    grid->addWidget(makeReport_, 2, 0, 1, 2);
    grid->addWidget(chartButton_, 3, 0);
    grid->addWidget(exportButton_, 3, 1);
    return group;
}

QWidget* TStatChildFrm::SystemGroup() {
    auto* group = new QGroupBox(QStringLiteral("Система"), this);
    auto* row = new QHBoxLayout(group);
    systems_->setExclusive(true);
    // Buttons get ids 1 to kMaxSystems, the system numbers the model uses, while systemButtons_ is
    // indexed from 0, so system n is systemButtons_[n - 1]; idClicked passes the id to
    // ButtonS1Click.
    for (int s = 0; s < kMaxSystems; ++s) {
        auto* button = Named(new QToolButton(group), QStringLiteral("ButtonS%1").arg(s + 1));
        button->setText(QString::number(s + 1));
        button->setCheckable(true);
        button->setFixedSize(24, 22);
        systems_->addButton(button, s + 1);
        systemButtons_[s] = button;
        row->addWidget(button);
    }
    row->addStretch();
    connect(systems_, &QButtonGroup::idClicked, this, &TStatChildFrm::ButtonS1Click);
    return group;
}

QWidget* TStatChildFrm::TypeGroup() {
    auto* group = new QGroupBox(QStringLiteral("Тип данных"), this);
    auto* column = new QVBoxLayout(group);
    column->addWidget(hourly_);
    column->addWidget(daily_);
    column->addWidget(monthly_);
    return group;
}

QSize TStatChildFrm::sizeHint() const {
    // The window's design size, or what its controls need when that is more.
    return QSize(381, 308).expandedTo(minimumSizeHint());
}

// Fill redraws the list, the systems and the chart from the new image; the pickers are not redrawn
// here.
void TStatChildFrm::Fill(StatImage image) {
    model_.Fill(std::move(image));
    ShowList();
    ShowSystems();
    ShowChart();
}

void TStatChildFrm::ShowList() {
    // The blocker keeps clear and addItem from reaching StatListBoxClick through
    // itemSelectionChanged.
    const QSignalBlocker block(list_);
    list_->clear();
    for (const std::string& line : model_.lines()) list_->addItem(QString::fromStdString(line));
    list_->setSelectionMode(model_.multiSelect() ? QAbstractItemView::ExtendedSelection
                                                 : QAbstractItemView::SingleSelection);
    endPicker_->setEnabled(model_.endDateEnabled());
    ShowSelection();
}

void TStatChildFrm::ShowSelection() {
    const QSignalBlocker block(list_);
    const std::vector<bool>& selected = model_.selection();
    int last = -1;
    for (int row = 0; row < list_->count(); ++row) {
        // Rows beyond the model's selection vector show as unselected, and the view scrolls to the
        // last selected row.
        const bool on = std::size_t(row) < selected.size() && selected[row];
        list_->item(row)->setSelected(on);
        if (on) last = row;
    }
    if (last >= 0) list_->scrollToItem(list_->item(last));
}

void TStatChildFrm::ShowPickers() {
    const QSignalBlocker blockBeg(begPicker_);
    const QSignalBlocker blockEnd(endPicker_);
    begPicker_->setDate(ToQDate(model_.begDate()));
    endPicker_->setDate(ToQDate(model_.endDate()));
}

void TStatChildFrm::ShowSystems() {
    const auto visible = model_.systemButtonsVisible();
    for (int s = 0; s < kMaxSystems; ++s) systemButtons_[s]->setVisible(visible[s]);
    // The model's current system is taken to be 1 to kMaxSystems, so that the index stays inside
    // systemButtons_.
    systemButtons_[model_.currentSystem() - 1]->setChecked(true);
}

// The model may adjust the period it is given, so both pickers are redrawn from it under blockers,
// and the list selection follows the new period.
void TStatChildFrm::BegDatePickerChange() {
    model_.SetPeriod(ToDate(begPicker_->date()), ToDate(endPicker_->date()));
    ShowPickers();
    ShowSelection();
    ShowChart();
}

// The selected rows are collected in list order, and the model derives the period from them.
void TStatChildFrm::StatListBoxClick() {
    std::vector<int> lines;
    for (int row = 0; row < list_->count(); ++row)
        if (list_->item(row)->isSelected()) lines.push_back(row);
    model_.SelectLines(lines);
    model_.SetPeriodFromSelection();
    ShowPickers();
    ShowChart();
}

void TStatChildFrm::StatListBoxDblClick() {
    // A double click makes a report only for hourly data, and only while the report button is
    // enabled.
    if (model_.dataType() == DataType::Hourly && makeReport_->isEnabled()) ButtonMakeReportClick();
}

void TStatChildFrm::RadioButtonHClick() {
    // Neither hourly nor monthly checked means daily.
    const DataType checked = hourly_->isChecked()    ? DataType::Hourly
                             : monthly_->isChecked() ? DataType::Monthly
                                                     : DataType::Daily;
    model_.SetDataType(checked);
    ShowList();
    ShowPickers();
    ShowChart();
}

void TStatChildFrm::ShowDataType(DataType type) {
    if (type == model_.dataType()) return;  // the list and the period stay as they are
    QRadioButton* button = type == DataType::Hourly    ? hourly_
                           : type == DataType::Monthly ? monthly_
                                                       : daily_;
    // The button is checked from code, which emits no clicked signal, so the handler is called
    // directly.
    button->setChecked(true);
    RadioButtonHClick();
}

void TStatChildFrm::ButtonS1Click(int tag) {
    model_.SelectSystem(tag);
    // A press refused while a report is being made springs back.
    systemButtons_[model_.currentSystem() - 1]->setChecked(true);
    // The chart is redrawn for the system the model actually holds.
    ShowChart();
}

void TStatChildFrm::ButtonMakeReportClick() { emit makeReport(); }

void TStatChildFrm::SetReportBusy(bool busy) { model_.SetReportBusy(busy); }

void TStatChildFrm::ShowChart() {
    // A hidden chart is not redrawn, which is why ButtonChartClick calls ShowChart when the chart
    // appears.
    if (chartButton_->isChecked()) chart_->Show(model_);
}

void TStatChildFrm::ButtonChartClick(bool shown) {
    // The blocker stops setChecked from emitting toggled again when this handler is called
    // directly with a value.
    const QSignalBlocker block(chartButton_);
    chartButton_->setChecked(shown);
    chart_->setVisible(shown);
    ShowChart();
    MakeRoomForChart(shown);
}

void TStatChildFrm::MakeRoomForChart(bool shown) {
    // Inside the main window the frame is the child window's; standing alone, the window.
    QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    // A maximized or minimized frame is left as it is, and geometryBeforeChart_ is not touched.
    if (frame->isMaximized() || frame->isMinimized()) return;
    if (!shown) {
        // The geometry is restored only when one was saved on showing; it is then cleared.
        if (geometryBeforeChart_.isValid()) frame->setGeometry(geometryBeforeChart_);
        geometryBeforeChart_ = QRect();
        return;
    }
    geometryBeforeChart_ = frame->geometry();
    const QWidget* around = frame->parentWidget();
    // The parent's rect is in the same coordinates as the frame's geometry; a frame with no parent
    // uses the screen's available area.
    const QRect room = around ? around->rect() : frame->screen()->availableGeometry();
    // The whole width of the frame around, and a good part of its height: in a large main
    // window the chart gets a large share, in a small one all there is.
    const int height = std::max(
        {frame->height(), chart_->sizeHint().height(), room.height() * kChartHeightShare / 100});
    QRect grown(room.left(), frame->y(), room.width(), std::min(height, room.height()));
    // Because the height is never more than room.height(), the upper bound is never below
    // room.top(). With a room from 0 to 799, a height of 480 and a frame at y 500, the frame moves
    // up to y 320.
    grown.moveTop(std::clamp(grown.top(), room.top(), room.bottom() + 1 - grown.height()));
    frame->setGeometry(grown);
}

void TStatChildFrm::ButtonExportRecordsClick() { ExportRecords(this, model_); }

void TStatChildFrm::closeEvent(QCloseEvent* event) {
    // closing is emitted before the base closeEvent handles the event.
    emit closing();
    QWidget::closeEvent(event);
}

}  // namespace quorlex
