// The connection dialog, the hidden options, the read-parameters dialog and the about box.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <filesystem>
#include <fstream>

#include "fake_desktop.h"
#include "gui_support.h"
#include "shell/ini_file.h"
#include "shell/read_order.h"
#include "shell/ui/about_form.h"
#include "shell/ui/conn_par_form.h"
#include "shell/ui/hidden_opt_form.h"
#include "stats/ui/date_bridge.h"
#include "stats/ui/select_stat_form.h"
#include "stats/ui/stat_child_frm.h"

namespace quorlex::test {
namespace {

// The "key=" lines of the file in order, with their section: "Settings/ComPort".
QStringList KeysInOrder(const std::string& text) {
    // Splits the text on newlines and drops empty lines. A line starting with '[' becomes the
    // current section by dropping its first and last characters. Any other line holding '=' yields
    // the section, a slash and the text before the first '='. For example "[Modem]" then "Tone=0"
    // gives "Modem/Tone", and a key before any header gets a bare leading '/'.
    QStringList keys;
    QString section;
    for (const QString& line : QString::fromStdString(text).split('\n', Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith('['))
            section = trimmed.mid(1, trimmed.size() - 2);
        else if (trimmed.contains('='))
            keys << section + '/' + trimmed.section('=', 0, 0);
    }
    return keys;
}

// Each test gets a fresh program home and a FakeDesktop. The FakeDesktop constructor installs
// itself through SetDesktop, so every message, question, shell open and Shift query made by the
// windows lands in its fields until its destructor clears it.
class DialogsTest : public ::testing::Test {
protected:
    ProgramHome home;
    FakeDesktop desktop;
};

TEST_F(DialogsTest, ConnectionDialogShowsTheSettings) {
    // Several values lie outside the spin boxes' ranges so the form's clamping is visible:
    // ByteConst 5 shows as 10, PacketConst 20000 as 10000 and PacketRetry 0 as 1.
    home.WriteSettings(
        "[Settings]\nComPort=300\nBaudRate=5\nConnectMode=1\n[Modem]\nTone=0\nPhoneNo=8-800\n"
        "InitString=ATZ\n[Serial]\nByteConst=5\nPacketConst=20000\nPacketRetry=0\n"
        "[Ethernet]\nConnectTimeout=45\n");
    auto window = StartMainWindow();
    TConnParForm& form = *window->connParForm();
    // FormShow is what loads the controls from the settings the window read at start; the tests
    // call it directly instead of opening the dialog.
    form.FormShow();
    EXPECT_EQ(form.windowTitle(), "Параметры соединения");
    // 300 is held in one byte: 44.
    EXPECT_EQ(Find<QComboBox>(form, "CBPort")->currentText(), "COM44 — /dev/ttyS43");
    // Ports run from COM1 to COM255, so combo index i is COM(i+1).
    EXPECT_EQ(Find<QComboBox>(form, "CBPort")->count(), 255);
    // BaudRate is a stored code rather than the speed itself: 5 selects 57600.
    EXPECT_EQ(Find<QComboBox>(form, "CBBaud")->currentText(), "57600");
    // ConnectMode=1 selects the modem button, and Tone=0 selects pulse dialling.
    EXPECT_TRUE(Find<QRadioButton>(form, "RBModem")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(form, "RBPulse")->isChecked());
    EXPECT_EQ(Find<QLineEdit>(form, "EPhone")->text(), "8-800");
    EXPECT_EQ(Find<QLineEdit>(form, "EInit")->text(), "ATZ");
    // Values outside the controls show as the nearest bound.
    EXPECT_EQ(Find<QSpinBox>(form, "UDSerialByte")->value(), 10);
    EXPECT_EQ(Find<QSpinBox>(form, "UDSerialPacket")->value(), 10000);
    EXPECT_EQ(Find<QSpinBox>(form, "UDSerialRepeat")->value(), 1);
    // The file has no Modem PacketConst, so this 1500 is what the box shows without one.
    EXPECT_EQ(Find<QSpinBox>(form, "UDModemPacket")->value(), 1500);
    // The modem mode leaves the tab widget on its first page; the network button switches to page
    // 1, as the next test shows.
    EXPECT_EQ(Find<QTabWidget>(form, "PageControl")->currentIndex(), 0);
    EXPECT_EQ(Find<QSpinBox>(form, "UDConnectTimeout")->value(), 45);

    // The help breaks its sentences where the page ends, not in their middle.
    auto* help = Find<QPlainTextEdit>(form, "MemoHelp");
    // Wrapping at the widget width, together with one paragraph per line of text, is what lets
    // sentences break at the page edge.
    EXPECT_EQ(help->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(help->toPlainText().split('\n'),
              QStringList({"Краткая справка окна настроек", "",
                           "Задержки: на этой странице можно задать пользовательские значения "
                           "тайм-аутов для всех типов соединений.",
                           "Все значения задержек вводятся в миллисекундах.", "",
                           "Tb - максимально возможный временной интервал между двумя байтами в "
                           "пакете данных;",
                           "Tp - максимально возможный временной интервал между посылкой запроса "
                           "на теплосчетчик и получением первого байта ответного пакета данных;",
                           "N - число повторных попыток связи с прибором, при превышении которого "
                           "выдается сообщение об ошибке.",
                           "",
                           "Значения параметров по умолчанию можно вернуть кнопкой "
                           "\"Стандартные значения\"."}));
    // "Модем" keeps to its button.
    EXPECT_EQ(Find<QRadioButton>(form, "RBModem")->text(), "Модем");
}

TEST_F(DialogsTest, ConnectionOkWritesItsKeysInOrder) {
    // No settings file is written, so the form starts from its defaults, which gives the connect
    // timeout box 20.
    auto window = StartMainWindow();
    TConnParForm& form = *window->connParForm();
    form.FormShow();
    // click() rather than setChecked is used because the page switch follows the button's click.
    Find<QRadioButton>(form, "RBWinsock")->click();
    EXPECT_EQ(Find<QTabWidget>(form, "PageControl")->currentIndex(), 1);
    Find<QLineEdit>(form, "EIP")->setText("192.168.1.20");
    Find<QSpinBox>(form, "UDPort")->setValue(4001);
    EXPECT_EQ(Find<QSpinBox>(form, "UDConnectTimeout")->value(), 20);
    // The box clamps 300 to its maximum; the 120 stored below is that maximum.
    Find<QSpinBox>(form, "UDConnectTimeout")->setValue(300);  // more than the box takes
    // Stored numbers are one higher than the combo index: index 3 is saved as ComPort 4 and index
    // 5 as BaudRate 6.
    Find<QComboBox>(form, "CBPort")->setCurrentIndex(3);
    Find<QComboBox>(form, "CBBaud")->setCurrentIndex(5);
    Find<QLineEdit>(form, "EPhone")->setText("123");
    Find<QLineEdit>(form, "EInit")->setText("AT&F");
    Find<QRadioButton>(form, "RBPulse")->setChecked(true);
    Find<QSpinBox>(form, "UDSerialByte")->setValue(150);
    Find<QSpinBox>(form, "UDModemRepeat")->setValue(7);
    Find<QSpinBox>(form, "UDWinsockPacket")->setValue(900);
    // OK both accepts the dialog and writes the file. The file starts empty, so the order checked
    // next is the order of writing.
    Find<QPushButton>(form, "BOK")->click();

    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(
        KeysInOrder(home.ReadSettings()),
        QStringList({"Settings/ConnectMode", "Settings/ComPort", "Settings/BaudRate",
                     "Settings/IPAddress", "Settings/IPPort", "Modem/PhoneNo", "Modem/ByteConst",
                     "Modem/PacketConst", "Modem/PacketRetry", "Serial/ByteConst",
                     "Serial/PacketConst", "Serial/PacketRetry", "Ethernet/ByteConst",
                     "Ethernet/PacketConst", "Ethernet/PacketRetry", "Ethernet/ConnectTimeout"}));
    // The file is reread from disk so the checks see what was saved rather than the form's state.
    const IniFile ini(home.settingsFile());
    EXPECT_EQ(ini.ReadInteger("Settings", "ConnectMode", -1), 2);
    EXPECT_EQ(ini.ReadInteger("Settings", "ComPort", -1), 4);
    EXPECT_EQ(ini.ReadInteger("Settings", "BaudRate", -1), 6);
    EXPECT_EQ(ini.ReadString("Settings", "IPAddress", ""), "192.168.1.20");
    EXPECT_EQ(ini.ReadInteger("Settings", "IPPort", -1), 4001);
    EXPECT_EQ(ini.ReadString("Modem", "PhoneNo", ""), "123");
    EXPECT_EQ(ini.ReadInteger("Serial", "ByteConst", -1), 150);
    EXPECT_EQ(ini.ReadInteger("Modem", "PacketRetry", -1), 7);
    EXPECT_EQ(ini.ReadInteger("Ethernet", "PacketConst", -1), 900);
    EXPECT_EQ(ini.ReadInteger("Ethernet", "ConnectTimeout", -1), 120);
    // The window's own settings take the clamped 120 as well, so the running program and the file
    // agree.
    EXPECT_EQ(window->settings().connectTimeout, 120);
    // Dialling and the initialisation string hold for this run only.
    EXPECT_EQ(ini.ReadString("Modem", "InitString", "none"), "none");
    EXPECT_EQ(ini.ReadString("Modem", "Tone", "none"), "none");
    // Pulse checked leaves tone false in memory, and the edited init string is kept there too.
    EXPECT_FALSE(window->settings().tone);
    EXPECT_EQ(window->settings().initString, "AT&F");
}

// Each port is listed with its device; the devices found are offered, by-id names with the
// device they lead to, and the one chosen is the port's in the settings file and for the
// next read. A device mapped by hand that is not there now stays offered.
TEST_F(DialogsTest, APortIsGivenOneOfTheSerialDevicesFound) {
    // The form's device root is pointed at a temporary folder holding three ordinary files and a
    // by-id link to ttyUSB0, so the scan finds exactly these.
    testing::TempDir dev;
    for (const char* name : {"ttyS0", "ttyS1", "ttyUSB0"})
        std::ofstream(dev.path() / name).put('\0');
    std::filesystem::create_directories(dev.path() / "serial" / "by-id");
    // The relative target "../../ttyUSB0" resolves from serial/by-id back to the folder's ttyUSB0,
    // which the dialog shows after an arrow.
    std::filesystem::create_symlink("../../ttyUSB0",
                                    dev.path() / "serial" / "by-id" / "usb-FTDI_FT232R-port0");
    const std::string usb = dev.file("ttyUSB0");
    const std::string byId = dev.file("serial/by-id/usb-FTDI_FT232R-port0");
    // ComPort=2 selects COM2. The [Ports] section maps COM5 to a device that is not in the folder.
    home.WriteSettings("[Settings]\nComPort=2\n[Ports]\nCOM5=/dev/ttyUSB7\n");
    auto window = StartMainWindow();
    TConnParForm& form = *window->connParForm();
    // Set before FormShow, so that this showing lists the devices of the temporary folder.
    form.SetDeviceRoot(dev.path());
    form.FormShow();

    auto* ports = Find<QComboBox>(form, "CBPort");
    auto* devices = Find<QComboBox>(form, "CBDevice");
    // An unmapped port shows /dev/ttySn, with n one less than the COM number: COM1 gives ttyS0 and
    // COM255 gives ttyS254.
    EXPECT_EQ(ports->itemText(0), "COM1 — /dev/ttyS0");
    EXPECT_EQ(ports->itemText(4), "COM5 — /dev/ttyUSB7");
    EXPECT_EQ(ports->itemText(254), "COM255 — /dev/ttyS254");
    EXPECT_EQ(ports->currentText(), "COM2 — /dev/ttyS1");
    QStringList offered;
    for (int i = 0; i < devices->count(); ++i) offered << devices->itemText(i);
    // Found devices are listed by their full paths under the folder, with the by-id link last,
    // followed by the device it leads to.
    const QString found = QString::fromStdString(dev.file("ttyS0") + "|" + dev.file("ttyS1") + "|" +
                                                 usb + "|" + byId + " → " + usb);
    // COM2's own /dev/ttyS1 is not in this folder: it leads the list as not found.
    EXPECT_EQ(offered.join('|'), "/dev/ttyS1 (не найдено)|" + found);
    // Row 0 is COM2's own missing device, so it is selected.
    EXPECT_EQ(devices->currentIndex(), 0);

    // Choosing another port reselects the device row for that port.
    ports->setCurrentIndex(4);
    EXPECT_EQ(devices->currentText(), "/dev/ttyUSB7 (не найдено)");
    // Index 2 is COM3, an unmapped port that will receive the by-id device.
    ports->setCurrentIndex(2);
    const int byIdRow = devices->findData(QString::fromStdString(byId));
    ASSERT_GE(byIdRow, 0);
    devices->setCurrentIndex(byIdRow);
    // Qt emits activated only for a user's choice and not for setCurrentIndex, so it is emitted
    // here by hand for the form to take the device.
    emit devices->activated(byIdRow);
    // The port row shows the by-id path as chosen, not the device it leads to.
    EXPECT_EQ(ports->itemText(2), QString::fromStdString("COM3 — " + byId));
    // Nothing is stored before OK.
    EXPECT_EQ(IniFile(home.settingsFile()).ReadString("Ports", "COM3", ""), "");
    Find<QPushButton>(form, "BOK")->click();

    const IniFile ini(home.settingsFile());
    EXPECT_EQ(ini.ReadString("Ports", "COM3", ""), byId);
    EXPECT_EQ(ini.ReadString("Ports", "COM5", ""), "/dev/ttyUSB7");
    // The existing COM5 key keeps its place, and COM3 is appended after it.
    EXPECT_EQ(ini.ReadKeys("Ports"), (std::vector<std::string>{"COM5", "COM3"}));
    EXPECT_EQ(ini.ReadInteger("Settings", "ComPort", -1), 3);
    // The settings in memory and the settings reread from the file both turn into a link
    // configuration that opens the by-id path.
    EXPECT_EQ(LinkConfigFromSettings(window->settings()).device, byId);
    EXPECT_EQ(LinkConfigFromSettings(ReadAppSettings(ini)).device, byId);

    // The next showing lists the port with its new device.
    form.FormShow();
    EXPECT_EQ(ports->currentText(), QString::fromStdString("COM3 — " + byId));
    EXPECT_EQ(devices->currentText(), QString::fromStdString(byId + " → " + usb));
}

TEST_F(DialogsTest, ConnectionCommandRebuildsTheDescriptionOnOk) {
    auto window = StartMainWindow();
    // The handler answers the dialog opened by the action triggered after it: modem mode on COM2
    // (index 1), then OK.
    AnswerModal<TConnParForm>([](TConnParForm& form) {
        form.findChild<QRadioButton*>("RBModem")->click();
        form.findChild<QComboBox*>("CBPort")->setCurrentIndex(1);
        form.BOKClick();
    });
    Action(*window, "NConnection")->trigger();
    // Panel 1 of the status bar holds the connection description built from the accepted settings.
    EXPECT_EQ(window->statusPanelText(1), "Модем, COM2");

    AnswerModal<TConnParForm>([](TConnParForm& form) {
        form.findChild<QRadioButton*>("RBSerial")->click();
        // The serial choice is rejected, so the panel must still describe the modem on COM2.
        form.reject();
    });
    // The toolbar button opens the same dialog as the menu item NConnection.
    Action(*window, "TBConnection")->trigger();
    EXPECT_EQ(window->statusPanelText(1), "Модем, COM2");
}

TEST_F(DialogsTest, APortOfZeroSelectsNoEntryAndIsStoredAsZero) {
    home.WriteSettings("[Settings]\nComPort=0\n");
    auto window = StartMainWindow();
    TConnParForm& form = *window->connParForm();
    form.FormShow();
    // The list starts at COM1, so ComPort 0 matches no row and the combo shows no selection (-1).
    EXPECT_EQ(Find<QComboBox>(form, "CBPort")->currentIndex(), -1);
    form.BOKClick();
    // OK with no selection writes 0 back rather than -1 or 1.
    EXPECT_EQ(IniFile(home.settingsFile()).ReadInteger("Settings", "ComPort", -1), 0);
}

TEST_F(DialogsTest, StandardValuesAskFirstAndChangeNothingUntilOk) {
    // The [Recommended] section holds the standard values: ComB feeds the serial byte box and
    // ModemP the modem packet box.
    home.WriteSettings("[Recommended]\nComB=200\nModemP=2500\n[Serial]\nByteConst=30\n");
    auto window = StartMainWindow();
    TConnParForm& form = *window->connParForm();
    form.FormShow();

    // A "no" answer leaves the boxes untouched. The recorded question joins caption and text with
    // ": ", as FakeDesktop::Ask builds it.
    desktop.answerYes = false;
    form.BDefaultsClick();
    EXPECT_EQ(desktop.questions, QStringList({"Quorlex: Сбросить значения на стандартные?"}));
    EXPECT_EQ(Find<QSpinBox>(form, "UDSerialByte")->value(), 30);

    desktop.answerYes = true;
    form.BDefaultsClick();
    EXPECT_EQ(Find<QSpinBox>(form, "UDSerialByte")->value(), 200);
    EXPECT_EQ(Find<QSpinBox>(form, "UDModemPacket")->value(), 2500);
    // The defaults loaded are dropped on reject: neither the window's settings nor the file
    // change.
    form.reject();
    EXPECT_EQ(window->settings().serial.byteConst, 30);
    EXPECT_EQ(IniFile(home.settingsFile()).ReadInteger("Serial", "ByteConst", -1), 30);

    // Every showing starts again from the settings.
    form.FormShow();
    EXPECT_EQ(Find<QSpinBox>(form, "UDSerialByte")->value(), 30);
}

TEST_F(DialogsTest, ShiftOpensTheHiddenOptionsInsteadOfTheConnection) {
    auto window = StartMainWindow();
    // With Shift held the connection command opens the hidden options instead, so the connection
    // form never becomes visible.
    desktop.shiftHeld = true;
    int hiddenShown = 0;
    AnswerModal<QDialog>([&](QDialog& dialog) {
        // qobject_cast yields null for any other dialog, so only a hidden options dialog is
        // counted.
        hiddenShown += qobject_cast<TFormHiddenOpt*>(&dialog) != nullptr;
        dialog.reject();
    });
    Action(*window, "TBConnection")->trigger();
    EXPECT_EQ(hiddenShown, 1);
    EXPECT_FALSE(window->connParForm()->isVisible());
}

TEST_F(DialogsTest, HiddenOptionsWriteTheirThreeSwitchesInOrder) {
    // OldBrena=5 checks the box; any non-zero value does, and OK writes it back as 1.
    home.WriteSettings("[Settings]\nOldBrena=5\n");
    auto window = StartMainWindow();
    TFormHiddenOpt& form = *window->hiddenOptForm();
    form.FormShow();
    EXPECT_EQ(form.windowTitle(), "Скрытые настройки");
    EXPECT_TRUE(Find<QCheckBox>(form, "CheckBoxOldBrena")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(form, "CheckBoxHideFirst")->isChecked());
    Find<QCheckBox>(form, "CheckBoxHideFirst")->setChecked(true);
    // From an empty file the keys stand in the order they were written.
    std::filesystem::remove(home.settingsFile());
    Find<QPushButton>(form, "bOK")->click();

    EXPECT_EQ(KeysInOrder(home.ReadSettings()),
              QStringList({"Settings/HideFirst", "Settings/OldBrena", "Settings/VerOutput"}));
    const IniFile ini(home.settingsFile());
    EXPECT_EQ(ini.ReadInteger("Settings", "HideFirst", -1), 1);
    EXPECT_EQ(ini.ReadInteger("Settings", "OldBrena", -1), 1);
    // VerOutput was never set, yet OK still writes it, as 0.
    EXPECT_EQ(ini.ReadInteger("Settings", "VerOutput", -1), 0);
    EXPECT_EQ(window->settings().hideFirst, 1);

    // Edit file asks the desktop to open Quorlex.ini in the program home; since shellOpens is
    // true, no warning follows.
    Find<QPushButton>(form, "bEditFile")->click();
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(home.File("Quorlex.ini")));
    EXPECT_TRUE(desktop.messages.empty());
}

// Without a program for the file (no xdg-open) the user learns where the file is.
TEST_F(DialogsTest, EditByHandWithoutAnEditorNamesTheFileInABox) {
    // With shellOpens false, Open reports failure, and the form answers with exactly one warning
    // that ends with the file's full path.
    desktop.shellOpens = false;
    auto window = StartMainWindow();
    TFormHiddenOpt& form = *window->hiddenOptForm();
    Find<QPushButton>(form, "bEditFile")->click();
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(desktop.messages[0].text,
              "Не удалось запустить редактор для файла настроек. Откройте его в любом текстовом "
              "редакторе:\n" +
                  home.File("Quorlex.ini"));
}

// New hidden options reach the statistics windows that are open: the lines on show keep their
// keys, and the next fill of the list follows the new values.
TEST_F(DialogsTest, HiddenOptionsReachOpenStatisticsWindows) {
    auto window = StartMainWindow();
    const StatImage image = FixtureImage(Model::Brena, 20);
    const std::vector<std::uint8_t> buffer = DeliveryBuffer(image);
    window->DeliverStatistics(buffer.data(), Model::Brena, "");
    // Delivering the statistics opens one statistics window, whose rows are captured before the
    // options change.
    TStatChildFrm* open = StatWindows(*window).value(0);
    ASSERT_NE(open, nullptr);
    const QStringList days = ListRows(*open);
    // At least two rows are needed so that hiding the first one is visible.
    ASSERT_GE(days.size(), 2);

    desktop.shiftHeld = true;
    AnswerModal<TFormHiddenOpt>([](TFormHiddenOpt& form) {
        form.findChild<QCheckBox*>("CheckBoxHideFirst")->setChecked(true);
        form.findChild<QCheckBox*>("CheckBoxOldBrena")->setChecked(true);
        form.bOKClick();
    });
    Action(*window, "TBConnection")->trigger();
    // The new settings reach the window's model, but the rows already on show are not refilled.
    EXPECT_EQ(ListRows(*open), days);
    EXPECT_TRUE(open->model().settings().hideFirst);
    EXPECT_TRUE(open->model().settings().oldBrena);

    // Switching to hours and back to days refills the list, and HideFirst now drops the first row.
    Find<QRadioButton>(*open, "RadioButtonH")->click();
    Find<QRadioButton>(*open, "RadioButtonD")->click();
    EXPECT_EQ(ListRows(*open), days.mid(1));

    // A window opened afterwards starts with them too.
    window->DeliverStatistics(buffer.data(), Model::Brena, "");
    ASSERT_EQ(StatWindows(*window).size(), 2);
    EXPECT_EQ(ListRows(*StatWindows(*window)[1]), days.mid(1));
}

TEST_F(DialogsTest, HiddenOptionsCancelChangesNothing) {
    auto window = StartMainWindow();
    TFormHiddenOpt& form = *window->hiddenOptForm();
    form.FormShow();
    Find<QCheckBox>(form, "CheckBoxVer")->setChecked(true);
    // Cancel drops the checked box: the settings keep 0 and no settings file is created.
    Find<QPushButton>(form, "bCancel")->click();
    EXPECT_EQ(window->settings().verOutput, 0);
    EXPECT_FALSE(std::filesystem::exists(home.settingsFile()));
}

TEST_F(DialogsTest, AboutBoxShowsTheVersionAndOpensItsLinks) {
    home.WriteSettings(
        "[Settings]\nUrl=https://example.org/quorlex\nMail=mailto:help@example.org\n");
    auto window = StartMainWindow();
    AnswerModal<TAboutForm>([&](TAboutForm& about) {
        EXPECT_EQ(about.windowTitle(), "О программе");
        EXPECT_EQ(Find<QLabel>(about, "LabelVersion")->text(), window->versionText());
        QLabel* mail = Find<QLabel>(about, "LabelMail");
        EXPECT_TRUE(mail->text().contains(">help@example.org<"));
        // The link is activated by hand as a click would; the form passes the address to the
        // desktop's Open, which records it in opened.
        emit mail->linkActivated("mailto:help@example.org");
        about.accept();
    });
    Action(*window, "NAbout")->trigger();
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0], QUrl("mailto:help@example.org"));
}

// The read-parameters dialog.

Date Day(int y, unsigned m, unsigned d) {
    // Builds the std::chrono date used for the read-range keys compared below.
    return Date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

TEST(ReadParametersDialog, OpensOnTheLastRecordsForAModem) {
    // With the first flag true, as the test name says for a modem, the dialog starts on the
    // last-records choice.
    TSelectStatForm form(true, false, ReadChoice{});
    form.FormShow();
    EXPECT_TRUE(form.findChild<QRadioButton*>("RadioButtonLast")->isChecked());
    auto* hours = form.findChild<QSpinBox*>("EditH");
    auto* days = form.findChild<QSpinBox*>("EditD");
    EXPECT_EQ(hours->value(), 24);
    EXPECT_EQ(days->value(), 30);
    // The counts are limited to 864 hours and 368 days.
    EXPECT_EQ(hours->maximum(), 864);
    EXPECT_EQ(days->maximum(), 368);
    // The counts can be changed at once.
    EXPECT_TRUE(hours->isEnabled());
    EXPECT_FALSE(form.findChild<QDateEdit*>("BegPicker")->isEnabled());
}

TEST(ReadParametersDialog, OpensOnTheLastMonthOtherwise) {
    // With the first flag false the dialog starts on a date range ending today, daily records
    // only.
    TSelectStatForm form(false, false, ReadChoice{});
    form.FormShow();
    EXPECT_TRUE(form.findChild<QRadioButton*>("RadioButtonRange")->isChecked());
    auto* beg = form.findChild<QDateEdit*>("BegPicker");
    auto* end = form.findChild<QDateEdit*>("EndPicker");
    EXPECT_EQ(end->date(), QDate::currentDate());
    EXPECT_EQ(beg->date(), QDate::currentDate().addDays(-31));
    EXPECT_EQ(beg->displayFormat(), "dd.MM.yy");
    EXPECT_TRUE(beg->isEnabled());
    EXPECT_FALSE(form.findChild<QSpinBox*>("EditH")->isEnabled());
    EXPECT_TRUE(form.findChild<QCheckBox*>("CheckBoxD")->isChecked());
    EXPECT_FALSE(form.findChild<QCheckBox*>("CheckBoxH")->isChecked());
}

TEST(ReadParametersDialog, AnEndBeforeTheStartMovesToTheStart) {
    TSelectStatForm form(false, false, ReadChoice{});
    form.FormShow();
    auto* beg = form.findChild<QDateEdit*>("BegPicker");
    auto* end = form.findChild<QDateEdit*>("EndPicker");
    // The end set before the start is moved up to the start; the start itself stays.
    beg->setDate(QDate(2008, 3, 10));
    end->setDate(QDate(2008, 3, 1));
    EXPECT_EQ(end->date(), QDate(2008, 3, 10));
}

TEST(ReadParametersDialog, OkMakesTheChoice) {
    TSelectStatForm form(false, true, ReadChoice{});
    form.FormShow();
    form.findChild<QDateEdit*>("BegPicker")->setDate(QDate(2008, 3, 1));
    form.findChild<QDateEdit*>("EndPicker")->setDate(QDate(2008, 3, 5));
    // Daily is already checked, so checking hours gives hours and days but not months.
    form.findChild<QCheckBox*>("CheckBoxH")->setChecked(true);
    form.findChild<QPushButton*>("OKButton")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const ReadChoice& choice = form.Choice();
    EXPECT_TRUE(choice.ReadRange);
    EXPECT_FALSE(choice.ReadAll || choice.ReadLast);
    EXPECT_TRUE(choice.ReadHours && choice.ReadDays && !choice.ReadMonths);
    // "AutoDecDate" starts the range a day earlier: 29 February of the leap year.
    EXPECT_EQ(choice.RangeFrom, DateToKey(Day(2008, 2, 29)));
    EXPECT_EQ(choice.RangeTo, DateToKey(Day(2008, 3, 5)));
}

TEST(ReadParametersDialog, CancelKeepsThePreviousChoice) {
    ReadChoice previous;
    // Every flag of the previous choice is set so that Cancel can be seen to return it unchanged.
    previous.ReadAll = previous.ReadHours = previous.ReadDays = previous.ReadMonths = true;
    TSelectStatForm form(false, false, previous);
    form.FormShow();
    form.findChild<QPushButton*>("CancelButton")->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(form.Choice().ReadAll);
}

// One row: the dialog state put in (scope, the three record kinds, AutoDecDate) and the choice
// expected out.
struct ChoiceCase {
    const char* what;
    ReadScope scope;
    bool hours, days, months;
    bool autoDec;
    bool readAll, readLast;
    PackedStamp from, to;
    int lastHours, lastDays;
};

TEST(ReadChoice, FollowsTheControls) {
    const PackedStamp from = DateToKey(Day(2011, 1, 10));
    const PackedStamp to = DateToKey(Day(2011, 1, 20));
    const PackedStamp dayBefore = DateToKey(Day(2011, 1, 9));
    // All clears the range to 0 through kInvalidKey and keeps the previous counts 7 and 8. Last
    // takes the dates and the state's counts of 24 and 30. Range keeps 7 and 8, and AutoDecDate
    // moves its start from the 10th to the 9th of January; All ignores it.
    const ChoiceCase cases[] = {
        {"all of three", ReadScope::All, true, true, true, false, true, false, 0, kInvalidKey, 7,
         8},
        {"all of daily only", ReadScope::All, false, true, false, false, false, false, 0,
         kInvalidKey, 7, 8},
        {"all ignores AutoDecDate", ReadScope::All, true, true, true, true, true, false, 0,
         kInvalidKey, 7, 8},
        {"last", ReadScope::Last, true, true, false, false, false, true, from, to, 24, 30},
        {"range", ReadScope::Range, false, true, false, false, false, false, from, to, 7, 8},
        {"range a day earlier", ReadScope::Range, false, true, false, true, false, false, dayBefore,
         to, 7, 8},
    };
    ReadChoice previous;
    // The previous counts show which scopes keep them and which replace them.
    previous.LastHours = 7;
    previous.LastDays = 8;
    for (const ChoiceCase& c : cases) {
        ReadDialogState state;
        state.scope = c.scope;
        state.hours = c.hours;
        state.days = c.days;
        state.months = c.months;
        // Every case uses the same dates, so only the scope and the flags change the result.
        state.begDate = Day(2011, 1, 10);
        state.endDate = Day(2011, 1, 20);
        state.autoDecDate = c.autoDec;
        const ReadChoice choice = ConfirmReadChoice(state, previous);
        EXPECT_EQ(choice.ReadAll, c.readAll) << c.what;
        EXPECT_EQ(choice.ReadLast, c.readLast) << c.what;
        EXPECT_EQ(choice.RangeFrom, c.from) << c.what;
        EXPECT_EQ(choice.RangeTo, c.to) << c.what;
        EXPECT_EQ(choice.LastHours, c.lastHours) << c.what;
        EXPECT_EQ(choice.LastDays, c.lastDays) << c.what;
    }
}

TEST(ReadChoice, TheJobCountsOneMoreUnlessZero) {
    ReadChoice choice;
    choice.ReadLast = true;
    choice.LastHours = 24;
    choice.LastDays = 0;
    // SelectionOf adds one to each non-zero count: 24 hours become 25, while 0 days stay 0.
    const ReadSelection selection = SelectionOf(choice);
    EXPECT_EQ(selection.HourCount, 25);
    EXPECT_EQ(selection.DayCount, 0);
    EXPECT_TRUE(selection.ReadLast);
}

}  // namespace
}  // namespace quorlex::test
