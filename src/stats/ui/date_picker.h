// The date pickers of the statistics windows: day, month and two-digit year between the
// program's date separators, "dd.MM.yy" like the lists beside them, within the century that a
// two-digit year of the meter's stamps can express.
#pragma once

#include <QString>

class QDateEdit;
class QWidget;

namespace quorlex {

QDateEdit* MakeDatePicker(QWidget* parent, const QString& name);

}  // namespace quorlex
