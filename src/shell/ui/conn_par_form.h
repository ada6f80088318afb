// "Параметры соединения": the kind of link, its port, speed, telephone number and dialling,
// the TCP/IP address and port, and the delay triple of each kind of link. Every showing
// starts from the settings; OK stores the controls into them and writes them at once.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace quorlex {

class IniFile;
struct AppSettings;
struct DelayTriple;

class TConnParForm : public QDialog {
    Q_OBJECT

public:
    TConnParForm(AppSettings& settings, IniFile& ini, QWidget* parent = nullptr);

    void FormShow();
    // Any of the three link radio buttons: the TCP/IP page for Ethernet, else the first one.
    void RBSerialClick();
    void BOKClick();
    void BDefaultsClick();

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
    QWidget* TripleGroup(const QString& caption, const char* prefix, TripleControls& controls);

    AppSettings& settings_;
    IniFile& ini_;

    QRadioButton* serialLink_;
    QRadioButton* modemLink_;
    QRadioButton* tcpLink_;
    QTabWidget* pages_;
    QComboBox* comPort_ = nullptr;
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
