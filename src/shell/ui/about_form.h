// "О программе": the version text and the two links of the settings "Url" and "Mail".
#pragma once

#include <QDialog>

class QLabel;

namespace quorlex {

struct AppSettings;

class TAboutForm : public QDialog {
    Q_OBJECT

public:
    TAboutForm(const QString& versionText, const AppSettings& settings, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    const AppSettings& settings_;
    QLabel* url_;
    QLabel* mail_;
};

}  // namespace quorlex
