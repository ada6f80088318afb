/*
 * Log file names come from the year, month, day, hour and minute of the given time, zero-padded,
 * so 7 March 2008 at 9:05 gives "2008-03-07@09-05".
 */
#include "shell/ui/log_file_name.h"

namespace quorlex {

namespace {

// Seconds are left out of the name; the prefix alone tells the user's saves from the automatic
// ones.
QString LogFileName(const char* prefix, const QDateTime& time) {
    const QDate date = time.date();
    const QTime clock = time.time();
    return QString::asprintf("%s%.4d-%.2d-%.2d@%.2d-%.2d.log", prefix, date.year(), date.month(),
                             date.day(), clock.hour(), clock.minute());
}

}  // namespace

QString UserLogFileName(const QDateTime& time) { return LogFileName("Quorlex-", time); }

QString AutoLogFileName(const QDateTime& time) { return LogFileName("Quorlex-autosave-", time); }

QString TimeStampedLine(const QDateTime& time, const QString& text) {
    return QLatin1Char('[') + time.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) +
           QStringLiteral("]  ") + text;
}

}  // namespace quorlex
