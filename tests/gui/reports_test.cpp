// Reports through the windows: the report-parameters and system-names dialogs, and
// "Создать отчет" of a statistics window with a recording spreadsheet in the engine's place.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fake_desktop.h"
#include "gui_support.h"
#include "reports/ui/form_sys_names.h"
#include "reports/ui/rep_par_form.h"
#include "shell/ini_file.h"
#include "shell/ui/log_child_form.h"
#include "shell/utf8_to_cp1251.h"
#include "stats/ui/stat_child_frm.h"

namespace quorlex::test {
namespace {

// Each report-dialog test gets its own program home and fake desktop. Members are built before the
// test body, so settings a test writes are in place when StartMainWindow reads them.
class ReportParametersTest : public ::testing::Test {
protected:
    ProgramHome home;
    FakeDesktop desktop;
};

// The settings are written in Windows-1251 and the dialog shows them decoded. PrefixCount=3 offers
// three templates with "Стандартные" first, and a PrefixIndex of 7 settles on the last one, index
// 2. Button1 must both update the running window's settings and write the settings file, so both
// are checked afterwards.
TEST_F(ReportParametersTest, ShowsTheSettingsAndAppliesThemAtOnce) {
    // The settings file is kept in Windows-1251.
    home.WriteSettings(Utf8ToCp1251(
        "[Reports]\nAbonent=Л/с 17\nAddress=ул. Мира, 1\nPrefixCount=3\nPrefixIndex=7\n"
        "Prefix1=Org1\\\nPName1=Организация 1\nPrefix2=Org2\\\nPName2=Организация 2\n"));
    auto window = StartMainWindow();
    // The handler is registered before the dialog exists; it runs while the dialog is shown
    // modally by the N5 trigger below.
    AnswerModal<TRepParForm>([](TRepParForm& form) {
        EXPECT_EQ(form.windowTitle(), "Параметры отчета");
        EXPECT_EQ(Find<QLineEdit>(form, "EditAbonent")->text(), "Л/с 17");
        EXPECT_EQ(Find<QLineEdit>(form, "EditAddress")->text(), "ул. Мира, 1");
        EXPECT_TRUE(Find<QCheckBox>(form, "CheckBoxP")->isChecked());
        QComboBox* templates = Find<QComboBox>(form, "CBTemplates");
        ASSERT_EQ(templates->count(), 3);
        EXPECT_EQ(templates->itemText(0), "Стандартные");
        EXPECT_EQ(templates->currentIndex(), 2);  // index 7 is beyond the 3 offered
        Find<QLineEdit>(form, "EditAbonent")->setText("Л/с 18");
        Find<QLineEdit>(form, "EditAddress")->setText("пр. Победы, 5");
        Find<QCheckBox>(form, "CheckBoxP")->setChecked(false);
        // Index 1 is the first named prefix, so the template prefix becomes "Org1\" and
        // PrefixIndex is saved as 1; index 0 is the standard templates.
        templates->setCurrentIndex(1);
        Find<QPushButton>(form, "Button1")->click();
    });
    Action(*window, "N5")->trigger();
    EXPECT_EQ(window->settings().abonent, "Л/с 18");
    EXPECT_FALSE(window->settings().useP);
    EXPECT_EQ(window->settings().templatePrefix(), "Org1\\");
    const IniFile ini(home.settingsFile());
    EXPECT_EQ(ini.ReadString("Reports", "Abonent", ""), "Л/с 18");
    EXPECT_EQ(ini.ReadString("Reports", "Address", ""), "пр. Победы, 5");
    // The cleared check box is stored as UseP=0; the -1 fallback tells a missing key apart from a
    // saved zero.
    EXPECT_EQ(ini.ReadInteger("Reports", "UseP", -1), 0);
    EXPECT_EQ(ini.ReadInteger("Reports", "PrefixIndex", -1), 1);
}

// Button2 drops the edit: the window keeps its default abonent " ", and no Abonent key is written,
// so the "нет" fallback comes back.
TEST_F(ReportParametersTest, CloseChangesNothing) {
    auto window = StartMainWindow();
    AnswerModal<TRepParForm>([](TRepParForm& form) {
        Find<QLineEdit>(form, "EditAbonent")->setText("другой");
        Find<QPushButton>(form, "Button2")->click();
    });
    Action(*window, "N5")->trigger();
    EXPECT_EQ(window->settings().abonent, " ");
    EXPECT_EQ(IniFile(home.settingsFile()).ReadString("Reports", "Abonent", "нет"), "нет");
}

TEST_F(ReportParametersTest, APrefixCountOutOfRangeOffersOnlyTheStandardTemplates) {
    // Both a zero count and 11 are rejected, so the PName1 entry is not offered and only the
    // standard templates remain. Each pass writes new settings and starts a new window that reads
    // them. The count is streamed into each expectation to tell the two passes apart.
    for (const char* count : {"0", "11"}) {
        home.WriteSettings(std::string("[Reports]\nPrefixCount=") + count + "\nPName1=Другие\n");
        auto window = StartMainWindow();
        AnswerModal<TRepParForm>([count](TRepParForm& form) {
            QComboBox* templates = Find<QComboBox>(form, "CBTemplates");
            EXPECT_EQ(templates->count(), 1) << count;
            EXPECT_EQ(templates->currentText(), "Стандартные") << count;
            // reject closes the dialog without saving, just as Button2 does.
            form.reject();
        });
        Action(*window, "N5")->trigger();
    }
}

// Names are stored under keys made of the model name and the grid row, as Brena_4 and Orla_12.
// Column 0 holds the passport name and is read-only; column 1 holds the stored name shown in
// reports.
TEST_F(ReportParametersTest, SystemNamesAreSavedUnderTheirModelAndCode) {
    home.WriteSettings(Utf8ToCp1251("[SystemNames]\nBrena_4=Открытая (ИТП)\n"));
    auto window = StartMainWindow();
    AnswerModal<TFormSysNames>([](TFormSysNames& form) {
        EXPECT_EQ(form.windowTitle(), "Названия систем");
        QTableWidget* brena = form.brenaGrid();
        QTableWidget* orla = form.orlaGrid();
        EXPECT_EQ(brena->horizontalHeaderItem(0)->text(), "По паспорту");
        EXPECT_EQ(brena->horizontalHeaderItem(1)->text(), "Отображаемые в отчете");
        EXPECT_EQ(brena->item(4, 0)->text(), "Открытая система");
        EXPECT_EQ(brena->item(4, 1)->text(), "Открытая (ИТП)");
        // Row 10 of the Brena grid has no passport name.
        EXPECT_EQ(brena->item(10, 0)->text(), "");
        EXPECT_EQ(orla->item(12, 0)->text(), "Источник");
        EXPECT_FALSE(brena->item(0, 0)->flags().testFlag(Qt::ItemIsEditable));
        brena->item(0, 1)->setText("Подача ЦТП");
        // An emptied name is saved as an empty value rather than dropped, so reading Orla_12 gives
        // "" and not the "нет" fallback.
        orla->item(12, 1)->setText("");
        Find<QPushButton>(form, "ButtonSave")->click();
    });
    Action(*window, "N24")->trigger();
    EXPECT_EQ(window->settings().brenaNames[0], "Подача ЦТП");
    EXPECT_EQ(window->settings().orlaNames[12], "");
    const IniFile ini(home.settingsFile());
    EXPECT_EQ(ini.ReadString("SystemNames", "Brena_0", ""), "Подача ЦТП");
    EXPECT_EQ(ini.ReadString("SystemNames", "Brena_4", ""), "Открытая (ИТП)");
    EXPECT_EQ(ini.ReadString("SystemNames", "Orla_12", "нет"), "");
}

// A spreadsheet that only notes what the report asked of it.
class NotingSpreadsheet : public Spreadsheet {
public:
    // calls_ refers to the test's list, which must outlive every spreadsheet the starter hands
    // out.
    explicit NotingSpreadsheet(QStringList& calls) : calls_(calls) {}
    void OpenTemplate(const std::filesystem::path& path) override {
        calls_ << "open " + QString::fromStdString(path.filename().string());
    }
    void SetCaption(const std::string& caption) override {
        calls_ << QString::fromStdString(caption);
    }
    // Every sheet is reported present, and protecting or hiding does nothing, so the report can
    // run through all its steps.
    bool HasSheet(int) override { return true; }
    void ProtectSheet(int, const std::string&) override {}
    void HideSheet(int) override {}
    void ProtectStructure(const std::string&) override {}
    // Only cell A8 of each written block is noted, since that is where the period appears; a
    // missing string there is noted as "?".
    void WriteBlock(int, const ValueBlock& block) override {
        const auto* period = std::get_if<std::string>(&block.At("A8"));
        calls_ << "write " + QString::fromStdString(period ? *period : "?");
    }
    void MakeVisible() override { calls_ << "visible"; }
    void StoreCopy(const std::filesystem::path&) override { calls_ << "store"; }

private:
    QStringList& calls_;
};

// Drives reports from a statistics window opened on a data file, with a spreadsheet that records
// calls in place of the real engine.
class StatWindowReportTest : public ::testing::Test {
protected:
    // Creates the two template files a report opens, writes a 30-day Brena image under Data, and
    // installs the spreadsheet starter before the file is opened. Opening the file must yield
    // exactly one statistics window, which the tests then use.
    void Open() {
        const std::filesystem::path templates = home.path() / "Templates";
        std::filesystem::create_directories(templates);
        for (const char* name : {"_h.xls", "_d.xls"}) std::ofstream(templates / name) << "x";
        window = StartMainWindow();
        const QString path = home.File("Data/00012345.Brena");
        WriteImageFile(path, FixtureImage(Model::Brena, 30));
        window->SetSpreadsheetStarter([this]() -> std::unique_ptr<Spreadsheet> {
            // failToStart is read each time the starter is called, so a test sets it before making
            // a report.
            if (failToStart) throw SpreadsheetError("нет связи");
            return std::make_unique<NotingSpreadsheet>(calls);
        });
        window->OpenCommandLineFile(path);
        ASSERT_EQ(StatWindows(*window).size(), 1);
        stat = StatWindows(*window)[0];
    }

    void Period(QDate begin, QDate end) {
        Find<QDateEdit>(*stat, "BegDatePicker")->setDate(begin);
        Find<QDateEdit>(*stat, "EndDatePicker")->setDate(end);
    }

    // Returns only the last log line, or an empty list for an empty log. With 5 lines, mid(4)
    // gives the fifth; std::max keeps the start at 0 when there are none.
    QStringList LogTail() {
        const QStringList& lines = window->logForm()->Lines();
        return lines.mid(std::max<qsizetype>(0, lines.size() - 1));
    }

    ProgramHome home;
    FakeDesktop desktop;
    std::unique_ptr<TMainFrm> window;
    TStatChildFrm* stat = nullptr;
    QStringList calls;
    bool failToStart = false;
};

// A daily period of 1–3 March 2008 opens _d.xls and writes its start as 01.03.2008. After success,
// the progress bar is hidden, the status panel is cleared, the busy flag is reset and no message
// box appears.
TEST_F(StatWindowReportTest, TheButtonMakesTheReportOfTheSelectedPeriodAndShowsIt) {
    Open();
    Period(QDate(2008, 3, 1), QDate(2008, 3, 3));
    Find<QPushButton>(*stat, "ButtonMakeReport")->click();
    EXPECT_EQ(calls,
              QStringList({"open _d.xls", "Отчёт - прибор №12345", "write 01.03.2008", "visible"}));
    EXPECT_TRUE(LogTail()[0].endsWith("Создание отчета успешно завершено"));
    EXPECT_FALSE(window->progressBar()->isVisible());
    EXPECT_EQ(window->statusPanelText(0), "");
    EXPECT_FALSE(stat->model().reportBusy());
    EXPECT_TRUE(desktop.messages.empty());
}

// An hourly report opens _h.xls and writes its day with a two-digit year. NExport acts on the
// active statistics window.
TEST_F(StatWindowReportTest, TheExportCommandReportsTheActiveWindowsDay) {
    Open();
    Find<QRadioButton>(*stat, "RadioButtonH")->click();
    Period(QDate(2008, 3, 16), QDate(2008, 3, 16));
    Action(*window, "NExport")->trigger();
    EXPECT_EQ(calls,
              QStringList({"open _h.xls", "Отчёт - прибор №12345", "write 16.03.08", "visible"}));
    // A double click on an hourly line makes the report too.
    calls.clear();
    QListWidget* list = Find<QListWidget>(*stat, "StatListBox");
    emit list->itemDoubleClicked(list->currentItem());
    // The double click repeats the same four calls.
    EXPECT_EQ(calls.size(), 4);
}

// The busy flag is set by hand; the press neither calls the spreadsheet nor clears the flag.
TEST_F(StatWindowReportTest, APressWhileAReportIsBeingMadeIsIgnored) {
    Open();
    Period(QDate(2008, 3, 1), QDate(2008, 3, 3));
    stat->SetReportBusy(true);
    Find<QPushButton>(*stat, "ButtonMakeReport")->click();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(stat->model().reportBusy());
}

// A period in 2011 selects no line, so the toolbar command neither calls the spreadsheet nor shows
// a message.
TEST_F(StatWindowReportTest, WithoutASelectedLineNothingHappens) {
    Open();
    Period(QDate(2011, 1, 1), QDate(2011, 1, 2));
    Action(*window, "ToolButtonExcel")->trigger();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(desktop.messages.empty());
}

// The starter throws SpreadsheetError. This ends in one Error box, and the start error appears in
// the second-to-last log line. The progress bar and the busy flag are still reset.
TEST_F(StatWindowReportTest, AnEngineThatCannotStartEndsInTheErrorBox) {
    failToStart = true;
    Open();
    Period(QDate(2008, 3, 1), QDate(2008, 3, 3));
    Find<QPushButton>(*stat, "ButtonMakeReport")->click();
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(desktop.messages[0].text, "Невозможно передать данные в Excel");
    const QStringList& lines = window->logForm()->Lines();
    EXPECT_TRUE(lines[lines.size() - 2].endsWith("Ошибка запуска MS Excel (Connect)"));
    EXPECT_FALSE(window->progressBar()->isVisible());
    EXPECT_FALSE(stat->model().reportBusy());
}

TEST_F(StatWindowReportTest, WithoutTheEngineTheButtonOnlyWarns) {
    // The variable is unset right after Open, once start-up has looked for the program, so later
    // tests are unaffected; start-up looks for soffice inside the given directory.
    setenv("QUORLEX_OFFICE_PROGRAM", "/nonexistent/libreoffice", 1);
    Open();
    unsetenv("QUORLEX_OFFICE_PROGRAM");
    // The start-up says what it did not find.
    EXPECT_TRUE(window->logForm()->Lines().join('\n').contains(
        "Не найдена программа LibreOffice Calc: /nonexistent/libreoffice/soffice"));
    Period(QDate(2008, 3, 1), QDate(2008, 3, 3));
    Find<QPushButton>(*stat, "ButtonMakeReport")->click();
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].kind, MessageKind::Warning);
    // Without an engine, the press gives only a warning and calls no spreadsheet.
    EXPECT_EQ(desktop.messages[0].text, "Создание отчета невозможно (не найден Microsoft Excel)");
    EXPECT_TRUE(calls.isEmpty());
}

}  // namespace
}  // namespace quorlex::test
