// "Параметры соединения": the kind of link, its port, speed, telephone number and dialling,
// the TCP/IP address and port, and the delay triple of each kind of link. Every showing
// starts from the settings; OK stores the controls into them and writes them at once.
// Each COM port is listed with the device it opens, and may be given another of the serial
// devices found on the computer (a USB adapter, best by its stable by-id name).
#pragma once

#include <QDialog>
#include <filesystem>
#include <vector>

#include "link/serial_devices.h"
#include "shell/app_settings.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace quorlex {

class IniFile;

class TConnParForm : public QDialog {
    Q_OBJECT

public:
    TConnParForm(AppSettings& settings, IniFile& ini, QWidget* parent = nullptr);

    void FormShow();
    // Another port chosen: the device list shows the one it opens.
    void CBPortChange();
    // A device chosen for the port: it opens that device from now on, once OK is pressed.
    void CBDeviceChange(int index);
    // Any of the three link radio buttons: the TCP/IP page for Ethernet, else the first one.
    void RBSerialClick();
    void BOKClick();
    void BDefaultsClick();

    // Where the serial devices are looked for: /dev, or a folder of a test's own.
    void SetDeviceRoot(std::filesystem::path root) { deviceRoot_ = std::move(root); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct TripleControls {
        QSpinBox* byte;
        QSpinBox* packet;
        QSpinBox* repeat;
        void Show(const DelayTriple& triple) const;
        DelayTriple Value() const;
    };

    QWidget* SerialPage();
    QWidget* TcpPage();
    QWidget* DelaysPage();
    QWidget* HelpPage();
    QString PortText(int port) const;
    QWidget* TripleGroup(const QString& caption, const char* prefix, TripleControls& controls);

    AppSettings& settings_;
    IniFile& ini_;
    std::filesystem::path deviceRoot_ = "/dev";
    std::vector<SerialDevice> devices_;  // found when the dialog is shown
    PortPaths portPaths_;                // the settings' devices with this showing's choices

    QRadioButton* serialLink_;
    QRadioButton* modemLink_;
    QRadioButton* tcpLink_;
    QTabWidget* pages_;
    QComboBox* comPort_ = nullptr;
    QComboBox* portDevice_ = nullptr;
    QComboBox* baudRate_ = nullptr;
    QLineEdit* phoneNumber_ = nullptr;
    QLineEdit* initString_ = nullptr;
    QRadioButton* toneDialling_ = nullptr;
    QRadioButton* pulseDialling_ = nullptr;
    QLineEdit* ipAddress_ = nullptr;
    QSpinBox* ipPort_ = nullptr;
    QSpinBox* connectTimeout_ = nullptr;
    TripleControls serial_{};
    TripleControls modem_{};
    TripleControls winsock_{};
};

}  // namespace quorlex
