/*
 * Shows a GSM modem's signal level in large coloured figures. TSigThread runs PollGsmSignal on its
 * own WorkerThread and hands it a Relay, which passes each GsmObserver call to the window in the
 * window thread. Connect builds a new TSigThread for the chosen port and speed. The controls are
 * switched by the Connected and Disconnected callbacks, not by the button clicks. Disconnect,
 * Escape, close and destruction all stop the worker and wait for it. FormShow takes the port and
 * speed from the settings only while no thread exists.
 */
#include "tools/ui/signal_form.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "acquisition/ui/worker_thread.h"
#include "shell/ui/desktop.h"
#include "shell/ui/widget_kit.h"
#include "tools/tool_line.h"

namespace quorlex {

namespace {

constexpr int kSignalPorts = 255;
constexpr QSize kSmallestSize(600, 400);
// The settings store the speed as a position from 1 to 6 in this list; FormShow turns it into
// index 0 to 5.
const int kBaudRates[] = {9600, 19200, 28800, 38400, 57600, 115200};

QToolButton* ToolButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint) {
    auto* button = Named(new QToolButton(parent), QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

// Each of the five colours has its own case; any other value falls through to an invalid QColor.
QColor SignalBackground(SignalColour colour) {
    switch (colour) {
        case SignalColour::Grey:
            return QColor(160, 160, 164);
        case SignalColour::Red:
            return QColor(255, 0, 0);
        case SignalColour::Yellow:
            return QColor(255, 255, 0);
        case SignalColour::Blue:
            return QColor(0, 0, 255);
        case SignalColour::Lime:
            return QColor(0, 255, 0);
    }
    return {};
}

// Captures by reference, like the Karbo relay, so each call relies on waiting until the window has
// run it.
class TSigThread::Relay : public GsmObserver {
public:
    Relay(GsmObserver& window, QObject& context) : window_(window), context_(context) {}
    void Connected() override {
        InWindowThread(context_, [&] { window_.Connected(); });
    }
    void Disconnected() override {
        InWindowThread(context_, [&] { window_.Disconnected(); });
    }
    void ShowLevel(const SignalLevel& level) override {
        InWindowThread(context_, [&] { window_.ShowLevel(level); });
    }
    void ShowError(const std::string& text) override {
        InWindowThread(context_, [&] { window_.ShowError(text); });
    }

private:
    GsmObserver& window_;
    QObject& context_;
};

// The worker has no Qt parent and is owned here, so the window's lifetime does not control it.
TSigThread::TSigThread(LinkConfig line, GsmObserver& window, QObject& context)
    : line_(std::move(line)),
      relay_(std::make_unique<Relay>(window, context)),
      worker_(std::make_unique<WorkerThread>()) {}

// Waits for the poll to end, since it uses line_ and relay_, which are destroyed after this body.
TSigThread::~TSigThread() { StopAndWait(); }

bool TSigThread::Start() {
    return worker_->Start(
        [this](std::stop_token stop) { PollGsmSignal(line_, *relay_, std::move(stop)); });
}

void TSigThread::StopAndWait() { worker_->StopAndWait(); }

TFormSignal::TFormSignal(const AppSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window),
      settings_(settings),
      port_(Named(new QComboBox(this), QStringLiteral("CBPort"))),
      baud_(Named(new QComboBox(this), QStringLiteral("CBBaud"))),
      connect_(ToolButton(this, "BConnect", QStringLiteral("Подключиться"),
                          QStringLiteral("Подключиться"))),
      disconnect_(ToolButton(this, "BDisconnect", QStringLiteral("Отсоединиться"),
                             QStringLiteral("Отсоединиться"))),
      level_(Named(new QLabel(this), QStringLiteral("Label1"))) {
    setObjectName(QStringLiteral("FormSignal"));
    setWindowTitle(QStringLiteral("Уровень сигнала"));
    setMinimumSize(kSmallestSize);
    resize(kSmallestSize);

    for (int port = 1; port <= kSignalPorts; ++port)
        port_->addItem(QString::fromStdString(ComName(port)));
    for (const int rate : kBaudRates) baud_->addItem(QString::number(rate));
    connect(connect_, &QToolButton::clicked, this, &TFormSignal::BConnectClick);
    connect(disconnect_, &QToolButton::clicked, this, &TFormSignal::BDisconnectClick);
    disconnect_->setEnabled(false);

    auto* bar = new QToolBar(this);
    bar->addWidget(port_);
    bar->addSeparator();
    bar->addWidget(baud_);
    bar->addSeparator();
    bar->addWidget(connect_);
    bar->addWidget(disconnect_);

    QFont font;
    font.setFamilies({QStringLiteral("Arial Black"), QStringLiteral("DejaVu Sans")});
    font.setBold(true);
    font.setPixelSize(192);
    level_->setFont(font);
    level_->setAlignment(Qt::AlignCenter);
    level_->setAutoFillBackground(true);
    ShowLevel(WaitingLevel());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(level_, 1);
}

// Resetting first stops the thread and waits for it while the window that the relay calls into is
// still whole.
TFormSignal::~TFormSignal() { thread_.reset(); }

void TFormSignal::showEvent(QShowEvent* event) {
    FormShow();
    QWidget::showEvent(event);
}

void TFormSignal::FormShow() {
    if (thread_) return;  // a connection keeps its port and speed
    // Clamped so out-of-range settings still pick a row: comPort 0 gives COM1 and 300 gives
    // COM255; baudRate 0 gives 9600 and 9 gives 115200.
    port_->setCurrentIndex(std::clamp(int(settings_.comPort), 1, kSignalPorts) - 1);
    baud_->setCurrentIndex(std::clamp(int(settings_.baudRate), 1, int(std::size(kBaudRates))) - 1);
}

void TFormSignal::BConnectClick() {
    // connect_ stays disabled while a connection is up, so a repeated click cannot open a second
    // one.
    if (!connect_->isEnabled()) return;
    // The old thread is stopped and released before a new one opens a port.
    thread_.reset();
    const int port = port_->currentIndex() + 1;
    // Names the GsmObserver side of the window, so the same object goes in once as the observer
    // and once as the QObject context.
    GsmObserver& window = *this;
    thread_ = std::make_unique<TSigThread>(
        ToolLine(settings_, port, kBaudRates[baud_->currentIndex()]), window, *this);
    // If the thread fails to start, it is discarded and a message is shown instead.
    if (thread_->Start()) return;
    thread_.reset();
    Desktop().Message(this, MessageKind::Notice,
                      QStringLiteral("Ошибка: Невозможно создать поток чтения данных"));
}

void TFormSignal::BDisconnectClick() {
    if (!thread_) return;
    // Waits until the poll has ended; the window's controls are switched by its Disconnected
    // callback, not here.
    thread_->StopAndWait();
    thread_.reset();
}

void TFormSignal::closeEvent(QCloseEvent* event) {
    BDisconnectClick();
    QWidget::closeEvent(event);
}

void TFormSignal::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // close() goes through closeEvent, which also ends any connection.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Port and speed stay locked while connected, so the settings in view match the line in use.
void TFormSignal::SetConnected(bool connected) {
    port_->setEnabled(!connected);
    baud_->setEnabled(!connected);
    connect_->setEnabled(!connected);
    disconnect_->setEnabled(connected);
}

void TFormSignal::Connected() { SetConnected(true); }

void TFormSignal::Disconnected() { SetConnected(false); }

void TFormSignal::ShowLevel(const SignalLevel& level) {
    QPalette palette = level_->palette();
    const QColor background = SignalBackground(level.colour);
    // The whole label area takes the colour, because autoFillBackground is set on the label.
    palette.setColor(QPalette::Window, background);
    // Black figures, white ones on blue, where black would hardly show.
    palette.setColor(QPalette::WindowText,
                     level.colour == SignalColour::Blue ? Qt::white : Qt::black);
    level_->setPalette(palette);
    level_->setText(QString::fromStdString(level.text));
}

void TFormSignal::ShowError(const std::string& text) {
    Desktop().Message(
        this, MessageKind::Error,
        QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

}  // namespace quorlex
