/*
 * A fixed-size dialog of three check boxes for integer flags in AppSettings. Each showing sets the
 * boxes from the settings; OK stores 1 or 0 for each, writes the hidden options to the ini file
 * and accepts, while Cancel leaves the settings as they were. The manual-edit button opens the ini
 * file itself through the desktop's open, naming its path in a warning when no program can be
 * started; it neither closes the dialog nor rereads the settings.
 */
#include "shell/ui/hidden_opt_form.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "shell/app_settings.h"
#include "shell/ini_file.h"
#include "shell/ui/desktop.h"
#include "shell/ui/widget_kit.h"

namespace quorlex {

namespace {

QCheckBox* Switch(QWidget* parent, const char* name, const QString& caption) {
    return Named(new QCheckBox(caption, parent), QString::fromLatin1(name));
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = Named(new QPushButton(caption, parent), QString::fromLatin1(name));
    // With auto-default off on every button, only OK, made default in the constructor, answers
    // Enter.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TFormHiddenOpt::TFormHiddenOpt(AppSettings& settings, IniFile& ini, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      ini_(ini),
      oldBrena_(
          Switch(this, "CheckBoxOldBrena",
                 QStringLiteral("Расшифровка статистики для устаревших версий Vesko-Brena***"))),
      hideFirst_(Switch(this, "CheckBoxHideFirst",
                        QStringLiteral("Не отображать первую запись архива (Ч,С,М)"))),
      verOutput_(
          Switch(this, "CheckBoxVer", QStringLiteral("Выводить версию ПО прибора в отчете"))) {
    setObjectName(QStringLiteral("FormHiddenOpt"));
    setWindowTitle(QStringLiteral("Скрытые настройки"));

    QPushButton* ok = Button(this, "bOK", QStringLiteral("O&K"));
    ok->setDefault(true);
    QPushButton* cancel = Button(this, "bCancel", QStringLiteral("Отмена"));
    QPushButton* edit = Button(this, "bEditFile", QStringLiteral("Редактировать вручную..."));
    connect(ok, &QPushButton::clicked, this, &TFormHiddenOpt::bOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edit, &QPushButton::clicked, this, &TFormHiddenOpt::bEditFileClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(edit);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(oldBrena_);
    layout->addWidget(hideFirst_);
    layout->addWidget(verOutput_);
    layout->addSpacing(10);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFormHiddenOpt::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TFormHiddenOpt::FormShow() {
    // Any nonzero stored value checks its box, and OK writes 1 back, so a stored 2 becomes 1 once
    // the dialog is confirmed.
    oldBrena_->setChecked(settings_.oldBrena != 0);
    hideFirst_->setChecked(settings_.hideFirst != 0);
    verOutput_->setChecked(settings_.verOutput != 0);
}

void TFormHiddenOpt::bOKClick() {
    settings_.oldBrena = oldBrena_->isChecked() ? 1 : 0;
    settings_.verOutput = verOutput_->isChecked() ? 1 : 0;
    settings_.hideFirst = hideFirst_->isChecked() ? 1 : 0;
    WriteHiddenOptions(ini_, settings_);
    accept();
}

void TFormHiddenOpt::bEditFileClick() {
    // The path comes from the ini object, so the file opened is the one OK writes to.
    const QString path = QString::fromStdString(ini_.path().string());
    OpenOrTell(this, QUrl::fromLocalFile(path),
               QStringLiteral("Не удалось запустить редактор для файла настроек. Откройте его в "
                              "любом текстовом редакторе:\n") +
                   path);
}

}  // namespace quorlex
