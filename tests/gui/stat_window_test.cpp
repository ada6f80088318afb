// The statistics window shows its model: the list and its selection, the pickers, the data
// type and the system buttons follow every action of the user.
#include <QAbstractButton>
#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "gui_support.h"
#include "stats/ui/stat_child_frm.h"

namespace quorlex::test {
namespace {

// Every test gets a window filled with a 60-day Brena image. The window is shown because Qt
// reports hidden widgets as not visible, which the system-button checks depend on.
class StatWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.Fill(FixtureImage(Model::Brena, 60));
        window.show();
    }

    QListWidget* list() { return window.findChild<QListWidget*>("StatListBox"); }
    QDateEdit* beg() { return window.findChild<QDateEdit*>("BegDatePicker"); }
    QDateEdit* end() { return window.findChild<QDateEdit*>("EndDatePicker"); }
    QRadioButton* radio(const char* name) { return window.findChild<QRadioButton*>(name); }
    QToolButton* system(int s) {
        return window.findChild<QToolButton*>(QString("ButtonS%1").arg(s));
    }

    // Rows and SelectedRows read the list's text, and ModelLines converts the model's lines, so a
    // test can check that the list mirrors the model.
    QStringList Rows() {
        QStringList rows;
        for (int row = 0; row < list()->count(); ++row) rows << list()->item(row)->text();
        return rows;
    }
    QStringList SelectedRows() {
        QStringList rows;
        for (int row = 0; row < list()->count(); ++row)
            if (list()->item(row)->isSelected()) rows << list()->item(row)->text();
        return rows;
    }
    QStringList ModelLines() {
        QStringList lines;
        for (const std::string& line : window.model().lines())
            lines << QString::fromStdString(line);
        return lines;
    }

    TStatChildFrm window{StatWindowSettings{}};
};

// Daily data is the default: 60 rows ending at 16.03.08, multiple selection, and an enabled end
// picker.
TEST_F(StatWindowTest, ListsTheModelsDaysWithDailyDataFirst) {
    EXPECT_TRUE(radio("RadioButtonD")->isChecked());
    EXPECT_EQ(Rows(), ModelLines());
    EXPECT_EQ(Rows().size(), 60);
    EXPECT_EQ(Rows().last(), "16.03.08");
    EXPECT_EQ(list()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(end()->isEnabled());
    EXPECT_EQ(beg()->displayFormat(), "dd.MM.yy");
    EXPECT_TRUE(window.findChild<QPushButton*>("ButtonMakeReport")->isEnabled());
}

// The period is inclusive: 10 to 12 March selects three lines, and the model's selection holds the
// same three.
TEST_F(StatWindowTest, PickersSelectTheLinesOfThePeriod) {
    beg()->setDate(QDate(2008, 3, 10));
    end()->setDate(QDate(2008, 3, 12));
    EXPECT_EQ(SelectedRows(), QStringList({"10.03.08", "11.03.08", "12.03.08"}));
    std::vector<int> modelSelection = window.model().selectedLines();
    EXPECT_EQ(modelSelection.size(), 3u);
}

// In daily mode, an end of 15 February after a 1 January start is cut to 1 February, 31 days on.
// In monthly mode, the same end is kept.
TEST_F(StatWindowTest, ADailyPeriodIsCutTo31DaysButAMonthlyOneIsNot) {
    beg()->setDate(QDate(2008, 1, 1));
    end()->setDate(QDate(2008, 2, 15));
    EXPECT_EQ(end()->date(), QDate(2008, 2, 1));

    radio("RadioButtonM")->click();
    end()->setDate(QDate(2008, 2, 15));
    EXPECT_EQ(end()->date(), QDate(2008, 2, 15));
}

// An end before the start is raised to the start date, here 5 March.
TEST_F(StatWindowTest, AnEndBeforeTheStartMovesToTheStart) {
    beg()->setDate(QDate(2008, 3, 5));
    end()->setDate(QDate(2008, 3, 1));
    EXPECT_EQ(end()->date(), QDate(2008, 3, 5));
}

TEST_F(StatWindowTest, SelectedLinesSetThePickers) {
    list()->item(3)->setSelected(true);
    list()->item(7)->setSelected(true);
    // QDate::fromString reads a two-digit "yy" year as 19xx, so 100 years are added to reach the
    // pickers' dates. The pickers take the first and last selected lines.
    const QDate first = QDate::fromString(list()->item(3)->text(), "dd.MM.yy").addYears(100);
    const QDate last = QDate::fromString(list()->item(7)->text(), "dd.MM.yy").addYears(100);
    EXPECT_EQ(beg()->date(), first);
    EXPECT_EQ(end()->date(), last);
}

TEST_F(StatWindowTest, GoingToHourlyKeepsTheSelectedDay) {
    // A recent day: the hourly ring reaches back only 36 days.
    const int recent = list()->count() - 5;
    // Five lines from the end is recent enough to lie inside the hourly ring.
    list()->item(recent)->setSelected(true);
    const QString day = list()->item(recent)->text();
    radio("RadioButtonH")->click();
    EXPECT_EQ(Rows(), ModelLines());
    // Hourly mode allows one selected line and disables the end picker; the selected day stays
    // selected. Going to monthly enables the end picker again.
    EXPECT_EQ(list()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(end()->isEnabled());
    EXPECT_EQ(SelectedRows(), QStringList({day}));

    radio("RadioButtonM")->click();
    EXPECT_EQ(Rows(), ModelLines());
    EXPECT_TRUE(end()->isEnabled());
}

// Each button's visibility follows the model's flags, and at least two must be shown for the
// switch to be tested. While a report is busy, a click on button 1 changes neither the model's
// system nor the checked button.
TEST_F(StatWindowTest, SystemButtonsShowTheActiveSystemsAndRefuseDuringAReport) {
    const auto visible = window.model().systemButtonsVisible();
    int shown = 0;
    for (int s = 1; s <= 6; ++s) {
        EXPECT_EQ(system(s)->isVisible(), visible[s - 1]) << s;
        shown += visible[s - 1];
    }
    ASSERT_GE(shown, 2);
    EXPECT_TRUE(system(1)->isChecked());

    system(2)->click();
    EXPECT_EQ(window.model().currentSystem(), 2);
    EXPECT_TRUE(system(2)->isChecked());

    window.SetReportBusy(true);
    system(1)->click();
    EXPECT_EQ(window.model().currentSystem(), 2);
    EXPECT_TRUE(system(2)->isChecked());
    EXPECT_FALSE(system(1)->isChecked());
}

// With the first setting true, the daily list drops its earliest day: it has one row fewer, and
// its first row is the plain list's second.
TEST(StatWindowHideFirst, TheDailyListLacksItsEarliestDay) {
    const StatImage image = FixtureImage(Model::Orla, 20);
    TStatChildFrm plain{StatWindowSettings{}};
    TStatChildFrm hiding{StatWindowSettings{true, false}};
    plain.Fill(image);
    hiding.Fill(image);
    const auto* plainList = plain.findChild<QListWidget*>("StatListBox");
    const auto* hidingList = hiding.findChild<QListWidget*>("StatListBox");
    ASSERT_EQ(hidingList->count() + 1, plainList->count());
    EXPECT_EQ(hidingList->item(0)->text(), plainList->item(1)->text());
    EXPECT_TRUE(hidingList->item(0)->text().contains('/'));
}

// An empty window keeps the six system buttons it was made with, the first one down, also
// when its data type changes; only a fill with data hides those of inactive systems.
TEST(StatWindowEmpty, ListsNothingAndShowsAllSixSystemButtons) {
    TStatChildFrm window{StatWindowSettings{}};
    window.show();
    EXPECT_EQ(window.findChild<QListWidget*>("StatListBox")->count(), 0);
    EXPECT_FALSE(window.hasData());
    // An empty window starts its begin picker at today's date.
    EXPECT_EQ(window.findChild<QDateEdit*>("BegDatePicker")->date(), QDate::currentDate());
    const auto button = [&](int s) {
        return window.findChild<QToolButton*>(QString("ButtonS%1").arg(s));
    };
    // Switching between daily and hourly keeps all six buttons shown and the first one checked.
    for (const char* type : {"RadioButtonD", "RadioButtonH"}) {
        window.findChild<QRadioButton*>(type)->click();
        for (int s = 1; s <= 6; ++s) EXPECT_TRUE(button(s)->isVisible()) << type << " " << s;
        EXPECT_TRUE(button(1)->isChecked()) << type;
    }
}

}  // namespace
}  // namespace quorlex::test
