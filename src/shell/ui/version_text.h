// "Quorlex версия 2.14 от " and the date of the executable file: the first line of the
// message log and the about box's version.
#pragma once

#include <QString>

namespace quorlex {

QString VersionText(const QString& executablePath);

}  // namespace quorlex
