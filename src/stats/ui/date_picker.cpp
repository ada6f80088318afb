#include "stats/ui/date_picker.h"

#include <QDateEdit>

#include "shell/ui/widget_kit.h"

namespace quorlex {

QDateEdit* MakeDatePicker(QWidget* parent, const QString& name) {
    auto* picker = Named(new QDateEdit(QDate::currentDate(), parent), name);
    // The date separator of the Russian short date.
    picker->setDisplayFormat(QStringLiteral("dd.MM.yy"));
    picker->setDateRange(QDate(2000, 1, 1), QDate(2099, 12, 31));
    return picker;
}

}  // namespace quorlex
