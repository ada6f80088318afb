/*
 * The read-parameters dialog. Radio buttons choose the scope, two date pickers give a range, two
 * spin boxes give the "last" counts, and three check boxes choose the archives. The constructor
 * builds every control in its default state. The first show picks the scope from the link type and
 * enables only the controls that scope uses. OK gathers State(), passes it through
 * ConfirmReadChoice together with the choice held, stores the result and accepts. Choice()
 * therefore still returns the previous choice after Cancel.
 */
#include "stats/ui/select_stat_form.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "shell/ui/widget_kit.h"
#include "stats/ui/date_bridge.h"
#include "stats/ui/date_picker.h"

namespace quorlex {

namespace {

constexpr int kPeriodDays = 31;  // "За интервал" starts this many days before today

// The pickers start disabled; RadioButtonRangeClick enables them only while the range scope is
// checked.
QDateEdit* Picker(QWidget* parent, const char* name) {
    QDateEdit* picker = MakeDatePicker(parent, QString::fromLatin1(name));
    picker->setEnabled(false);
    return picker;
}

// A count box for the "last" scope, limited to 0 to max and starting at value, disabled until that
// scope is checked.
QSpinBox* Count(QWidget* parent, const char* name, int max, int value) {
    auto* spin = Named(new QSpinBox(parent), name);
    spin->setRange(0, max);
    spin->setValue(value);
    spin->setEnabled(false);
    spin->setMinimumWidth(56);
    return spin;
}

}  // namespace

// The controls start from fixed defaults (range scope, daily archive only, 24 hours, 30 days);
// previous is kept only in choice_ and is not shown in the controls.
TSelectStatForm::TSelectStatForm(bool modemLink, bool autoDecDate, const ReadChoice& previous,
                                 QWidget* parent)
    : QDialog(parent),
      modemLink_(modemLink),
      autoDecDate_(autoDecDate),
      choice_(previous),
      all_(Named(new QRadioButton(QStringLiteral("Вся статистика"), this), "RadioButtonAll")),
      range_(Named(new QRadioButton(QStringLiteral("За интервал"), this), "RadioButtonRange")),
      last_(Named(new QRadioButton(QStringLiteral("Последних"), this), "RadioButtonLast")),
      begPicker_(Picker(this, "BegPicker")),
      endPicker_(Picker(this, "EndPicker")),
      lastHours_(Count(this, "EditH", 864, 24)),
      lastDays_(Count(this, "EditD", 368, 30)),
      readHours_(Named(new QCheckBox(QStringLiteral("Часовые"), this), "CheckBoxH")),
      readDays_(Named(new QCheckBox(QStringLiteral("Суточные"), this), "CheckBoxD")),
      readMonths_(Named(new QCheckBox(QStringLiteral("Месячные"), this), "CheckBoxM")) {
    setObjectName(QStringLiteral("SelectStatForm"));
    setWindowTitle(QStringLiteral("Параметры чтения"));
    // Removes the context-help button from the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    range_->setChecked(true);
    readDays_->setChecked(true);

    // All three radio buttons share one handler, which reads the checked states rather than the
    // sender.
    for (QRadioButton* button : {all_, range_, last_})
        connect(button, &QRadioButton::clicked, this, &TSelectStatForm::RadioButtonRangeClick);
    // Both pickers share one handler, so a change to either end can pull the end picker up to the
    // start.
    for (QDateEdit* picker : {begPicker_, endPicker_})
        connect(picker, &QDateEdit::dateChanged, this, &TSelectStatForm::BegPickerChange);

    auto* grid = new QGridLayout;
    grid->addWidget(all_, 0, 0);
    grid->addWidget(range_, 1, 0);
    auto* period = new QHBoxLayout;
    period->addWidget(Named(new QLabel(QStringLiteral("с"), this), "LabelS"));
    period->addWidget(begPicker_);
    period->addWidget(Named(new QLabel(QStringLiteral("по"), this), "LabelPo"));
    period->addWidget(endPicker_);
    period->addStretch();
    grid->addLayout(period, 1, 1);
    grid->addWidget(last_, 2, 0);
    auto* counts = new QHBoxLayout;
    counts->addWidget(lastHours_);
    counts->addWidget(Named(new QLabel(QStringLiteral("час., "), this), "Label1"));
    counts->addWidget(lastDays_);
    counts->addWidget(Named(new QLabel(QStringLiteral("сут. записей "), this), "Label2"));
    counts->addStretch();
    grid->addLayout(counts, 2, 1);

    auto* areas = new QHBoxLayout;
    areas->addWidget(readHours_);
    areas->addWidget(readDays_);
    areas->addWidget(readMonths_);
    areas->addStretch();
    // OK is the default button, so Enter confirms; Cancel is not auto-default, so giving it focus
    // does not make it the default.
    auto* ok = Named(new QPushButton(QStringLiteral("O&K"), this), "OKButton");
    ok->setDefault(true);
    auto* cancel = Named(new QPushButton(QStringLiteral("Отмена"), this), "CancelButton");
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TSelectStatForm::OKButtonClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    areas->addWidget(ok);
    areas->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addLayout(areas);
    setMinimumSize(376, 120);
}

// FormShow runs only on the first show, so showing the same dialog again does not reset the scope
// or the dates already set.
void TSelectStatForm::showEvent(QShowEvent* event) {
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TSelectStatForm::FormShow() {
    // A modem link preselects the last records, any other link the range, whatever was checked
    // before.
    if (modemLink_) {
        last_->setChecked(true);
    } else {
        range_->setChecked(true);
    }
    // Called directly because setChecked from code emits no clicked signal.
    RadioButtonRangeClick();
}

void TSelectStatForm::RadioButtonRangeClick() {
    const bool range = range_->isChecked();
    const bool last = last_->isChecked();
    begPicker_->setEnabled(range);
    endPicker_->setEnabled(range);
    lastHours_->setEnabled(last);
    lastDays_->setEnabled(last);
    // Every time the range scope is clicked, the pickers are reset to the kPeriodDays days ending
    // today. The blockers keep BegPickerChange from running between the two setDate calls, while
    // the start still holds its old date.
    if (range) {
        const QDate today = QDate::currentDate();
        const QSignalBlocker blockBeg(begPicker_);
        const QSignalBlocker blockEnd(endPicker_);
        endPicker_->setDate(today);
        begPicker_->setDate(today.addDays(-kPeriodDays));
    }
    if (last) lastHours_->setFocus();
}

// Only the shown end date changes here: an end before the start is set to the start. The blocker
// stops dateChanged from calling this handler again.
void TSelectStatForm::BegPickerChange() {
    const PickerRange range =
        RangeOfPickers(ToDate(begPicker_->date()), ToDate(endPicker_->date()));
    if (range.endMoved) {
        const QSignalBlocker block(endPicker_);
        endPicker_->setDate(begPicker_->date());
    }
}

ReadDialogState TSelectStatForm::State() const {
    ReadDialogState state;
    // Any state with neither All nor Last checked counts as Range.
    state.scope = all_->isChecked()    ? ReadScope::All
                  : last_->isChecked() ? ReadScope::Last
                                       : ReadScope::Range;
    state.hours = readHours_->isChecked();
    state.days = readDays_->isChecked();
    state.months = readMonths_->isChecked();
    state.begDate = ToDate(begPicker_->date());
    state.endDate = ToDate(endPicker_->date());
    state.lastHours = lastHours_->value();
    state.lastDays = lastDays_->value();
    state.autoDecDate = autoDecDate_;
    return state;
}

// Running the picker check first makes the end picker agree with the range that ConfirmReadChoice
// computes; choice_ changes only here.
void TSelectStatForm::OKButtonClick() {
    BegPickerChange();
    choice_ = ConfirmReadChoice(State(), choice_);
    accept();
}

}  // namespace quorlex
