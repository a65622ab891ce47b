// SPDX-License-Identifier: MIT
// OaDate values to and from Qt's dates.
#include "qt_dates.h"

QDate DateOf(MoonPhase::OaDate moment)
{
    return DateOf(MoonPhase::SplitOaDate(moment));
}

QDate DateOf(const MoonPhase::DateParts &parts)
{
    return QDate(parts.year, static_cast<int>(parts.month), static_cast<int>(parts.day));
}

MoonPhase::OaDate OaDateOf(const QDate &day, const QTime &time)
{
    return MoonPhase::MakeOaDate(
        day.year(), static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()),
        static_cast<unsigned>(time.hour()), static_cast<unsigned>(time.minute()),
        time.second() + time.msec() / 1000.0);
}
