// The consumption chart and the records export of the statistics window, driven as the user
// drives them: the chart shows what the toolkit-free chart of the selection holds and follows
// the list, the system buttons and the quantity; the export and the picture reach their files.
#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <sstream>

#include "fake_desktop.h"
#include "gui_support.h"
#include "stats/records_csv.h"
#include "stats/records_json.h"
#include "stats/ui/chart_pane.h"
#include "stats/ui/stat_child_frm.h"

namespace quorlex::test {
namespace {

// Keeps, in the chart's own order, each series whose dynamic type is Series; qobject_cast drops
// every other kind.
template <class Series>
QList<Series*> SeriesOf(const QChart& chart) {
    QList<Series*> found;
    for (QAbstractSeries* series : chart.series())
        if (auto* s = qobject_cast<Series*>(series)) found << s;
    return found;
}

// The bars as the chart draws them: the set's name and its values.
std::vector<std::pair<QString, std::vector<double>>> Bars(const QChart& chart) {
    // Gives one pair per bar set, walking every bar series and, within each, its sets in order.
    std::vector<std::pair<QString, std::vector<double>>> bars;
    for (QBarSeries* series : SeriesOf<QBarSeries>(chart))
        for (QBarSet* set : series->barSets()) {
            std::vector<double> values;
            for (int i = 0; i < set->count(); ++i) values.push_back(set->at(i));
            bars.emplace_back(set->label(), values);
        }
    return bars;
}

// The same from the chart of the window's selection, no value drawn as no bar.
std::vector<std::pair<QString, std::vector<double>>> ExpectedBars(const StatWindowModel& model,
                                                                  ChartQuantity quantity) {
    std::vector<std::pair<QString, std::vector<double>>> bars;
    const ConsumptionChart chart = BuildConsumptionChart(model);
    for (const ChartSeries& s : chart.barsOf(quantity)) {
        std::vector<double> values;
        // A missing value becomes 0.0, so the vector compares element by element with what Bars
        // reads back from the drawn sets.
        for (const std::optional<double>& v : s.values) values.push_back(v.value_or(0.0));
        bars.emplace_back(QString::fromStdString(s.name), values);
    }
    return bars;
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string ReadText(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test starts from a Brena fixture of 60 days that is already shown. The tests below select
// days of March 2008 from its daily list.
class ChartWindowTest : public ::testing::Test {
protected:
    void SetUp() override { Fill(FixtureImage(Model::Brena, 60)); }

    // The window must be shown, or the visibility checks on the chart pane would fail whatever the
    // button did.
    void Fill(StatImage image) {
        window.Fill(std::move(image));
        window.show();
    }
    // Lines of the list by their text, as a user selects them with the mouse.
    void SelectRows(const QStringList& rows) {
        QListWidget* list = Find<QListWidget>(window, "StatListBox");
        // The selection is cleared first, so it ends up holding exactly the rows given. A text
        // with no matching row is ignored.
        list->clearSelection();
        for (int row = 0; row < list->count(); ++row)
            if (rows.contains(list->item(row)->text())) list->item(row)->setSelected(true);
    }
    void ShowChart() { Find<QPushButton>(window, "ButtonChart")->click(); }
    QChart& Chart() { return *window.chartPane()->chart(); }
    // Returns an empty list when there is no horizontal axis or the first one is not a category
    // axis, so a chart with nothing selected still compares.
    QStringList Labels() {
        const QList<QAbstractAxis*> axes = Chart().axes(Qt::Horizontal);
        auto* periods = axes.isEmpty() ? nullptr : qobject_cast<QCategoryAxis*>(axes.front());
        return periods ? periods->categoriesLabels() : QStringList();
    }

    TStatChildFrm window{StatWindowSettings{}};
};

// ButtonChart toggles the pane and stays checked while it shows. Three days give two bar sets, ΔQ1
// first, each with three values.
TEST_F(ChartWindowTest, HiddenUntilAskedForThenShowsTheSelection) {
    TChartPane* pane = window.chartPane();
    EXPECT_FALSE(pane->isVisible());
    SelectRows({"10.03.08", "11.03.08", "12.03.08"});
    ShowChart();
    EXPECT_TRUE(pane->isVisible());
    EXPECT_TRUE(Find<QPushButton>(window, "ButtonChart")->isChecked());
    EXPECT_EQ(Chart().title(), "Vesko-Brena № 12345, система 1<br>10.03.2008 – 12.03.2008");
    EXPECT_EQ(Bars(Chart()), ExpectedBars(window.model(), ChartQuantity::Heat));
    ASSERT_EQ(Bars(Chart()).size(), 2u);
    EXPECT_EQ(Bars(Chart())[0].first, "ΔQ1");
    EXPECT_EQ(Bars(Chart())[0].second.size(), 3u);
    EXPECT_GT(Bars(Chart())[0].second[1], 0.0);

    // A second click on the same button hides the pane again.
    ShowChart();
    EXPECT_FALSE(pane->isVisible());
}

// With nothing selected, the title asks for a selection, no bars are drawn and saving is disabled.
TEST_F(ChartWindowTest, FollowsTheListSelection) {
    ShowChart();
    EXPECT_EQ(Chart().title(), "Выберите в списке день или период");
    EXPECT_TRUE(Bars(Chart()).empty());
    EXPECT_FALSE(Find<QPushButton>(window, "ButtonSaveChart")->isEnabled());

    SelectRows({"01.03.08", "02.03.08", "03.03.08", "04.03.08", "05.03.08"});
    EXPECT_EQ(Bars(Chart()), ExpectedBars(window.model(), ChartQuantity::Heat));
    EXPECT_EQ(Bars(Chart())[0].second.size(), 5u);
    EXPECT_TRUE(Labels().contains("01.03"));
    EXPECT_TRUE(Find<QPushButton>(window, "ButtonSaveChart")->isEnabled());

    // The chart is rebuilt on every selection change: one day gives one bar per set and a single
    // label.
    SelectRows({"16.03.08"});
    EXPECT_EQ(Bars(Chart())[0].second.size(), 1u);
    EXPECT_EQ(Labels(), QStringList{"16.03"});

    // The hourly list keeps the day: its 24 hours.
    window.ShowDataType(DataType::Hourly);
    // Switching to the hourly list keeps the selected day, so the bars now hold its hours.
    EXPECT_EQ(Bars(Chart())[0].second.size(), 24u);
    EXPECT_EQ(Bars(Chart()), ExpectedBars(window.model(), ChartQuantity::Heat));
}

// The bars of system 1 are kept so that they can be compared after the system button switches to
// system 2.
TEST_F(ChartWindowTest, FollowsTheSystemButtonsAndTheQuantity) {
    SelectRows({"10.03.08", "11.03.08"});
    ShowChart();
    const auto heating = Bars(Chart());
    Find<QToolButton>(window, "ButtonS2")->click();
    EXPECT_EQ(window.model().currentSystem(), 2);
    EXPECT_EQ(Chart().title(), "Vesko-Brena № 12345, система 2<br>10.03.2008 – 11.03.2008");
    EXPECT_EQ(Bars(Chart()), ExpectedBars(window.model(), ChartQuantity::Heat));
    EXPECT_NE(Bars(Chart()), heating);

    QComboBox* quantity = Find<QComboBox>(*window.chartPane(), "ChartQuantity");
    EXPECT_EQ(quantity->count(), 3);
    // Index 2 is the third of the three quantities, volume, and its first set is ΔV1.
    quantity->setCurrentIndex(2);
    EXPECT_EQ(window.chartPane()->quantity(), ChartQuantity::Volume);
    EXPECT_EQ(Bars(Chart()), ExpectedBars(window.model(), ChartQuantity::Volume));
    EXPECT_EQ(Bars(Chart())[0].first, "ΔV1");
    // The quantity stays when the selection changes.
    SelectRows({"12.03.08"});
    EXPECT_EQ(Bars(Chart()), ExpectedBars(window.model(), ChartQuantity::Volume));
}

// Each temperature is a line with one point per bar, at x equal to the bar's index, attached last
// to an axis on the right.
TEST_F(ChartWindowTest, TemperaturesAreLinesOnTheirOwnAxis) {
    SelectRows({"10.03.08", "11.03.08", "12.03.08"});
    ShowChart();
    const ConsumptionChart expected = BuildConsumptionChart(window.model());
    const QList<QLineSeries*> lines = SeriesOf<QLineSeries>(Chart());
    ASSERT_EQ(lines.size(), 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(lines[k]->name().toStdString(), expected.temperatures[k].name);
        ASSERT_EQ(lines[k]->count(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(lines[k]->at(i).x(), i);
            EXPECT_DOUBLE_EQ(lines[k]->at(i).y(), *expected.temperatures[k].values[i]);
        }
        EXPECT_EQ(lines[k]->attachedAxes().back()->alignment(), Qt::AlignRight);
    }
    EXPECT_TRUE(SeriesOf<QAreaSeries>(Chart()).isEmpty());  // no record is missing
}

// In leap 2008, 17.01 plus 54 days is 11.03: 14 days to 31.01, 29 more to 29.02, and 11 more to
// 11.03.
TEST_F(ChartWindowTest, AMissingRecordIsAGreyBandAndBreaksTheLines) {
    StatImage image = FixtureImage(Model::Brena, 60);
    // The daily record that closes 11.03.08 (60 days from 17.01.08, one slot a day).
    fixtures::BreakChecksum(fixtures::RecordAt(image.flash, Model::Brena, 864 + 54));
    Fill(std::move(image));
    ShowChart();
    QListWidget* list = Find<QListWidget>(window, "StatListBox");
    // The damaged day drops out of the list, so selecting 10.03 and 12.03 gives a period that
    // spans the gap.
    ASSERT_TRUE(list->findItems("11.03.08", Qt::MatchExactly).isEmpty());
    SelectRows({"10.03.08", "12.03.08"});  // the period 10.03 to 12.03
    ASSERT_EQ(window.model().endDate(), Date(std::chrono::year{2008} / 3 / 12));

    const QList<QAreaSeries*> bands = SeriesOf<QAreaSeries>(Chart());
    ASSERT_EQ(bands.size(), 1);
    EXPECT_EQ(bands[0]->name(), "Нет записи");
    const QList<QPointF> edge = bands[0]->upperSeries()->points();
    // The band covers bar index 1, running from x 0.5 to 1.5 between its neighbours at 0 and 2,
    // and from 0 to 1 in height.
    EXPECT_EQ(edge, (QList<QPointF>{{0.5, 0}, {0.5, 1}, {1.5, 1}, {1.5, 0}}));
    // The missing day is index 1 of three; every set has 0 there because no value is drawn as no
    // bar.
    for (const auto& [name, values] : Bars(Chart()))
        EXPECT_EQ(values[1], 0.0) << name.toStdString();

    // Each temperature is two lines around the gap; the legend names it once.
    int runsOfT1 = 0, markedT1 = 0;
    // t1 is split into two runs of one point each, before and after the gap. Only one of their
    // legend markers is visible.
    for (QLineSeries* line : SeriesOf<QLineSeries>(Chart())) {
        if (line->name() != "t1") continue;
        ++runsOfT1;
        EXPECT_EQ(line->count(), 1);
        for (QLegendMarker* marker : Chart().legend()->markers(line))
            markedT1 += marker->isVisible();
    }
    EXPECT_EQ(runsOfT1, 2);
    EXPECT_EQ(markedT1, 1);
}

// The period is 10.02 to 11.03.2008 inclusive: 20 days of February plus 11 of March, 31 bars.
TEST_F(ChartWindowTest, ALongPeriodLabelsAsManyDaysAsThereIsRoomFor) {
    SelectRows({"10.02.08", "11.03.08"});
    window.BegDatePickerChange();
    // The window widens for the chart as far as the screen allows; then it is made narrow.
    ShowChart();
    ASSERT_EQ(Bars(Chart())[0].second.size(), 31u);
    window.resize(700, 400);
    // Waits because the plot area follows a resize only after the layout runs.
    ASSERT_TRUE(WaitFor([&] { return Chart().plotArea().width() < 500; }));
    const QStringList narrow = Labels();
    EXPECT_EQ(narrow.front(), "10.02");
    EXPECT_LT(narrow.size(), 31);
    window.resize(1800, 600);
    // After widening, the axis must label more days than it did when narrow.
    ASSERT_TRUE(WaitFor([&] { return Labels().size() > narrow.size(); }));
}

// FakeDesktop answers the save dialog with the queued name and records the filter, the suffix and
// the preset name it was offered.
TEST_F(ChartWindowTest, SavesTheChartAsAPicture) {
    FakeDesktop desktop;
    testing::TempDir dir;
    const QString path = QString::fromStdString((dir.path() / "chart.png").string());
    SelectRows({"10.03.08", "11.03.08"});
    ShowChart();
    desktop.saveNames.push_back(path);
    Find<QPushButton>(*window.chartPane(), "ButtonSaveChart")->click();
    EXPECT_EQ(desktop.saveFilters, QStringList{"Рисунок PNG (*.png)"});
    EXPECT_EQ(desktop.saveSuffixes, QStringList{"png"});
    EXPECT_EQ(desktop.savePresets, QStringList{"График 12345 система 1.png"});
    const QImage picture(path, "PNG");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), Find<QChartView>(*window.chartPane(), "ChartView")->size());
    EXPECT_TRUE(desktop.messages.empty());

    // A folder that is not there: the reason, and nothing written.
    desktop.saveNames.push_back(QString::fromStdString((dir.path() / "none" / "c.png").string()));
    // Calls the slot directly, as the click above did through the button.
    window.chartPane()->ButtonSaveChartClick();
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(desktop.messages[0].text.startsWith("Невозможно создать файл"));
}

// --- export ------------------------------------------------------------------------------------

class ExportTest : public ChartWindowTest {
protected:
    // The export goes through the desktop's save dialog, which returns the names queued in
    // desktop.saveNames.
    void Export() { Find<QPushButton>(window, "ButtonExportRecords")->click(); }
    QString Path(const char* name) { return QString::fromStdString((dir.path() / name).string()); }

    FakeDesktop desktop;
    testing::TempDir dir;
};

// The export follows the selected system: the preset name says system 2 after ButtonS2.
TEST_F(ExportTest, WritesTheSelectionsRecordsAsCsv) {
    SelectRows({"10.03.08", "11.03.08", "12.03.08"});
    Find<QToolButton>(window, "ButtonS2")->click();
    desktop.saveNames.push_back(Path("records.csv"));
    Export();
    EXPECT_EQ(desktop.savePresets, QStringList{"Записи 12345 система 2.csv"});
    EXPECT_EQ(desktop.saveFilters, QStringList{"Таблица CSV (*.csv);;Данные JSON (*.json)"});
    // No fixed extension: the one of the kind chosen in the dialog.
    EXPECT_EQ(desktop.saveSuffixes, QStringList{""});
    EXPECT_TRUE(desktop.messages.empty());

    std::ostringstream expected;
    WriteRecordsCsv(ExportOfSelection(window.model()), expected);
    const std::string text = ReadText(Path("records.csv"));
    EXPECT_EQ(text, expected.str());
    // The file starts with a UTF-8 byte order mark and its lines end in CR LF.
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(text.find("\r\n10.03.2008;11.03.2008 00:00;"), std::string::npos);
    EXPECT_NE(text.find("\r\n12.03.2008;"), std::string::npos);
}

// The extension is recognised whatever its case: .JSON still writes JSON.
TEST_F(ExportTest, AJsonNameGivesJson) {
    SelectRows({"10.03.08"});
    desktop.saveNames.push_back(Path("records.JSON"));
    Export();
    std::ostringstream expected;
    WriteRecordsJson(ExportOfSelection(window.model()), expected);
    EXPECT_EQ(ReadText(Path("records.JSON")), expected.str());
    EXPECT_EQ(ReadText(Path("records.JSON")).rfind("{\"model\":\"Vesko-Brena\"", 0), 0u);
}

// In the real dialog: "Данные JSON" chosen in the list of kinds and a name typed without an
// extension give a JSON file, not CSV in a file named .csv.
TEST_F(ChartWindowTest, ExportChoosingJsonInTheDialogWritesJson) {
    // A TempDir local to this test, since this fixture has no dir member.
    SelectRows({"10.03.08"});
    testing::TempDir dir;
    const QString name = QString::fromStdString((dir.path() / "records").string());
    AnswerModal<QFileDialog>([&](QFileDialog& dialog) {
        auto* kinds = dialog.findChild<QComboBox*>("fileTypeCombo");
        auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(kinds && edit);
        kinds->setFocus();
        QTest::keyClick(kinds, Qt::Key_Down);  // the user picks the second kind
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    Find<QPushButton>(window, "ButtonExportRecords")->click();

    std::ostringstream expected;
    WriteRecordsJson(ExportOfSelection(window.model()), expected);
    // The dialog adds the extension of the chosen kind to the typed name.
    EXPECT_EQ(ReadText(name + ".json"), expected.str());
    EXPECT_FALSE(QFileInfo::exists(name + ".csv"));
}

// With no records in the period, only a notice is shown and the save dialog is never offered.
TEST_F(ExportTest, NothingSelectedAsksForNoFile) {
    Export();
    EXPECT_TRUE(desktop.savePresets.isEmpty());
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].kind, MessageKind::Notice);
    EXPECT_EQ(desktop.messages[0].text, "Нет записей за выбранный период");
}

TEST_F(ExportTest, CancelledOrUnwritableWritesNothing) {
    SelectRows({"10.03.08"});
    // No name is queued, so the dialog gives none back, and neither a file nor a message follows.
    Export();  // the dialog is cancelled
    EXPECT_TRUE(desktop.messages.empty());

    const QString path = Path("none/records.csv");
    desktop.saveNames.push_back(path);
    Export();
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(desktop.messages[0].text.startsWith("Невозможно создать файл " + path + ": "))
        << desktop.messages[0].text.toStdString();
    // A failed export does not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "none"));
}

// --- in the main window ----------------------------------------------------------------------

TEST(ChartInMainWindow, TheWindowGrowsWithinTheFrameAndShrinksBack) {
    ProgramHome home;
    FakeDesktop desktop;
    const auto main = StartMainWindow();
    const QString path = home.File("Data/m.Brena");
    WriteImageFile(path, FixtureImage(Model::Brena, 30));
    desktop.openNames.push_back(path);
    main->ToolButtonOpenClick();
    const QList<TStatChildFrm*> windows = StatWindows(*main);
    ASSERT_EQ(windows.size(), 1);
    QMdiSubWindow* frame = main->mdiArea()->currentSubWindow();
    ASSERT_EQ(frame->widget(), windows[0]);
    const QRect before = frame->geometry();
    const QRect room = main->mdiArea()->viewport()->rect();

    Find<QPushButton>(*windows[0], "ButtonChart")->click();
    EXPECT_TRUE(room.contains(frame->geometry())) << room.width() << "x" << room.height();
    EXPECT_EQ(frame->width(), room.width());
    EXPECT_GT(windows[0]->chartPane()->width(), 200);

    Find<QPushButton>(*windows[0], "ButtonChart")->click();
    EXPECT_EQ(frame->geometry(), before);
    EXPECT_FALSE(windows[0]->chartPane()->isVisible());
}

}  // namespace
}  // namespace quorlex::test
