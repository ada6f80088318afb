// "Уровень сигнала": the signal level of a GSM modem in very large figures on a background
// of the verdict's colour, for an installer to read from a distance while moving the antenna.
// The modem is polled by TSigThread; the window only shows what it reports.
#pragma once

#include <QWidget>
#include <memory>

#include "shell/app_settings.h"
#include "tools/gsm_signal.h"

class QComboBox;
class QLabel;
class QToolButton;

namespace quorlex {

class WorkerThread;

// The polling of one connection on a thread of its own; its reports reach the window in the
// window thread while the polling waits.
class TSigThread {
public:
    TSigThread(LinkConfig line, GsmObserver& window, QObject& context);
    ~TSigThread();

    // False when no thread can be made.
    bool Start();
    // Asks the polling to end and waits for it, serving the window meanwhile.
    void StopAndWait();

private:
    class Relay;

    LinkConfig line_;
    std::unique_ptr<Relay> relay_;
    std::unique_ptr<WorkerThread> worker_;
};

class TFormSignal : public QWidget, private GsmObserver {
    Q_OBJECT

public:
    TFormSignal(const AppSettings& settings, QWidget* parent = nullptr);
    ~TFormSignal() override;

    // Port and speed from the settings.
    void FormShow();
    void BConnectClick();
    void BDisconnectClick();

    QLabel* levelLabel() const { return level_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Connected() override;
    void Disconnected() override;
    void ShowLevel(const SignalLevel& level) override;
    void ShowError(const std::string& text) override;
    void SetConnected(bool connected);

    const AppSettings& settings_;
    QComboBox* port_;
    QComboBox* baud_;
    QToolButton* connect_;
    QToolButton* disconnect_;
    QLabel* level_;
    std::unique_ptr<TSigThread> thread_;
};

// The background of a verdict.
QColor SignalBackground(SignalColour colour);

}  // namespace quorlex
