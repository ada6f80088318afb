// "Экспорт...": the decoded records of a statistics window's selected period and system into
// a CSV or JSON file that the user names; the extension chooses the format.
#pragma once

class QWidget;

namespace quorlex {

class StatWindowModel;

void ExportRecords(QWidget* parent, const StatWindowModel& window);

}  // namespace quorlex
