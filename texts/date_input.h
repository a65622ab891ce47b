// SPDX-License-Identifier: MIT
// Dates typed by the user. A whole date in the order of the locale's short date, with a
// four-digit year, names exactly that day; anything else names nothing.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

QT_BEGIN_NAMESPACE
class QLocale;
QT_END_NAMESPACE

// The day that `typed` names, read as day, month and year in the order of the locale's short
// date format: three groups of digits with anything else between them, the year of four
// digits, the day a day of that month (proleptic Gregorian, as QDate counts). Nothing is
// guessed: no two-digit years, no missing fields, no overflow into the next month.
std::optional<QDate> TypedDate(const QString &typed, const QLocale &locale);

// The fields of the locale's short date in their order, as a hint ("día/mes/año").
QString TypedDateHint(const QLocale &locale);
