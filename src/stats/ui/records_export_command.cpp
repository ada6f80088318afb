/*
 * Exports the decoded records of a statistics window's selection. It collects them with
 * ExportOfSelection, asks for a file name preset from the serial number and system, writes CSV or
 * JSON into a string, and saves that string to the file in a single call. Each outcome that stops
 * the export early reports through a Desktop message, except an empty name.
 */
#include "stats/ui/records_export_command.h"

#include <QFile>
#include <QFileInfo>
#include <sstream>

#include "shell/ui/desktop.h"
#include "stats/record_export.h"
#include "stats/records_csv.h"
#include "stats/records_json.h"
#include "stats/stat_file_save.h"

namespace quorlex {

void ExportRecords(QWidget* parent, const StatWindowModel& window) {
    const RecordsExport records = ExportOfSelection(window);
    // With no rows the file dialog never opens; only a notice is shown.
    if (records.rows.empty()) {
        Desktop().Message(parent, MessageKind::Notice,
                          QStringLiteral("Нет записей за выбранный период"));
        return;
    }
    const QString preset =
        QStringLiteral("Записи %1 система %2.csv").arg(records.serialNumber).arg(records.system);
    const QString path = Desktop().SaveFileName(
        parent, QStringLiteral("Экспорт записей"), preset,
        QStringLiteral("Таблица CSV (*.csv);;Данные JSON (*.json)"), QString());
    // An empty name ends the export without any message.
    if (path.isEmpty()) return;

    std::ostringstream text;
    // Only a "json" suffix, in any letter case, selects JSON; any other suffix, or none, gives
    // CSV.
    if (QFileInfo(path).suffix().compare(QStringLiteral("json"), Qt::CaseInsensitive) == 0)
        WriteRecordsJson(records, text);
    else
        WriteRecordsCsv(records, text);
    // The path is converted to the file-system encoding with QFile::encodeName; on failure the
    // message names the path and saved.error.
    const SaveResult saved = SaveFileWhole(QFile::encodeName(path).toStdString(), text.str());
    if (!saved)
        Desktop().Message(
            parent, MessageKind::Error,
            QString::fromStdString(CannotCreateMessage(path.toStdString(), saved.error)));
}

}  // namespace quorlex
