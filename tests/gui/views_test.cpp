// The views of the active statistics window, opened by the main window's commands: the table
// of raw records, the technical information with its heat schemes and the current readings.
// Their cells are those that quorlex-cli prints.
#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <filesystem>
#include <set>

#include "fake_desktop.h"
#include "gui_support.h"
#include "stats/current_readings.h"
#include "stats/stat_table.h"
#include "stats/tech_info.h"
#include "stats/ui/heat_schemes.h"
#include "stats/ui/stat_child_frm.h"
#include "stats/ui/stat_view_form.h"
#include "stats/ui/tek_form.h"
#include "stats/ui/text_grid_view.h"
#include "stats/ui/ti_form.h"

namespace quorlex::test {
namespace {

const QStringList kViews = {"ToolButtonTek", "ToolButtonTI", "ToolButtonExcel",
                            "NTek",          "NInfo",        "NExport"};

class ViewsTest : public ::testing::Test {
protected:
    // Starts the program and opens a generated meter's file in a statistics window.
    void Open(Model model) {
        image = fixtures::DefaultImage(model, 40);
        const QString file = home.File(model == Model::Orla ? "m.Orla" : "m.Brena");
        WriteImageFile(file, image);
        window = StartMainWindow();
        window->OpenCommandLineFile(file);
        ASSERT_EQ(StatWindows(*window).size(), 1);
    }

    template <class View>
    View* OnlyView() {
        const QList<View*> views = window->findChildren<View*>();
        return views.size() == 1 ? views[0] : nullptr;
    }

    std::map<QString, bool> ViewCommands() const {
        std::map<QString, bool> states;
        for (const QString& name : kViews)
            states[name] = Action(*window, name.toLatin1())->isEnabled();
        return states;
    }

    // Every cell of a view against the grid the command line prints.
    template <class View>
    void ExpectCells(const View& view, const TextGrid& grid) {
        for (std::size_t row = 0; row < grid.cells.size(); ++row)
            for (std::size_t column = 0; column < grid.cells[row].size(); ++column)
                ASSERT_EQ(view.Cell(int(row), int(column)).toStdString(), grid.cells[row][column])
                    << row << ", " << column;
    }

    ProgramHome home;
    FakeDesktop desktop;
    StatImage image;
    std::unique_ptr<TMainFrm> window;
};

TEST_F(ViewsTest, StatisticsTableShowsTheChosenAreaAndIndex) {
    Open(Model::Brena);
    Action(*window, "N4")->trigger();
    TStatViewForm* table = OnlyView<TStatViewForm>();
    ASSERT_TRUE(table);
    EXPECT_EQ(Caption(table), "Статистические данные");
    EXPECT_EQ(table->RowCount(), 865);
    EXPECT_EQ(table->Cell(0, 2), "V, m3");
    ExpectCells(*table, StatTable(image, Area::Hourly, 1));

    Action(*window, "ToolButtonD")->trigger();
    Action(*window, "ToolButton4")->trigger();  // index 3
    EXPECT_EQ(table->RowCount(), 369);
    ExpectCells(*table, StatTable(image, Area::Daily, 3));
    EXPECT_TRUE(Action(*window, "ToolButtonD")->isChecked());
    EXPECT_FALSE(Action(*window, "ToolButtonH")->isChecked());

    // A table has no systems to report on; the current readings stay as they were.
    EXPECT_EQ(ViewCommands(), (std::map<QString, bool>{{"NExport", false},
                                                       {"NInfo", false},
                                                       {"NTek", true},
                                                       {"ToolButtonExcel", false},
                                                       {"ToolButtonTI", false},
                                                       {"ToolButtonTek", true}}));
    QPointer<TStatViewForm> closing = table;
    QTest::keyClick(table->findChild<TextGridView*>("MainStringGrid"), Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([&] { return closing.isNull(); }));
}

TEST_F(ViewsTest, StatisticsTableOfAVeskoOrlaOffersFourIndexes) {
    Open(Model::Orla);
    Action(*window, "N4")->trigger();
    TStatViewForm* table = OnlyView<TStatViewForm>();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->RowCount(), 1537);
    EXPECT_EQ(table->Cell(0, 19), "Tкр.");
    for (int button = 2; button <= 7; ++button)
        EXPECT_EQ(
            Action(*window, QStringLiteral("ToolButton%1").arg(button).toLatin1())->isVisible(),
            button <= 5)
            << button;
    table->ToolButtonHClick(3);
    table->ToolButton2Click(5);  // no such button: nothing changes
    ExpectCells(*table, StatTable(image, Area::Monthly, 1));
}

TEST_F(ViewsTest, TableColumnsHoldTheirTextsAndTheFirstTwoStayInView) {
    Open(Model::Brena);
    Action(*window, "N4")->trigger();
    auto* grid = OnlyView<TStatViewForm>()->findChild<TextGridView*>("MainStringGrid");
    ASSERT_TRUE(grid);
    const QFontMetrics metrics(grid->font());
    for (int column = 0; column < 16; ++column) {
        int widest = 0;
        for (int row = 0; row < grid->RowCount(); ++row)
            widest = std::max(widest, metrics.horizontalAdvance(grid->Cell(row, column)));
        EXPECT_GE(grid->columnWidth(column), std::max(80, widest)) << column;
    }
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    auto* fixed = grid->findChild<QTableView*>("FixedColumns");
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->width(), grid->columnWidth(0) + grid->columnWidth(1));
    EXPECT_EQ(fixed->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(fixed->verticalScrollBar()->value(), grid->verticalScrollBar()->value());
    // The last slot can be scrolled to.
    EXPECT_EQ(fixed->rowAt(fixed->viewport()->height() - 1), 863);
}

TEST_F(ViewsTest, TechnicalInformationShowsTheSettingsAndSchemesOfEachSystem) {
    // The user's name of a system type is the one shown.
    home.WriteSettings("[SystemNames]\r\nBrena_7=Hot water B\r\n");
    Open(Model::Brena);
    Action(*window, "NInfo")->trigger();
    TTIForm* info = OnlyView<TTIForm>();
    ASSERT_TRUE(info);
    EXPECT_EQ(Caption(info), "Техническая информация - прибор № 12345");
    EXPECT_EQ(info->Cell(1, 2), "Hot water B");
    EXPECT_EQ(info->Cell(5, 1), "3.00");
    ExpectCells(*info, DecodeTechInfo(image.timer.data(), Model::Brena,
                                      SystemTypeNames(window->settings(), Model::Brena))
                           .grid);

    // Open heating, hot water with circulation and a flow meter; no fourth system.
    const std::optional<int> pictures[] = {4, 7, 5, std::nullopt, std::nullopt, std::nullopt};
    for (int s = 1; s <= 6; ++s) {
        EXPECT_EQ(info->Picture(s), pictures[s - 1]) << s;
        EXPECT_EQ(!info->findChild<QLabel*>(QStringLiteral("L%1").arg(s))->isHidden(),
                  pictures[s - 1].has_value())
            << s;
    }
    const QLabel* scheme = info->findChild<QLabel*>("Img2");
    EXPECT_EQ(scheme->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              HeatScheme(7).convertToFormat(QImage::Format_RGB32));
    for (const auto& [name, enabled] : ViewCommands()) EXPECT_FALSE(enabled) << name.toStdString();
}

TEST_F(ViewsTest, TechnicalInformationOfAVeskoOrla) {
    Open(Model::Orla);
    Action(*window, "ToolButtonTI")->trigger();
    TTIForm* info = OnlyView<TTIForm>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Cell(1, 1), "Открытая система");
    EXPECT_EQ(info->Cell(8, 2), "9.600");
    EXPECT_EQ(info->Picture(1), 4);
    EXPECT_EQ(info->Picture(2), 0);
    EXPECT_EQ(info->Picture(3), 9);
    EXPECT_FALSE(info->Picture(4));
}

TEST_F(ViewsTest, CurrentReadingsOfTheStatisticsWindowAndTheirDump) {
    Open(Model::Orla);
    Action(*window, "NTek")->trigger();
    TTekForm* readings = OnlyView<TTekForm>();
    ASSERT_TRUE(readings);
    // The values as that image holds them: no tool bar, no cyclic reading of a meter.
    EXPECT_FALSE(readings->findChild<QToolBar*>("ToolBar1")->isVisible());
    EXPECT_EQ(readings->Cell(2, 1), "03.11.08");
    ExpectCells(*readings, DecodeCurrentReadings(image.timer.data(), Model::Orla,
                                                 SystemTypeNames(window->settings(), Model::Orla)));

    // A double click on a cell writes the timer region shown to the dump beside the settings.
    auto* grid = readings->findChild<TextGridView*>("TTStringGrid");
    ASSERT_TRUE(grid);
    const QPoint cell = grid->visualRect(grid->model()->index(3, 2)).center();
    // A user's double click: a click, then the second press that comes as the double click.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    const QString dump = home.File("Quorlex.xxx");
    EXPECT_EQ(TTekForm::DumpFile(), home.path() / "Quorlex.xxx");
    EXPECT_EQ(ReadBytes(dump), image.timer);
    EXPECT_TRUE(desktop.messages.empty());
}

// A view is filled before it is placed in the main window: its columns are measured again in
// the main window's font, as a later fill of the same cells measures them.
TEST_F(ViewsTest, ColumnsAreMeasuredInTheFontOfTheMainWindow) {
    Open(Model::Brena);
    Action(*window, "NTek")->trigger();
    TTekForm* readings = OnlyView<TTekForm>();
    ASSERT_TRUE(readings);
    const auto* grid = readings->findChild<TextGridView*>("TTStringGrid");
    ASSERT_TRUE(grid);
    std::vector<int> placed;
    for (int column = 0; column < 7; ++column) placed.push_back(grid->columnWidth(column));
    readings->LoadData(image.timer.data(), Model::Brena,
                       SystemTypeNames(window->settings(), Model::Brena));
    for (int column = 0; column < 7; ++column)
        EXPECT_EQ(grid->columnWidth(column), placed[std::size_t(column)]) << column;
}

TEST_F(ViewsTest, ADumpThatCannotBeWrittenSaysSoAndTheWindowStays) {
    Open(Model::Brena);
    std::filesystem::create_directory(home.path() / "Quorlex.xxx");  // no file can take its name
    Action(*window, "NTek")->trigger();
    TTekForm* readings = OnlyView<TTekForm>();
    ASSERT_TRUE(readings);
    readings->TTStringGridDblClick();
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(desktop.messages[0].text.startsWith("Невозможно создать файл " +
                                                    home.File("Quorlex.xxx") + ": "))
        << desktop.messages[0].text.toStdString();
    EXPECT_TRUE(readings->isVisible());
}

TEST(HeatSchemes, SixteenPicturesOfSixteenColoursWithOneBlank) {
    std::set<QByteArray> drawings;
    for (const int number : kSchemeNumbers) {
        const QImage picture = HeatScheme(number);
        ASSERT_EQ(picture.size(), QSize(kSchemeWidth, kSchemeHeight)) << number;
        std::set<QRgb> colours;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) colours.insert(picture.pixel(x, y));
        EXPECT_LE(colours.size(), 16u) << number;
        // Only the picture of a type without a scheme is blank.
        EXPECT_EQ(colours.size() == 1, number == kNoScheme) << number;
        drawings.insert(
            QByteArray(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes()));
    }
    EXPECT_EQ(drawings.size(), std::size(kSchemeNumbers));
    EXPECT_EQ(HeatScheme(14), HeatScheme(kNoScheme));
}

}  // namespace
}  // namespace quorlex::test
