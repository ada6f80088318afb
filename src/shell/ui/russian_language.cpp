/*
 * Sets the program's default locale and installs two translators on the application: the toolkit's
 * Russian catalogue, loaded from the toolkit's translations folder, and a small one that answers
 * only the file icon provider's kinds of entry. The small one is installed only when the catalogue
 * loads, and after it, so the application asks it first; for any other text it returns an empty
 * string and the catalogue answers instead.
 */
#include "shell/ui/russian_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <utility>

namespace quorlex {

namespace {

// Texts that came with Qt 6 and that Debian's Russian translation of the toolkit lacks: the
// kinds of entry in the file dialogs' lists.
class NewToolkitTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    // A translator with nothing loaded reports itself empty; this one holds its texts in code, so
    // it reports false to count as having translations.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*,
                      int) const override {
        // An empty result for any other context lets the application go on to the next installed
        // translator.
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        static const std::pair<const char*, const char*> kTexts[] = {{"Folder", "Папка"},
                                                                     {"Drive", "Диск"},
                                                                     {"Shortcut", "Ярлык"},
                                                                     {"Unknown", "Неизвестно"}};
        // Linear search by content over the four pairs; an unknown source text also falls through
        // to the empty result.
        for (const auto& [english, russian] : kTexts)
            if (qstrcmp(sourceText, english) == 0) return QString::fromUtf8(russian);
        return {};
    }
};

}  // namespace

// Only the time category is set, so number formats and other categories still follow the machine's
// own settings.
void PrepareRussianDates() { qputenv("LC_TIME", "ru_RU.UTF-8"); }

QString UseRussianLanguage(QCoreApplication& application) {
    // The default locale applies to QLocale objects made after this call, hence to widgets created
    // later.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // Debian ships the toolkit's translations in qt6-translations-l10n.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Parented to the application so that it lives as long as the application; when loading fails
    // it is deleted at once.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_ru"), folder)) {
        delete translator;
        return QStringLiteral(
                   "Нет перевода Qt на русский язык: %1/qtbase_ru.qm (пакет "
                   "qt6-translations-l10n)")
            .arg(folder);
    }
    QCoreApplication::installTranslator(translator);
    // Also owned by the application; installed last so it is searched before the catalogue.
    QCoreApplication::installTranslator(new NewToolkitTexts(&application));
    return {};
}

}  // namespace quorlex
