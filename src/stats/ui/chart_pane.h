// The consumption chart of a statistics window: the increments of the chosen quantity (heat,
// mass or volume) per hour, day or month as bars, the temperatures as lines on a second axis,
// and a grey band over the periods without a record. It draws what BuildConsumptionChart
// gives for the window's selection and can be saved as a PNG picture.
#pragma once

#include <QWidget>

#include "stats/consumption_chart.h"

class QCategoryAxis;
class QChart;
class QChartView;
class QComboBox;
class QPushButton;

namespace quorlex {

class TChartPane : public QWidget {
    Q_OBJECT

public:
    explicit TChartPane(QWidget* parent = nullptr);

    // Draws the chart of the window's selection, headed by the meter and its system.
    void Show(const StatWindowModel& window);
    // "Сохранить PNG...": the chart as it is shown, into a file the user chooses.
    void ButtonSaveChartClick();

    ChartQuantity quantity() const;
    QChart* chart() const;

    QSize sizeHint() const override;

private:
    void Draw();
    // Labels as many periods as the plot's width has room for.
    void LabelPeriods();

    ConsumptionChart data_;
    QString heading_;   // the meter and the system
    QString fileName_;  // offered for the picture
    QComboBox* quantity_;
    QPushButton* save_;
    QChartView* view_;
    QCategoryAxis* periods_ = nullptr;  // of the chart on show
    int labelStep_ = 0;                 // every how many periods a label stands
};

}  // namespace quorlex
