#include "shell/ui/desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>

namespace quorlex {

namespace {

class RealDesktop : public DesktopSide {
public:
    void Message(QWidget* parent, MessageKind kind, const QString& text) override {
        QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok, parent);
        if (kind == MessageKind::Error) {
            box.setIcon(QMessageBox::Critical);
            box.setWindowTitle(QStringLiteral("Ошибка"));
        } else if (kind == MessageKind::Warning) {
            box.setIcon(QMessageBox::Warning);
            box.setWindowTitle(QStringLiteral("Внимание"));
        }
        box.exec();
    }

    bool Ask(QWidget* parent, const QString& caption, const QString& text) override {
        return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    }

    QString OpenFileName(QWidget* parent, const QString& folder, const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, QString(), folder, filter);
    }

    QString SaveFileName(QWidget* parent, const QString& title, const QString& preset,
                         const QString& filter, const QString& defaultSuffix) override {
        QFileDialog dialog(parent, title, preset, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(defaultSuffix);
        if (!preset.isEmpty()) dialog.selectFile(preset);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().first();
    }

    bool ShiftHeld() override {
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    }

    bool Open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

RealDesktop realDesktop;
DesktopSide* current = &realDesktop;

}  // namespace

DesktopSide& Desktop() { return *current; }

void SetDesktop(DesktopSide* side) { current = side ? side : &realDesktop; }

void OpenOrTell(QWidget* parent, const QUrl& url, const QString& failure) {
    if (!Desktop().Open(url)) Desktop().Message(parent, MessageKind::Warning, failure);
}

QString ApplicationTitle() {
    return QStringLiteral("Программа чтения статистики Vesko-Orla/Brena");
}

}  // namespace quorlex
