// Names of the message log's files: the user's save and the automatic one at program end,
// both of the current minute, so that two saves within a minute write the same file.
#pragma once

#include <QDateTime>
#include <QString>

namespace quorlex {

// "Quorlex-2008-03-17@14-05.log"
QString UserLogFileName(const QDateTime& time);
// "Quorlex-autosave-2008-03-17@14-05.log"
QString AutoLogFileName(const QDateTime& time);

// "[17.03.2008 14:05:09]  text": the local short date and long time, two blanks, the text.
QString TimeStampedLine(const QDateTime& time, const QString& text);

}  // namespace quorlex
