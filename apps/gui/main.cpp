// quorlex: the desktop program. Start-up runs in the program's order: the title, the main
// window, its dialogs and tool windows, then the file named on the command line.
#include <QApplication>
#include <QTimer>

#include "shell/ui/main_frm.h"
#include "shell/ui/russian_language.h"

int main(int argc, char* argv[]) {
    quorlex::PrepareRussianDates();
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quorlex"));
    QCoreApplication::setApplicationName(QStringLiteral("Quorlex"));
    const QString languageMissing = quorlex::UseRussianLanguage(application);

    quorlex::TMainFrm mainForm;
    mainForm.CreateWindows();
    if (!languageMissing.isEmpty()) mainForm.AddLogLine(languageMissing.toStdString());
    mainForm.show();

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1) {
        const QString file = arguments.at(1);
        QTimer::singleShot(0, &mainForm, [&mainForm, file] { mainForm.OpenCommandLineFile(file); });
    }
    return application.exec();
}
