/*
 * Builds a fixed-size dialog once, with the link radio buttons above four tab pages, and refills
 * every control from AppSettings each time it is shown, so edits left by Cancel never carry into
 * the next showing. BOKClick is the only place that writes back: it copies the controls into the
 * settings, then writes the connection settings and port paths to the ini file before accepting.
 * The port-to-device map is edited as the copy portPaths_: choosing a device changes that copy and
 * the COM item's text, and reaches the settings file only through OK. The combo boxes hold
 * settings counted from 1 at index value-1.
 */
#include "shell/ui/conn_par_form.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "shell/app_settings.h"
#include "shell/ini_file.h"
#include "shell/ui/desktop.h"
#include "shell/ui/widget_kit.h"

namespace quorlex {

namespace {

// COM1 to COM255 are listed; the highest index plus one still fits the std::uint8_t that BOKClick
// stores into comPort.
constexpr int kPorts = 255;
// Bounds in milliseconds for the Tb and Tp spin boxes, moved in steps of kDelayStep by the arrows;
// N runs from 1 to kRetryMax.
constexpr int kDelayMin = 10;
constexpr int kDelayMax = 10000;
constexpr int kDelayStep = 10;
constexpr int kRetryMax = 100;

// The lines of the "Справка" page as they were written for a window of a fixed width; a line
// that ends with a blank goes on in the next one.
const char* const kHelpLines[] = {
    "Краткая справка окна настроек",
    "",
    "Задержки: на этой странице можно задать ",
    "пользовательские значения тайм-аутов для всех типов ",
    "соединений.",
    "Все значения задержек вводятся в миллисекундах.",
    "",
    "Tb - максимально возможный временной интервал ",
    "между ",
    "двумя байтами в пакете данных;",
    "Tp - максимально возможный временной интервал ",
    "между ",
    "посылкой запроса на теплосчетчик и получением ",
    "первого ",
    "байта ответного пакета данных;",
    "N - число повторных попыток связи с прибором, при ",
    "превышении которого выдается сообщение об ошибке.",
    "",
    "Значения параметров по умолчанию можно вернуть ",
    "кнопкой \"Стандартные значения\".",
};

// The page's text in paragraphs, which the page breaks at its own width.
QString HelpText() {
    QString text;
    for (const char* line : kHelpLines) {
        const QString part = QString::fromUtf8(line);
        text += part;
        // A line without a trailing blank closes its paragraph with a newline; one with a blank
        // runs on, so "между " followed by "двумя байтами в пакете данных;" becomes one run of
        // text. An empty line adds only a newline, which leaves a blank line between paragraphs.
        if (!part.endsWith(QLatin1Char(' '))) text += QLatin1Char('\n');
    }
    // Drops the newline added after the last line, so the text ends without an empty paragraph.
    text.chop(1);
    return text;
}

// The object name lets the control be found by name; with the group separator off, 10000 shows as
// "10000" with no separator.
QSpinBox* Spin(QWidget* parent, const QString& name, int min, int max, int step) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(min, max);
    spin->setSingleStep(step);
    spin->setGroupSeparatorShown(false);
    spin->setMinimumWidth(70);
    return spin;
}

// "T   =" with the subscript of the delay, as the page writes its symbols.
QLabel* SymbolLabel(QWidget* parent, const QString& symbol, const QString& subscript) {
    // For ("T", "b") the label reads T<sub>b</sub>, two non-breaking spaces and "="; an empty
    // subscript, as for N, leaves the sub tags out.
    const QString sub =
        subscript.isEmpty() ? QString() : QStringLiteral("<sub>%1</sub>").arg(subscript);
    auto* label = new QLabel(QStringLiteral("%1%2&nbsp;&nbsp;=").arg(symbol, sub), parent);
    // Rich text is set explicitly so the sub tags and entities render instead of showing as typed.
    label->setTextFormat(Qt::RichText);
    return label;
}

// A combo box index of a setting counted from 1; none when it is outside the list.
void SelectFromOne(QComboBox* box, int value) {
    // A stored 3 selects index 2; 0, a negative value or one past count() clears the selection to
    // -1, which BOKClick reads back as 0.
    box->setCurrentIndex(value >= 1 && value <= box->count() ? value - 1 : -1);
}

}  // namespace

void TConnParForm::TripleControls::Show(const DelayTriple& triple) const {
    // A value outside a control's range shows as the nearest bound.
    byte->setValue(triple.byteConst);
    packet->setValue(triple.packetConst);
    repeat->setValue(triple.packetRetry);
}

// The braces fill DelayTriple's fields in their declared order, which has to be the order Show
// reads them in: byteConst, packetConst, packetRetry.
DelayTriple TConnParForm::TripleControls::Value() const {
    return {byte->value(), packet->value(), repeat->value()};
}

// The link radio buttons and the tab widget are made in the initializer list; the page builders
// called from the body set the other control pointers, which stay null until then.
TConnParForm::TConnParForm(AppSettings& settings, IniFile& ini, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      ini_(ini),
      serialLink_(Named(new QRadioButton(QStringLiteral("RS-232/485"), this), "RBSerial")),
      modemLink_(Named(new QRadioButton(QStringLiteral("Модем"), this), "RBModem")),
      tcpLink_(
          Named(new QRadioButton(QStringLiteral("Ethernet (TCP/IP)"), this), "RBWinsock")),
      pages_(Named(new QTabWidget(this), "PageControl")) {
    setObjectName(QStringLiteral("ConnParForm"));
    setWindowTitle(QStringLiteral("Параметры соединения"));
    // The first installed family of the list is used; the 8-point font set on the dialog is
    // inherited by its children.
    QFont dialogFont;
    dialogFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    dialogFont.setPointSize(8);
    setFont(dialogFont);

    auto* linkGroup = new QGroupBox(QStringLiteral(" Тип соединения "), this);
    auto* linkLayout = new QHBoxLayout(linkGroup);
    // The group keeps at most one link kind checked, and each button's click goes to
    // RBSerialClick, which picks the tab for that kind.
    auto* linkButtons = new QButtonGroup(this);
    for (QRadioButton* button : {serialLink_, modemLink_, tcpLink_}) {
        // The five blanks that once led the caption "Модем" stand before its button, so that
        // the caption keeps to its button.
        if (button == modemLink_)
            linkLayout->addSpacing(
                QFontMetrics(dialogFont).horizontalAdvance(QStringLiteral("     ")));
        linkLayout->addWidget(button);
        linkButtons->addButton(button);
        // clicked comes only from the user, not from setChecked, which is why FormShow calls
        // RBSerialClick itself after checking a button.
        connect(button, &QRadioButton::clicked, this, &TConnParForm::RBSerialClick);
    }
    linkLayout->addStretch();

    // The tab order is relied on: RBSerialClick and FormShow select by index, 0 for this serial
    // page and 1 for TCP/IP.
    pages_->addTab(SerialPage(), QStringLiteral("RS-232/485, модем"));
    pages_->addTab(TcpPage(), QStringLiteral("TCP/IP"));
    pages_->addTab(DelaysPage(), QStringLiteral("Задержки"));
    pages_->addTab(HelpPage(), QStringLiteral("Справка"));
    auto* paramGroup = new QGroupBox(QStringLiteral(" Параметры соединения "), this);
    auto* paramLayout = new QVBoxLayout(paramGroup);
    paramLayout->addWidget(pages_);

    auto* ok = Named(new QPushButton(QStringLiteral("O&K"), this), "BOK");
    ok->setDefault(true);
    auto* defaults =
        Named(new QPushButton(QStringLiteral("Стандартные значения"), this), "BDefaults");
    // Only OK is the default button, so Enter confirms the dialog rather than resetting or
    // cancelling it.
    defaults->setAutoDefault(false);
    auto* cancel = Named(new QPushButton(QStringLiteral("Отмена"), this), "BCancel");
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TConnParForm::BOKClick);
    connect(defaults, &QPushButton::clicked, this, &TConnParForm::BDefaultsClick);
    // Cancel only rejects; the settings stay as they were because nothing but BOKClick writes to
    // them.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addStretch();
    buttons->addWidget(defaults);
    buttons->addStretch();
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(linkGroup);
    layout->addWidget(paramGroup);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* TConnParForm::SerialPage() {
    auto* page = new QWidget;
    // 255 items follow, item port-1 standing for COM<port>; their texts are built here before any
    // settings are copied into portPaths_, and FormShow rewrites each of them.
    comPort_ = Named(new QComboBox(page), "CBPort");
    for (int port = 1; port <= kPorts; ++port) comPort_->addItem(PortText(port));
    comPort_->setMaxVisibleItems(16);
    comPort_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    comPort_->setMinimumContentsLength(22);
    // Connected only after the list is filled: the first addItem moves the index from -1 to 0, and
    // the handler would then reach portDevice_ before it is made. From here on every change of
    // index, from the user or from SelectFromOne, rebuilds the device list.
    connect(comPort_, &QComboBox::currentIndexChanged, this, &TConnParForm::CBPortChange);
    portDevice_ = Named(new QComboBox(page), "CBDevice");
    portDevice_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    portDevice_->setMinimumContentsLength(40);
    // activated fires only on a user's choice, so rebuilding the list in CBPortChange never writes
    // a device into portPaths_.
    connect(portDevice_, &QComboBox::activated, this, &TConnParForm::CBDeviceChange);
    // Item index i-1 holds the speed of baud-rate index i, the number the settings store.
    baudRate_ = Named(new QComboBox(page), "CBBaud");
    // Every speed of the baud-rate table, so that a stored 115200 survives an OK.
    for (int index = 1; index <= 6; ++index) baudRate_->addItem(QString::number(BaudRateOf(index)));

    auto* portRow = new QHBoxLayout;
    portRow->addWidget(new QLabel(QStringLiteral("Порт"), page));
    portRow->addWidget(comPort_);
    portRow->addWidget(new QLabel(QStringLiteral(","), page));
    portRow->addWidget(baudRate_);
    portRow->addWidget(new QLabel(QStringLiteral("бит/с"), page));
    portRow->addStretch();
    auto* deviceRow = new QHBoxLayout;
    deviceRow->addWidget(new QLabel(QStringLiteral("Устройство порта"), page));
    deviceRow->addWidget(portDevice_, 1);

    auto* modemGroup = new QGroupBox(QStringLiteral(" Модем "), page);
    phoneNumber_ = Named(new QLineEdit(modemGroup), "EPhone");
    initString_ = Named(new QLineEdit(modemGroup), "EInit");
    toneDialling_ =
        Named(new QRadioButton(QStringLiteral("Тональный набор"), modemGroup), "RBTone");
    pulseDialling_ =
        Named(new QRadioButton(QStringLiteral("Импульсный набор"), modemGroup), "RBPulse");
    // Tone is checked only until the first showing sets it from the settings.
    toneDialling_->setChecked(true);
    auto* dialling = new QHBoxLayout;
    dialling->addWidget(toneDialling_);
    dialling->addWidget(pulseDialling_);
    dialling->addStretch();
    auto* modemLayout = new QVBoxLayout(modemGroup);
    modemLayout->addWidget(new QLabel(QStringLiteral("Номер телефона"), modemGroup));
    modemLayout->addWidget(phoneNumber_);
    modemLayout->addWidget(
        new QLabel(QStringLiteral("Строка инициализации (необязательная)"), modemGroup));
    modemLayout->addWidget(initString_);
    modemLayout->addLayout(dialling);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(portRow);
    layout->addLayout(deviceRow);
    layout->addWidget(modemGroup);
    layout->addStretch();
    return page;
}

// "COM3 — /dev/ttyUSB0": the port with the device it opens.
QString TConnParForm::PortText(int port) const {
    return QStringLiteral("COM%1 — %2")
        .arg(port)
        .arg(QString::fromStdString(DevicePathOf(portPaths_, port)));
}

QWidget* TConnParForm::TcpPage() {
    auto* page = new QWidget;
    ipAddress_ = Named(new QLineEdit(page), "EIP");
    ipAddress_->setMinimumWidth(120);
    // Every TCP port a converter may listen on; port 0 is no port to connect to.
    ipPort_ = Spin(page, QStringLiteral("UDPort"), 1, 65535, 1);
    // A value for before the first showing only; FormShow puts the stored port in.
    ipPort_->setValue(10001);
    // A converter behind a GSM or VPN link takes its time to answer.
    connectTimeout_ =
        Spin(page, QStringLiteral("UDConnectTimeout"), kMinConnectTimeoutS, kMaxConnectTimeoutS, 1);
    connectTimeout_->setSuffix(QStringLiteral(" с"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("IP адрес"), page), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("TCP порт"), page), 0, 2);
    grid->addWidget(ipAddress_, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral(":"), page), 1, 1);
    grid->addWidget(ipPort_, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Ожидание соединения"), page), 2, 0);
    grid->addWidget(connectTimeout_, 2, 2);
    // The empty fourth column takes the spare width, keeping the fields at their own widths on the
    // left.
    grid->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addStretch();
    return page;
}

QWidget* TConnParForm::TripleGroup(const QString& caption, const char* prefix,
                                   TripleControls& controls) {
    // Made without a parent; adding it to the layout in DelaysPage gives it one.
    auto* group = new QGroupBox(caption);
    // The object names come out as, for example, "UDSerialByte", "UDModemPacket" and
    // "UDWinsockRepeat".
    const QString base = QStringLiteral("UD") + QString::fromLatin1(prefix);
    controls.byte = Spin(group, base + QStringLiteral("Byte"), kDelayMin, kDelayMax, kDelayStep);
    controls.packet =
        Spin(group, base + QStringLiteral("Packet"), kDelayMin, kDelayMax, kDelayStep);
    // N counts attempts from 1 to kRetryMax in steps of one.
    controls.repeat = Spin(group, base + QStringLiteral("Repeat"), 1, kRetryMax, 1);
    auto* column = new QVBoxLayout(group);
    auto* form = new QFormLayout;
    column->addLayout(form);
    column->addStretch();
    form->addRow(SymbolLabel(group, QStringLiteral("T"), QStringLiteral("b")), controls.byte);
    form->addRow(SymbolLabel(group, QStringLiteral("T"), QStringLiteral("p")), controls.packet);
    form->addRow(SymbolLabel(group, QStringLiteral("N"), QString()), controls.repeat);
    return group;
}

QWidget* TConnParForm::DelaysPage() {
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(TripleGroup(QStringLiteral(" RS-232/485 "), "Serial", serial_));
    layout->addWidget(TripleGroup(QStringLiteral(" Модем "), "Modem", modem_));
    layout->addWidget(TripleGroup(QStringLiteral(" Ethernet "), "Winsock", winsock_));
    return page;
}

QWidget* TConnParForm::HelpPage() {
    auto* page = new QWidget;
    auto* group = new QGroupBox(QStringLiteral("Справка"), page);
    auto* text = Named(new QPlainTextEdit(group), "MemoHelp");
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The paragraphs joined by HelpText wrap at the control's width instead of at the breaks of
    // the stored lines.
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setPlainText(HelpText());
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(text);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    return page;
}

void TConnParForm::showEvent(QShowEvent* event) {
    // Filled before the base class shows the dialog, so it never appears with the previous
    // showing's values.
    FormShow();
    QDialog::showEvent(event);
}

void TConnParForm::FormShow() {
    toneDialling_->setChecked(settings_.tone);
    pulseDialling_->setChecked(!settings_.tone);
    initString_->setText(QString::fromStdString(settings_.initString));
    phoneNumber_->setText(QString::fromStdString(settings_.phoneNo));
    // portPaths_ and devices_ are taken before the item texts and the device list are built, since
    // PortText and CBPortChange read both; the scan runs on every showing, so an adapter plugged
    // in later appears when the dialog is opened again.
    portPaths_ = settings_.portPaths;
    devices_ = FindSerialDevices(deviceRoot_);
    for (int port = 1; port <= kPorts; ++port) comPort_->setItemText(port - 1, PortText(port));
    SelectFromOne(comPort_, settings_.comPort);
    // Called directly because currentIndexChanged fires only when the index really changes; when
    // it did change, the list is simply built a second time.
    CBPortChange();
    SelectFromOne(baudRate_, settings_.baudRate);
    serial_.Show(settings_.serial);
    modem_.Show(settings_.modem);
    winsock_.Show(settings_.ethernet);
    ipAddress_->setText(QString::fromStdString(settings_.ipAddress));
    // A stored port or timeout outside its spin box range shows as the nearest bound, and OK would
    // then store that bound.
    ipPort_->setValue(settings_.ipPort);
    connectTimeout_->setValue(settings_.connectTimeout);
    switch (settings_.connectMode) {
        case LinkType::Modem:
            modemLink_->setChecked(true);
            break;
        case LinkType::Tcp:
            tcpLink_->setChecked(true);
            break;
        case LinkType::Serial:
            serialLink_->setChecked(true);
            break;
    }
    pages_->setCurrentIndex(0);
    // The setChecked calls above emit no clicked, so the page for the link kind is chosen here.
    RBSerialClick();
}

void TConnParForm::CBPortChange() {
    // Index -1, no port selected, gives port 0: the device list is left empty and disabled.
    const int port = comPort_->currentIndex() + 1;
    portDevice_->clear();
    portDevice_->setEnabled(port >= 1);
    if (port < 1) return;
    const std::string current = DevicePathOf(portPaths_, port);
    // Rebuilt from the devices found at this showing, each item carrying its path as data, which
    // findData and CBDeviceChange read.
    for (const SerialDevice& device : devices_)
        portDevice_->addItem(QString::fromStdString(SerialDeviceText(device)),
                             QString::fromStdString(device.path));
    const QString path = QString::fromStdString(current);
    // The port's path is selected by its data; when no found device has it, a marked item carrying
    // that same path is put first, so the mapping is shown and kept in portPaths_.
    int shown = portDevice_->findData(path);
    if (shown < 0) {
        // A device that is not there now (an adapter unplugged) stays the port's until changed.
        portDevice_->insertItem(0, path + QStringLiteral(" (не найдено)"), path);
        shown = 0;
    }
    portDevice_->setCurrentIndex(shown);
}

void TConnParForm::CBDeviceChange(int index) {
    const int port = comPort_->currentIndex() + 1;
    // The item data is the device path, so choosing the marked "не найдено" item maps the port to
    // the same path again.
    const QString path = portDevice_->itemData(index).toString();
    if (port < 1 || path.isEmpty()) return;
    // Only this showing's copy changes; the ini file gets it when OK runs WritePortPaths, and
    // Cancel or the next FormShow discards it.
    portPaths_[port] = path.toStdString();
    // The COM item is renamed so the port list shows the device just chosen.
    comPort_->setItemText(port - 1, PortText(port));
}

void TConnParForm::RBSerialClick() {
    const int tcpPage = 1;
    // Index 1 is the TCP/IP page as added in the constructor; serial and modem share page 0.
    pages_->setCurrentIndex(tcpLink_->isChecked() ? tcpPage : 0);
}

void TConnParForm::BOKClick() {
    // TCP is tested before modem, and serial is what remains, including when no button is checked.
    settings_.connectMode = tcpLink_->isChecked()     ? LinkType::Tcp
                            : modemLink_->isChecked() ? LinkType::Modem
                                                      : LinkType::Serial;
    // Dialling and the initialisation string hold for this run only.
    settings_.tone = toneDialling_->isChecked();
    settings_.initString = initString_->text().toStdString();
    settings_.phoneNo = phoneNumber_->text().toStdString();
    // A cleared selection, index -1, stores 0 for the port or the speed.
    settings_.comPort = std::uint8_t(comPort_->currentIndex() + 1);
    settings_.baudRate = std::uint8_t(baudRate_->currentIndex() + 1);
    settings_.serial = serial_.Value();
    settings_.modem = modem_.Value();
    // Blanks around the typed address are dropped before it is stored.
    settings_.ipAddress = ipAddress_->text().trimmed().toStdString();
    settings_.ipPort = ipPort_->value();
    settings_.connectTimeout = connectTimeout_->value();
    settings_.ethernet = winsock_.Value();
    // The settings are changed in memory first, then written with the port map last, and only then
    // is the dialog accepted.
    WriteConnectionSettings(ini_, settings_);
    WritePortPaths(ini_, settings_, portPaths_);
    accept();
}

void TConnParForm::BDefaultsClick() {
    // Nothing changes unless the user answers Yes.
    if (!Desktop().Ask(this, QStringLiteral("Quorlex"),
                       QStringLiteral("Сбросить значения на стандартные?")))
        return;
    // The settings change only when the dialog is then closed with OK.
    serial_.Show(settings_.recommendedSerial);
    // Only the serial and modem delays get the recommended values; the Ethernet delays and every
    // other control keep what they show.
    modem_.Show(settings_.recommendedModem);
}

}  // namespace quorlex
