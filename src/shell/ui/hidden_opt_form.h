// "Скрытые настройки": three switches of decoding and output, and the settings file opened
// for editing by hand. Shown by the connection command with Shift held down.
#pragma once

#include <QDialog>

class QCheckBox;

namespace quorlex {

class IniFile;
struct AppSettings;

class TFormHiddenOpt : public QDialog {
    Q_OBJECT

public:
    TFormHiddenOpt(AppSettings& settings, IniFile& ini, QWidget* parent = nullptr);

    // Every showing starts from the settings.
    void FormShow();
    // Stores the switches, writes HideFirst, OldBrena, VerOutput and closes.
    void bOKClick();
    void bEditFileClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppSettings& settings_;
    IniFile& ini_;
    QCheckBox* oldBrena_;
    QCheckBox* hideFirst_;
    QCheckBox* verOutput_;
};

}  // namespace quorlex
