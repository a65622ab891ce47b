// SPDX-License-Identifier: MIT
// OaDate values to and from Qt's dates, for the window and its tests. Qt counts its days
// in the proleptic Gregorian calendar, as OLE Automation dates do.
#pragma once

#include "moon_phase.h"

#include <QDate>
#include <QTime>

// The days a pick may give: for each of them the window's report is complete (no
// error, all four neighbouring moons inside the supported dates, a quarter name in the
// caption, apart from the ten days the engine rejects around 5-14 October 1582).
// Found by scanning every day from 1 January 100 to 31 December 9999 through the same
// steps as a pick. Earlier days lose the previous new moon (the lunation of the day
// before begins in year 99); 2 December 9999 and later lose the next new moon (in
// year 10000).
inline const QDate kFirstOfferedDay{100, 1, 18};
inline const QDate kLastOfferedDay{9999, 12, 1};

// The day of an OaDate, resolved to the nearest second first (23:59:59.7 belongs to the
// next day). OverflowError outside the OaDate range.
QDate DateOf(MoonPhase::OaDate moment);
// The day of calendar parts already split.
QDate DateOf(const MoonPhase::DateParts &parts);

// The OaDate of a day at a time of day (milliseconds kept), at 00:00 when no time is
// given. OverflowError for an invalid day or one outside 1 January 100 to 31 December
// 9999.
MoonPhase::OaDate OaDateOf(const QDate &day, const QTime &time = QTime(0, 0));
