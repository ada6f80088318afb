#include "stats/ui/chart_pane.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "shell/ui/desktop.h"
#include "shell/ui/widget_kit.h"
#include "stats/stat_file_save.h"

namespace quorlex {

namespace {

// The quantities in the order of the drop-down list, with their units.
struct QuantityText {
    const char* name;
    const char* unit;
};
constexpr QuantityText kQuantities[kChartQuantities] = {
    {"Тепловая энергия, Гкал", "Гкал"}, {"Масса, т", "т"}, {"Объём, м³", "м³"}};

// Bars in cool colours, temperatures in warm ones, so that a line never looks like a bar.
const QColor kBarColors[] = {QColor(0x1f, 0x77, 0xb4), QColor(0x2c, 0xa0, 0x2c),
                             QColor(0x17, 0xbe, 0xcf), QColor(0x7f, 0x7f, 0x7f)};
const QColor kLineColors[] = {QColor(0xd6, 0x27, 0x28), QColor(0xff, 0x7f, 0x0e),
                              QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b)};
const QColor kGapColor(0, 0, 0, 30);

// The legend's font against the chart's.
constexpr double kLegendScale = 0.85;

// Room between two labels under the bars, pixels.
constexpr int kLabelGap = 8;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The smallest and largest value of the series; none when they have no value at all.
std::optional<std::pair<double, double>> Range(const std::vector<ChartSeries>& series) {
    std::optional<std::pair<double, double>> range;
    for (const ChartSeries& s : series)
        for (const std::optional<double>& v : s.values) {
            if (!v) continue;
            range = range ? std::pair(std::min(range->first, *v), std::max(range->second, *v))
                          : std::pair(*v, *v);
        }
    return range;
}

QValueAxis* ValueAxis(const QString& title, double low, double high) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    // A flat range (one value, or none) still gets a scale around it.
    if (high - low < 1e-9) {
        low -= 1;
        high += 1;
    }
    axis->setRange(low, high);
    axis->applyNiceNumbers();
    return axis;
}

// The lines of one series: a line for each run of periods with a value, so that a period
// without one breaks the line. Only the first run shows in the legend.
void AddLines(QChart* chart, const ChartSeries& series, const QColor& color,
              const QList<QAbstractAxis*>& axes) {
    QLineSeries* run = nullptr;
    bool named = false;
    for (std::size_t i = 0; i < series.values.size(); ++i) {
        if (!series.values[i]) {
            run = nullptr;
            continue;
        }
        if (!run) {
            run = new QLineSeries;
            run->setName(Text(series.name));
            run->setPen(QPen(color, 2));
            run->setPointsVisible(true);
            chart->addSeries(run);
            for (QAbstractAxis* axis : axes) run->attachAxis(axis);
            if (named)
                for (QLegendMarker* marker : chart->legend()->markers(run))
                    marker->setVisible(false);
            named = true;
        }
        run->append(double(i), *series.values[i]);
    }
}

// A grey band over each run of periods without a record, from the bottom of the plot to
// its top, on an axis of its own that is not shown.
void AddGapBand(QChart* chart, const std::vector<bool>& missing, QAbstractAxis* categories) {
    if (std::none_of(missing.begin(), missing.end(), [](bool m) { return m; })) return;
    // The band owns its edges: a chart frees the series it holds, not their edges.
    auto* band = new QAreaSeries;
    auto* upper = new QLineSeries(band);
    auto* lower = new QLineSeries(band);
    const double left = -0.5, right = double(missing.size()) - 0.5;
    lower->append(left, 0);
    lower->append(right, 0);
    for (std::size_t i = 0; i < missing.size(); ++i) {
        if (!missing[i] || (i > 0 && missing[i - 1])) continue;
        std::size_t last = i;
        while (last + 1 < missing.size() && missing[last + 1]) ++last;
        upper->append(double(i) - 0.5, 0);
        upper->append(double(i) - 0.5, 1);
        upper->append(double(last) + 0.5, 1);
        upper->append(double(last) + 0.5, 0);
    }
    band->setUpperSeries(upper);
    band->setLowerSeries(lower);
    band->setName(QStringLiteral("Нет записи"));
    band->setBrush(kGapColor);
    band->setPen(Qt::NoPen);
    chart->addSeries(band);
    auto* height = new QValueAxis;
    height->setRange(0, 1);
    chart->addAxis(height, Qt::AlignLeft);
    height->setVisible(false);
    band->attachAxis(categories);
    band->attachAxis(height);
}

}  // namespace

TChartPane::TChartPane(QWidget* parent)
    : QWidget(parent),
      quantity_(Named(new QComboBox(this), QStringLiteral("ChartQuantity"))),
      save_(Named(new QPushButton(QStringLiteral("Сохранить PNG..."), this),
                  QStringLiteral("ButtonSaveChart"))),
      view_(Named(new QChartView(this), QStringLiteral("ChartView"))) {
    setObjectName(QStringLiteral("ChartPane"));
    for (const QuantityText& q : kQuantities) quantity_->addItem(QString::fromUtf8(q.name));
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setMinimumSize(240, 200);

    auto* row = new QHBoxLayout;
    row->addWidget(quantity_, 1);
    row->addWidget(save_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addWidget(view_, 1);

    connect(quantity_, &QComboBox::currentIndexChanged, this, &TChartPane::Draw);
    connect(save_, &QPushButton::clicked, this, &TChartPane::ButtonSaveChartClick);
    Draw();
}

QSize TChartPane::sizeHint() const { return {520, 320}; }

ChartQuantity TChartPane::quantity() const {
    return static_cast<ChartQuantity>(std::max(0, quantity_->currentIndex()));
}

QChart* TChartPane::chart() const { return view_->chart(); }

void TChartPane::Show(const StatWindowModel& window) {
    data_ = BuildConsumptionChart(window);
    const std::uint32_t serial = window.devInfo().serialNumber;
    heading_ = QStringLiteral("%1 № %2, система %3")
                   .arg(Text(std::string(ModelName(window.model()))))
                   .arg(serial)
                   .arg(data_.system);
    fileName_ = QStringLiteral("График %1 система %2.png").arg(serial).arg(data_.system);
    Draw();
}

void TChartPane::Draw() {
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    // A smaller legend keeps its names whole in a small main window.
    QFont legendFont = chart->legend()->font();
    legendFont.setPointSizeF(legendFont.pointSizeF() * kLegendScale);
    chart->legend()->setFont(legendFont);
    periods_ = nullptr;
    labelStep_ = 0;
    if (data_.categories.empty())
        chart->setTitle(QStringLiteral("Выберите в списке день или период"));
    else
        chart->setTitle(heading_ + QStringLiteral("<br>") + Text(data_.period));

    if (!data_.categories.empty()) {
        // Period i lies at x = i; the labels are put on when the plot's width is known.
        periods_ = new QCategoryAxis;
        periods_->setRange(-0.5, double(data_.categories.size()) - 0.5);
        periods_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        periods_->setGridLineVisible(false);
        chart->addAxis(periods_, Qt::AlignBottom);
        AddGapBand(chart, data_.missing, periods_);

        const std::vector<ChartSeries>& bars = data_.barsOf(quantity());
        auto* barSeries = new QBarSeries;
        for (std::size_t k = 0; k < bars.size(); ++k) {
            auto* set = new QBarSet(Text(bars[k].name));
            set->setColor(kBarColors[k % std::size(kBarColors)]);
            // No bar where there is no value; the band tells a missing record from a zero.
            for (const std::optional<double>& v : bars[k].values) set->append(v.value_or(0.0));
            barSeries->append(set);
        }
        chart->addSeries(barSeries);
        const auto range = Range(bars).value_or(std::pair(0.0, 0.0));
        QValueAxis* amounts = ValueAxis(QString::fromUtf8(kQuantities[int(quantity())].unit),
                                        std::min(0.0, range.first), std::max(0.0, range.second));
        chart->addAxis(amounts, Qt::AlignLeft);
        barSeries->attachAxis(periods_);
        barSeries->attachAxis(amounts);

        if (const auto temps = Range(data_.temperatures)) {
            QValueAxis* degrees = ValueAxis(QStringLiteral("°C"), temps->first, temps->second);
            chart->addAxis(degrees, Qt::AlignRight);
            for (std::size_t k = 0; k < data_.temperatures.size(); ++k)
                AddLines(chart, data_.temperatures[k], kLineColors[k % std::size(kLineColors)],
                         {periods_, degrees});
        }
        connect(chart, &QChart::plotAreaChanged, this, &TChartPane::LabelPeriods);
    }

    QChart* old = view_->chart();
    view_->setChart(chart);
    delete old;
    save_->setEnabled(!data_.categories.empty());
    LabelPeriods();
}

void TChartPane::LabelPeriods() {
    if (!periods_ || data_.categories.empty()) return;
    // Every step-th period gets its label, so that the labels never run into each other.
    const QFontMetrics metrics(periods_->labelsFont());
    int widest = 0;
    for (const std::string& label : data_.categories)
        widest = std::max(widest, metrics.horizontalAdvance(Text(label)));
    const double perPeriod =
        std::max(1.0, view_->chart()->plotArea().width()) / double(data_.categories.size());
    const int step = std::max(1, int(std::ceil((widest + kLabelGap) / perPeriod)));
    if (step == labelStep_) return;
    labelStep_ = step;
    for (const QString& label : periods_->categoriesLabels()) periods_->remove(label);
    for (std::size_t i = 0; i < data_.categories.size(); i += std::size_t(step))
        periods_->append(Text(data_.categories[i]), double(i));
}

void TChartPane::ButtonSaveChartClick() {
    const QString path =
        Desktop().SaveFileName(this, QStringLiteral("Сохранить график"), fileName_,
                               QStringLiteral("Рисунок PNG (*.png)"), QStringLiteral("png"));
    if (path.isEmpty()) return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    view_->grab().save(&buffer, "PNG");
    const SaveResult saved =
        SaveFileWhole(QFile::encodeName(path).toStdString(),
                      std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!saved)
        Desktop().Message(
            this, MessageKind::Error,
            QString::fromStdString(CannotCreateMessage(path.toStdString(), saved.error)));
}

}  // namespace quorlex
