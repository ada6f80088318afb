/*
 * Builds the version line from fixed text and the day, month and year of the executable's
 * modification time.
 */
#include "shell/ui/version_text.h"

#include <QDateTime>
#include <QFileInfo>

namespace quorlex {

QString VersionText(const QString& executablePath) {
    const QDate built = QFileInfo(executablePath).lastModified().date();
    return QStringLiteral("Quorlex версия 2.14 от ") + built.toString(QStringLiteral("dd.MM.yyyy"));
}

}  // namespace quorlex
