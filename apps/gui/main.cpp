// quorlex: the desktop program. Start-up runs in the program's order: the title, the main
// window, its dialogs and tool windows, then the file named on the command line.
#include <QApplication>
#include <QTimer>

#include "shell/ui/desktop.h"
#include "shell/ui/main_frm.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quorlex"));
    QCoreApplication::setApplicationName(QStringLiteral("Quorlex"));

    quorlex::TMainFrm mainForm;
    mainForm.CreateWindows();
    mainForm.show();

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1) {
        const QString file = arguments.at(1);
        QTimer::singleShot(0, &mainForm, [&mainForm, file] { mainForm.OpenCommandLineFile(file); });
    }
    return application.exec();
}
