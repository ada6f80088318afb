// quorlex: the desktop program. Start-up runs in the program's order: the title, the main
// window, its dialogs and tool windows, then the files named on the command line.
#include <QApplication>
#include <QTimer>

#include "shell/ui/main_frm.h"
#include "shell/ui/russian_language.h"

int main(int argc, char* argv[]) {
    quorlex::PrepareRussianDates();
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quorlex"));
    QCoreApplication::setApplicationName(QStringLiteral("Quorlex"));
    // The desktop entry the windows belong to: the task bar shows its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("quorlex"));
    const QString languageMissing = quorlex::UseRussianLanguage(application);

    quorlex::TMainFrm mainForm;
    mainForm.CreateWindows();
    if (!languageMissing.isEmpty()) mainForm.AddLogLine(languageMissing.toStdString());
    mainForm.show();

    const QStringList files = QCoreApplication::arguments().mid(1);
    if (!files.isEmpty())
        QTimer::singleShot(0, &mainForm,
                           [&mainForm, files] { mainForm.OpenCommandLineFiles(files); });
    return application.exec();
}
