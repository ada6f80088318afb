// "Параметры чтения": asked before every statistics read; which archives to read and how much
// of them: everything, the last records, or a range of days.
#pragma once

#include <QDialog>

#include "stats/ui/read_choice.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace quorlex {

class TSelectStatForm : public QDialog {
    Q_OBJECT

public:
    // modemLink: the link is a modem ("ConnectMode" 1); previous: the choice in force.
    TSelectStatForm(bool modemLink, bool autoDecDate, const ReadChoice& previous,
                    QWidget* parent = nullptr);

    // The choice after OK (the previous one otherwise).
    const ReadChoice& Choice() const { return choice_; }
    ReadDialogState State() const;

    void FormShow();
    void RadioButtonRangeClick();
    void BegPickerChange();
    void OKButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool modemLink_;
    bool autoDecDate_;
    bool shown_ = false;
    ReadChoice choice_;

    QRadioButton* all_;
    QRadioButton* range_;
    QRadioButton* last_;
    QDateEdit* begPicker_;
    QDateEdit* endPicker_;
    QSpinBox* lastHours_;
    QSpinBox* lastDays_;
    QCheckBox* readHours_;
    QCheckBox* readDays_;
    QCheckBox* readMonths_;
};

}  // namespace quorlex
