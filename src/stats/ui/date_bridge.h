// Calendar dates between the windows (QDate) and the decoding (year_month_day).
#pragma once

#include <QDate>

#include "conversions/conversions.h"

namespace quorlex {

inline Date ToDate(const QDate& date) {
    return Date{std::chrono::year{date.year()}, std::chrono::month{unsigned(date.month())},
                std::chrono::day{unsigned(date.day())}};
}

inline QDate ToQDate(const Date& date) {
    return QDate(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())));
}

}  // namespace quorlex
