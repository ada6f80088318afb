// "Параметры отчета": abonent, address, template set and pressure columns of the reports.
// Made anew for each showing; "Применить" stores the values and writes their keys at once.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace quorlex {

class IniFile;
struct AppSettings;

class TRepParForm : public QDialog {
    Q_OBJECT

public:
    TRepParForm(AppSettings& settings, IniFile& ini, QWidget* parent = nullptr);

    // The controls take the settings.
    void FormShow();
    // Stores the controls' values, writes Abonent, Address, UseP, PrefixIndex and closes.
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppSettings& settings_;
    IniFile& ini_;
    QLineEdit* abonent_;
    QLineEdit* address_;
    QComboBox* templates_;
    QCheckBox* pressure_;
};

}  // namespace quorlex
