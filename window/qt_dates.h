// SPDX-License-Identifier: MIT
// OaDate values to and from Qt's dates, for the window and its tests. Qt counts its days
// in the proleptic Gregorian calendar, as OLE Automation dates do.
#pragma once

#include "moon_phase.h"

#include <QDate>
#include <QTime>

// The day of an OaDate, resolved to the nearest second first (23:59:59.7 belongs to the
// next day). OverflowError outside the OaDate range.
QDate DateOf(MoonPhase::OaDate moment);
// The day of calendar parts already split.
QDate DateOf(const MoonPhase::DateParts &parts);

// The OaDate of a day at a time of day (milliseconds kept), at 00:00 when no time is
// given. OverflowError for an invalid day or one outside 1 January 100 to 31 December
// 9999.
MoonPhase::OaDate OaDateOf(const QDate &day, const QTime &time = QTime(0, 0));
