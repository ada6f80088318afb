// The serial port tools of the menu "Дополнительно": "Порты", which of COM1 to COM16 can be
// opened (TComTestForm), and the loop-back test of the configured port (TTestFrm), whose
// cycles run off the window thread every 700 ms until the window closes.
#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "link/link.h"
#include "shell/app_settings.h"
#include "tools/port_tools.h"

class QLabel;
class QLineEdit;

namespace quorlex {

class WorkerThread;

class TComTestForm : public QDialog {
    Q_OBJECT

public:
    TComTestForm(const AppSettings& settings, QWidget* parent = nullptr);

    // Probes COM1 to COM16 again.
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const AppSettings& settings_;
    std::array<QLabel*, kProbedPorts> labels_{};
};

class TTestFrm : public QDialog {
    Q_OBJECT

public:
    TTestFrm(const AppSettings& settings, QWidget* parent = nullptr);
    ~TTestFrm() override;

    // Opens the port of the settings and starts the cycles; a port that does not open gets
    // "Ошибка открытия порта.     " and no test.
    void FormShow();
    bool Testing() const;

public slots:
    // Escape, the close box and "Закрыть": the cycles end, the port is let go.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowResult(const LoopbackResult& result);
    void StopTest();

    const AppSettings& settings_;
    QLineEdit* send_;
    QLineEdit* receive_;
    std::unique_ptr<Link> port_;
    WorkerThread* worker_;
};

}  // namespace quorlex
