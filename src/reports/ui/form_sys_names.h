// "Названия систем": the names under which the system types appear in reports and views, one
// grid per meter model. Made once at start-up; its grids are filled then and keep what the
// user typed until "Сохранить" stores and writes it.
#pragma once

#include <QDialog>

class QTableWidget;

namespace quorlex {

class IniFile;
struct AppSettings;

class TFormSysNames : public QDialog {
    Q_OBJECT

public:
    TFormSysNames(AppSettings& settings, IniFile& ini, QWidget* parent = nullptr);

    // Stores column 2 of both grids as the system names, writes section "SystemNames", closes.
    void ButtonSaveClick();

    QTableWidget* brenaGrid() const { return brena_; }
    QTableWidget* orlaGrid() const { return orla_; }

private:
    void FormCreate();

    AppSettings& settings_;
    IniFile& ini_;
    QTableWidget* brena_;
    QTableWidget* orla_;
};

}  // namespace quorlex
