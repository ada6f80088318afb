// The windows need an application object for the whole run, on the offscreen platform, with
// the window rectangle stored in a folder of the test's own, speaking Russian as the program does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QSettings>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "shell/ui/russian_language.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::filesystem::path store =
        std::filesystem::temp_directory_path() / ("quorlex-gui-store-" + std::to_string(getpid()));
    std::filesystem::create_directories(store);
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
