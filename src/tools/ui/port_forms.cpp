/*
 * Provides two serial port dialogs. TComTestForm shows the sixteen ports as a 4-by-4 grid of
 * labels and colours each one from ProbeComPorts every time it is shown. TTestFrm opens the
 * configured port when shown and runs loop-back cycles on a WorkerThread; each result is drawn in
 * the window thread into two fields, lime or red. The worker uses the Link in port_ by reference,
 * so StopTest stops the worker and waits for it before resetting port_. FormShow, done and the
 * destructor all go through StopTest.
 */
#include "tools/ui/port_forms.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <chrono>

#include "acquisition/ui/worker_thread.h"
#include "shell/ui/desktop.h"
#include "shell/ui/widget_kit.h"
#include "tools/stop_wait.h"
#include "tools/tool_line.h"
#include "tools/tool_timing.h"

namespace quorlex {

namespace {

const QColor kLime(0, 255, 0);
const QColor kRed(255, 0, 0);

// Copies the widget's palette, changes one role and sets it back; only that role changes.
void Colour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QLineEdit* ResultField(QWidget* parent, const char* name) {
    auto* field = Named(new QLineEdit(parent), QString::fromLatin1(name));
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignCenter);
    Colour(field, QPalette::Base, kLime);
    return field;
}

void ShowVerdict(QLineEdit* field, const std::string& text, bool ok) {
    field->setText(QString::fromStdString(text));
    Colour(field, QPalette::Base, ok ? kLime : kRed);
}

}  // namespace

TComTestForm::TComTestForm(const AppSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setObjectName(QStringLiteral("ComTestForm"));
    setWindowTitle(QStringLiteral("Порты"));
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    QFont bold = font();
    bold.setBold(true);
    for (int i = 0; i < kProbedPorts; ++i) {
        const QString caption = QString::fromStdString(ComName(i + 1));
        auto* label = Named(new QLabel(caption, this), QStringLiteral("Label%1").arg(i + 1));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(bold);
        label->setAutoFillBackground(true);
        label->setMinimumSize(64, 28);
        Colour(label, QPalette::Window, Qt::black);
        Colour(label, QPalette::WindowText, Qt::white);
        // Four labels to a row: i = 5, which is COM6, goes to row 1, column 1.
        grid->addWidget(label, i / 4, i % 4);
        labels_[i] = label;
    }
    auto* close =
        Named(new QPushButton(QStringLiteral("Закрыть (ESC)"), this), QStringLiteral("Button1"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(close, 0, Qt::AlignCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TComTestForm::showEvent(QShowEvent* event) {
    // The ports are probed before the base class shows the dialog.
    FormShow();
    QDialog::showEvent(event);
}

void TComTestForm::FormShow() {
    for (const PortProbe& probe : ProbeComPorts(settings_)) {
        // probe.port runs from 1 to 16, which is labels_ index 0 to 15.
        QLabel* label = labels_[probe.port - 1];
        Colour(label, QPalette::WindowText, probe.available ? kLime : kRed);
        label->setToolTip(QString::fromStdString(probe.hint));
    }
}

TTestFrm::TTestFrm(const AppSettings& settings, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      send_(ResultField(this, "Edit1")),
      receive_(ResultField(this, "Edit2")),
      worker_(new WorkerThread(this)) {
    setObjectName(QStringLiteral("TestFrm"));
    setWindowTitle(QStringLiteral("Тест порта"));
    auto* close =
        Named(new QPushButton(QStringLiteral("Закрыть"), this), QStringLiteral("Button1"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Передача"), this), 0, 0);
    fields->addWidget(send_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Прием"), this), 1, 0);
    fields->addWidget(receive_, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(close, 0, Qt::AlignCenter);
    setMinimumWidth(280);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TTestFrm::~TTestFrm() { StopTest(); }

void TTestFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

bool TTestFrm::Testing() const { return worker_->Running(); }

void TTestFrm::FormShow() {
    // A port this program still holds does not open, so any earlier test must release the port
    // before it is opened again.
    StopTest();
    setWindowTitle(QStringLiteral("Тест порта"));
    // A comPort of 0 falls back to COM1.
    const int port = settings_.comPort != 0 ? settings_.comPort : 1;
    const std::int32_t baud = BaudRateOf(settings_.baudRate);
    LinkOpening opening = OpenLink(ToolLine(settings_, port, baud));
    if (!opening.link) {
        Desktop().Message(this, MessageKind::Error, QStringLiteral("Ошибка открытия порта.     "));
        return;
    }
    port_ = std::move(opening.link);
    // Empties the line's queues before the first cycle, which purges them again anyway.
    port_->Purge();
    setWindowTitle(QString::fromStdString(LoopbackCaption(port, baud)));
    // The line is held by reference into port_; it stays valid because StopTest waits for the
    // worker before releasing the port.
    worker_->Start([this, &line = *port_](std::stop_token stop) {
        do {
            const LoopbackResult result = RunLoopbackCycle(line, stop);
            // A cycle cut short by a stop counts as not received, so it is dropped rather than
            // shown as an error.
            if (stop.stop_requested()) return;
            // Waits for the window to draw the result, which lets the lambda capture the result by
            // reference.
            InWindowThread(*this, [&] { ShowResult(result); });
        } while (PauseUnlessStopped(stop, std::chrono::milliseconds(kLoopbackPeriodMs)));
    });
}

void TTestFrm::ShowResult(const LoopbackResult& result) {
    ShowVerdict(send_, SendText(result), result.sent);
    ShowVerdict(receive_, ReceiveText(result), result.received);
}

void TTestFrm::StopTest() {
    worker_->StopAndWait();
    port_.reset();
}

void TTestFrm::done(int result) {
    // done covers accept and reject alike, so every way of closing stops the test and frees the
    // port.
    StopTest();
    QDialog::done(result);
}

}  // namespace quorlex
