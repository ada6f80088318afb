// The statistics window: one statistics image with its list of days, the period pickers, the
// system buttons and the data type. It holds no logic of its own: every action goes to its
// StatWindowModel and the widgets then show the model's state.
#pragma once

#include <QWidget>
#include <array>

#include "stats/stat_window_model.h"

class QButtonGroup;
class QDateEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace quorlex {

class TChartPane;

class TStatChildFrm : public QWidget {
    Q_OBJECT

public:
    explicit TStatChildFrm(StatWindowSettings settings, QWidget* parent = nullptr);

    // Takes the image: data flag, record index and list.
    void Fill(StatImage image);
    // New values of the hidden options: they apply from the next fill of the list.
    void SetSettings(StatWindowSettings settings) { model_.SetSettings(settings); }
    // Shows another data type as if its radio button had been clicked.
    void ShowDataType(DataType type);

    QSize sizeHint() const override;

    const StatWindowModel& model() const { return model_; }
    bool hasData() const { return model_.hasData(); }

    // The handlers of the window's controls, callable as the user would trigger them.
    void BegDatePickerChange();
    void StatListBoxClick();
    void StatListBoxDblClick();
    void RadioButtonHClick();
    void ButtonS1Click(int tag);
    void ButtonMakeReportClick();
    void SetReportBusy(bool busy);
    // "График": shows or hides the consumption chart of the selection beside the controls.
    void ButtonChartClick(bool shown);
    // "Экспорт...": the records of the selection into a CSV or JSON file.
    void ButtonExportRecordsClick();

    TChartPane* chartPane() const { return chart_; }

signals:
    // The window is being closed: the main window's view commands follow.
    void closing();
    // "Создать отчет" (also a double click on an hourly line).
    void makeReport();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* ListGroup();
    QWidget* PeriodGroup();
    QWidget* SystemGroup();
    QWidget* TypeGroup();

    // The widgets take the model's state; their signals are held meanwhile.
    void ShowList();
    void ShowSelection();
    void ShowPickers();
    void ShowSystems();
    // The selection, the period, the data type or the system changed: the chart follows.
    void ShowChart();
    // The window grows to the width of the frame around it for the chart, and gives the room
    // back when the chart goes.
    void MakeRoomForChart(bool shown);

    StatWindowModel model_;
    QListWidget* list_;
    QDateEdit* begPicker_;
    QDateEdit* endPicker_;
    QPushButton* makeReport_;
    QButtonGroup* systems_;
    std::array<QToolButton*, kMaxSystems> systemButtons_{};
    QRadioButton* hourly_;
    QRadioButton* daily_;
    QRadioButton* monthly_;
    QPushButton* chartButton_;
    QPushButton* exportButton_;
    TChartPane* chart_;
    QRect geometryBeforeChart_;
};

}  // namespace quorlex
