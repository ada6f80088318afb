// The date pickers of the statistics windows: "dd/MM/yy" within the century that a
// two-digit year of the meter's stamps can express.
#pragma once

#include <QString>

class QDateEdit;
class QWidget;

namespace quorlex {

QDateEdit* MakeDatePicker(QWidget* parent, const QString& name);

}  // namespace quorlex
