// The windows need an application object for the whole run, on the offscreen platform, with
// the window rectangle stored in a folder of the test's own, speaking Russian as the program does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QSettings>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/ui/russian_language.h"

int main(int argc, char** argv) {
    // As the program starts, before anything asks the system's locale.
    quorlex::PrepareRussianDates();
    const std::filesystem::path store =
        std::filesystem::temp_directory_path() / ("quorlex-gui-store-" + std::to_string(getpid()));
    std::filesystem::create_directories(store);
    if (!std::getenv("QT_QPA_PLATFORM")) {
        // A screen of a desktop (the offscreen one is 800 x 600), so that the frame's first size
        // is the program's own.
        const std::filesystem::path screen = store / "screen.json";
        std::ofstream(screen) << R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1280,)"
                                 R"( "height": 1024, "logicalDpi": 96, "dpr": 1}]})";
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen.string()).c_str(), 1);
    }
    setenv("XDG_CONFIG_HOME", store.c_str(), 1);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(store.string()));

    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("QuorlexTest"));
    QCoreApplication::setApplicationName(QStringLiteral("QuorlexTest"));
    // As the program starts; a missing translation fails the language tests, not all of them.
    quorlex::UseRussianLanguage(application);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();

    std::error_code ec;
    std::filesystem::remove_all(store, ec);
    return result;
}
