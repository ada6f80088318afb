#include "shell/ui/russian_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quorlex {

void PrepareRussianDates() { qputenv("LC_TIME", "ru_RU.UTF-8"); }

QString UseRussianLanguage(QCoreApplication& application) {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // Debian ships the toolkit's translations in qt6-translations-l10n.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_ru"), folder)) {
        delete translator;
        return QStringLiteral(
                   "Нет перевода Qt на русский язык: %1/qtbase_ru.qm (пакет "
                   "qt6-translations-l10n)")
            .arg(folder);
    }
    QCoreApplication::installTranslator(translator);
    return {};
}

}  // namespace quorlex
