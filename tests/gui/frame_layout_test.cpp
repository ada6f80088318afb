// The main window's frame at its first start and the places of its children: the log along
// the bottom, the windows of a read whole above it, "Разложить" putting them back so.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>

#include "fake_desktop.h"
#include "gui_support.h"
#include "shell/ui/child_layout.h"
#include "shell/ui/log_child_form.h"
#include "stats/ui/stat_child_frm.h"
#include "stats/ui/tek_form.h"
#include "stats/ui/text_grid_view.h"

namespace quorlex::test {
namespace {

class FrameLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A first start: no frame rectangle kept from an earlier run.
        QSettings().clear();
        window = StartMainWindow();
        buffer = DeliveryBuffer(FixtureImage(Model::Brena, 20));
    }

    QSize Area() const { return window->mdiArea()->viewport()->size(); }
    QMdiSubWindow* LogFrame() const {
        return qobject_cast<QMdiSubWindow*>(window->logForm()->parentWidget());
    }
    QMdiSubWindow* FrameOf(QWidget* child) const {
        return qobject_cast<QMdiSubWindow*>(child->parentWidget());
    }
    // The child is whole: at least as large as it asks to be, and inside the frame.
    void ExpectWhole(QMdiSubWindow* frame) const {
        EXPECT_GE(frame->width(), frame->sizeHint().width());
        EXPECT_GE(frame->height(), frame->sizeHint().height());
        EXPECT_TRUE(QRect(QPoint(0, 0), Area()).contains(frame->geometry()))
            << frame->x() << "," << frame->y() << " " << frame->width() << "x" << frame->height();
    }

    ProgramHome home;
    FakeDesktop desktop;
    std::unique_ptr<TMainFrm> window;
    std::vector<std::uint8_t> buffer;
};

TEST_F(FrameLayoutTest, TheFirstFrameHasRoomAndTheLogLiesAlongItsBottom) {
    EXPECT_EQ(window->size(), FirstFrameSize(QSize(1280, 1024)));
    EXPECT_EQ(LogFrame()->geometry(), LogPlace(Area(), 170));
}

// After F5 the statistics window stands whole above the log, which stays in view.
TEST_F(FrameLayoutTest, ADeliveredStatisticsWindowLeavesTheLogInView) {
    const std::string saved = (home.path() / "Data" / "00012345-2026-12-13@06-54.Brena").string();
    window->DeliverStatistics(buffer.data(), Model::Brena, "Статистика - " + saved);
    QMdiSubWindow* stats = FrameOf(StatWindows(*window).value(0));
    ASSERT_NE(stats, nullptr);
    ExpectWhole(stats);
    EXPECT_FALSE(stats->geometry().intersects(LogFrame()->geometry()));
    // Its title bar has room for the whole caption beside its icon and three buttons.
    QFont bold = stats->font();
    bold.setBold(true);
    const int titleBar = stats->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, stats);
    EXPECT_GE(stats->width(),
              QFontMetrics(bold).horizontalAdvance("Статистика - 00012345-2026-12-13@06-54.Brena") +
                  4 * titleBar);
}

// After F6 as well: the current readings whole, every row in view, the types unclipped, the
// statistics window and the log beside them.
TEST_F(FrameLayoutTest, CurrentReadingsStandWholeWithEveryRowAndTheLogInView) {
    window->DeliverStatistics(buffer.data(), Model::Brena, "");
    window->DeliverCurrentReadings(buffer.data(), Model::Brena);
    TTekForm* readings = window->findChild<TTekForm*>();
    ASSERT_NE(readings, nullptr);
    QMdiSubWindow* frame = FrameOf(readings);
    ExpectWhole(frame);
    EXPECT_FALSE(frame->geometry().intersects(LogFrame()->geometry()));
    auto* grid = readings->findChild<TextGridView*>("TTStringGrid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
    ASSERT_EQ(readings->Cell(1, 0), "Тип");
    const QFontMetrics metrics(grid->font());
    for (int column = 1; column <= 6; ++column)
        EXPECT_GE(grid->columnWidth(column), metrics.horizontalAdvance(readings->Cell(1, column)))
            << readings->Cell(1, column).toStdString();
}

// "Разложить" puts the log back along the bottom at its whole width, and the other windows in
// a cascade above it at their own sizes.
TEST_F(FrameLayoutTest, ArrangingKeepsTheLogReadableAndEachWindowWhole) {
    window->DeliverStatistics(buffer.data(), Model::Brena, "");
    window->NCreateClick();
    window->DeliverCurrentReadings(buffer.data(), Model::Brena);
    LogFrame()->setGeometry(100, 50, 260, 120);
    QList<QMdiSubWindow*> others;
    for (QMdiSubWindow* frame : window->mdiArea()->subWindowList(QMdiArea::CreationOrder))
        if (frame != LogFrame()) others << frame;
    ASSERT_EQ(others.size(), 3);
    QList<QSize> sizes;
    for (QMdiSubWindow* frame : others) sizes << frame->size();

    Action(*window, "N8")->trigger();
    EXPECT_EQ(LogFrame()->geometry(), LogPlace(Area(), 170));
    for (int i = 0; i < others.size(); ++i) {
        SCOPED_TRACE(others[i]->widget()->objectName().toStdString());
        EXPECT_EQ(others[i]->size(), sizes[i]);
        EXPECT_FALSE(others[i]->geometry().intersects(LogFrame()->geometry()));
        // A cascade: no window hides another's title bar.
        for (int j = 0; j < i; ++j) EXPECT_NE(others[i]->pos(), others[j]->pos());
    }
    // The window in front before stays in front.
    EXPECT_EQ(window->mdiArea()->currentSubWindow(), others.last());
    EXPECT_EQ(window->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), others.last());
    // A minimized log comes back too.
    LogFrame()->showMinimized();
    Action(*window, "N8")->trigger();
    EXPECT_FALSE(LogFrame()->isMinimized());
    EXPECT_EQ(LogFrame()->geometry(), LogPlace(Area(), 170));
}

TEST_F(FrameLayoutTest, TheLogKeepsToTheBottomWhenTheFrameIsResized) {
    window->resize(window->width() + 100, window->height() - 120);
    ASSERT_TRUE(WaitFor([&] { return LogFrame()->geometry() == LogPlace(Area(), 170); }, 2000))
        << LogFrame()->y();
    // A log the user has placed elsewhere stays there.
    LogFrame()->setGeometry(10, 10, 300, 150);
    window->resize(window->width() - 50, window->height() + 40);
    QCoreApplication::processEvents();
    EXPECT_EQ(LogFrame()->geometry(), QRect(10, 10, 300, 150));
}

}  // namespace
}  // namespace quorlex::test
