// The program speaks Russian whatever language the machine is set to: the toolkit's own texts
// (the buttons of message boxes, the file dialogs, the calendar) come from its Russian
// translation, and dates, month and day names are written the Russian way.
#pragma once

#include <QString>

class QCoreApplication;

namespace quorlex {

// Before the application object: the dates that the toolkit takes from the system, such as
// those of the file dialogs' lists, are Russian too (unless LC_ALL overrides every category).
void PrepareRussianDates();

// Russian dates for every widget made afterwards, and the toolkit's Russian texts. Returns
// what is missing (the translation file, with its path) or an empty text when all is there;
// the program runs either way.
QString UseRussianLanguage(QCoreApplication& application);

}  // namespace quorlex
