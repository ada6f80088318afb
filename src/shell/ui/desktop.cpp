#include "shell/ui/desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTreeView>

namespace quorlex {

namespace {

// Room for the columns of a file list: the statistics files' names, sizes and dates whole.
constexpr QSize kFileDialogSize(760, 480);

QString Chosen(QFileDialog& dialog) {
    dialog.resize(kFileDialogSize);
    // The columns of the detailed list as wide as what a folder puts in them, once it is read.
    auto* list = dialog.findChild<QTreeView*>();
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (list && files)
        QObject::connect(files, &QFileSystemModel::directoryLoaded, list, [list] {
            for (int column = 0; column < list->header()->count(); ++column)
                list->resizeColumnToContents(column);
        });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

// The first extension of a filter such as "Данные JSON (*.json)": "json".
QString FilterSuffix(const QString& filter) {
    static const QRegularExpression extension(QStringLiteral("\\(\\*\\.(\\w+)"));
    return extension.match(filter).captured(1);
}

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
        QFileDialog dialog(parent, QString(), folder, filter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return Chosen(dialog);
    }

    QString SaveFileName(QWidget* parent, const QString& title, const QString& preset,
                         const QString& filter, const QString& defaultSuffix) override {
        QFileDialog dialog(parent, title, preset, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        if (defaultSuffix.isEmpty()) {
            // The kind of file chosen in the list is the kind written: its extension is the one
            // that a name typed without one gets.
            dialog.setDefaultSuffix(FilterSuffix(dialog.selectedNameFilter()));
            QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                             [&dialog](const QString& chosen) {
                                 dialog.setDefaultSuffix(FilterSuffix(chosen));
                             });
        } else {
            dialog.setDefaultSuffix(defaultSuffix);
        }
        if (!preset.isEmpty()) dialog.selectFile(preset);
        return Chosen(dialog);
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
