/*
 * A dialog for the report parameters held in AppSettings: abonent, installation address, the
 * pressure-column flag and the chosen template set. Every showing reloads the controls from
 * settings_ through showEvent and FormShow, so edits left behind with Close are gone the next
 * time. Apply copies the controls back into settings_, writes the four "Reports" keys through
 * WriteReportParameters and accepts.
 */
#include "reports/ui/rep_par_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/app_settings.h"
#include "shell/ini_file.h"
#include "shell/ui/widget_kit.h"

namespace quorlex {

TRepParForm::TRepParForm(AppSettings& settings, IniFile& ini, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      ini_(ini),
      abonent_(Named(new QLineEdit(this), QStringLiteral("EditAbonent"))),
      address_(Named(new QLineEdit(this), QStringLiteral("EditAddress"))),
      templates_(Named(new QComboBox(this), QStringLiteral("CBTemplates"))),
      pressure_(Named(
          new QCheckBox(QStringLiteral("Отображать столбцы с давлениями в суточных отчетах"), this),
          QStringLiteral("CheckBoxP"))) {
    setObjectName(QStringLiteral("RepParForm"));
    setWindowTitle(QStringLiteral("Параметры отчета"));

    auto* apply =
        Named(new QPushButton(QStringLiteral("Применить"), this), QStringLiteral("Button1"));
    auto* close =
        Named(new QPushButton(QStringLiteral("Закрыть"), this), QStringLiteral("Button2"));
    // Apply is the default button, so Enter in a line edit applies the values.
    apply->setDefault(true);
    close->setAutoDefault(false);
    connect(apply, &QPushButton::clicked, this, &TRepParForm::Button1Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        Named(new QLabel(QStringLiteral("Номер абонента"), this), QStringLiteral("Label1")));
    layout->addWidget(abonent_);
    layout->addWidget(
        Named(new QLabel(QStringLiteral("Адрес установки"), this), QStringLiteral("Label2")));
    layout->addWidget(address_);
    layout->addWidget(
        Named(new QLabel(QStringLiteral("Шаблоны отчетов"), this), QStringLiteral("Label3")));
    layout->addWidget(templates_);
    layout->addWidget(pressure_);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    abonent_->setMinimumWidth(320);
    // The dialog takes its size from the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TRepParForm::showEvent(QShowEvent* event) {
    // The controls are filled before the base class shows the dialog, so the old contents never
    // appear.
    FormShow();
    QDialog::showEvent(event);
}

void TRepParForm::FormShow() {
    abonent_->setText(QString::fromStdString(settings_.abonent));
    address_->setText(QString::fromStdString(settings_.address));
    pressure_->setChecked(settings_.useP);
    // Clearing first keeps repeated showings from adding the template names again.
    templates_->clear();
    // Only the first prefixCount entries are offered. ReadAppSettings keeps prefixCount between 1
    // and kPrefixEntries and keeps prefixIndex below it, so the index set next names an existing
    // item.
    for (int entry = 0; entry < settings_.prefixCount; ++entry)
        templates_->addItem(QString::fromStdString(settings_.prefixes[entry].name));
    templates_->setCurrentIndex(settings_.prefixIndex);
}

void TRepParForm::Button1Click() {
    settings_.abonent = abonent_->text().toStdString();
    settings_.address = address_->text().toStdString();
    settings_.useP = pressure_->isChecked();
    // The current template prefix follows the index (AppSettings::templatePrefix).
    settings_.prefixIndex = std::uint8_t(std::max(0, templates_->currentIndex()));
    // settings_ is updated before the write, so the keys get the values now in the controls.
    WriteReportParameters(ini_, settings_);
    accept();
}

}  // namespace quorlex
