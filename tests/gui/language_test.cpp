// The program speaks Russian whatever the machine's language: the toolkit's boxes, file
// dialogs and calendar, and the dates of the pickers.
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include "gui_support.h"
#include "shell/ui/conn_par_form.h"
#include "shell/ui/desktop.h"
#include "stats/ui/read_choice.h"
#include "stats/ui/select_stat_form.h"
#include "stats/ui/stat_child_frm.h"

namespace quorlex::test {
namespace {

// The real desktop answers here: its boxes and dialogs are the toolkit's own.
class LanguageTest : public ::testing::Test {
protected:
    LanguageTest() { SetDesktop(nullptr); }
    ProgramHome home;
};

TEST_F(LanguageTest, TheQuestionOfTheStandardValuesAnswersDaOrNet) {
    auto window = StartMainWindow();
    QStringList buttons;
    AnswerModal<QMessageBox>([&](QMessageBox& box) {
        for (QAbstractButton* button : box.buttons()) buttons << button->text();
        box.button(QMessageBox::No)->click();
    });
    window->connParForm()->BDefaultsClick();
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"&Да", "&Нет"}));
}

TEST_F(LanguageTest, TheOpenDialogIsRussian) {
    auto window = StartMainWindow();
    QStringList texts;
    AnswerModal<QFileDialog>([&](QFileDialog& dialog) {
        for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
            if (auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name)))
                texts << label->text();
        if (auto* box = dialog.findChild<QDialogButtonBox*>())
            for (QAbstractButton* button : box->buttons()) texts << button->text();
        dialog.reject();
    });
    window->ToolButtonOpenClick();
    EXPECT_EQ(texts,
              QStringList({"Перейти к:", "&Имя файла:", "Типы файлов:", "&Открыть", "Отмена"}));
}

// The kinds of entry that the file dialogs' lists show for folders.
TEST_F(LanguageTest, AFolderInTheFileListsIsAPapka) {
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(QString::fromStdString(home.path().string()))),
              "Папка");
}

// The file dialogs' lists take their dates from the system's locale.
TEST_F(LanguageTest, TheSystemsDatesAreRussian) {
    EXPECT_EQ(QLocale::system().toString(QDate(2026, 12, 13), QLocale::ShortFormat), "13.12.2026");
    EXPECT_EQ(QLocale::system().standaloneMonthName(12), "декабрь");
}

TEST_F(LanguageTest, PickersShowRussianDatesAndARussianCalendar) {
    TStatChildFrm window({});
    auto* picker = Find<QDateEdit>(window, "BegDatePicker");
    picker->setDate(QDate(2026, 12, 13));
    EXPECT_EQ(picker->text(), "13.12.26");
    QCalendarWidget* calendar = picker->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    calendar->setSelectedDate(QDate(2026, 12, 13));
    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), "декабрь");
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday);

    TSelectStatForm dialog(false, false, ReadChoice{});
    auto* from = Find<QDateEdit>(dialog, "BegPicker");
    from->setDate(QDate(2008, 3, 1));
    EXPECT_EQ(from->text(), "01.03.08");
}

}  // namespace
}  // namespace quorlex::test
