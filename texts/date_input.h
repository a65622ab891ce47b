// SPDX-License-Identifier: MIT
// Dates typed by the user. A whole date in the order of the locale's short date, with a
// four-digit year, names exactly that day; anything else names nothing. Digits may be those
// of any script (every decimal digit Qt knows), in any mix.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

QT_BEGIN_NAMESPACE
class QLocale;
QT_END_NAMESPACE

// The day that `typed` names, read as day, month and year in the order of the locale's short
// date format: three groups of digits with anything else between them, the year of four
// digits, the day a day of that month (proleptic Gregorian, as QDate counts). Spaces may
// surround it, and the text the locale's format writes before the first field or after the
// last one ("2030. 03. 15." in Hungarian, "15.03.2030 г." in Bulgarian) may be there too;
// no other text. A sign (+, -, the minus sign) written right before a group of digits but
// not right after the one before is that number's sign, never a separator: "15/03/-2030"
// names nothing, "15-03-2030" separates with hyphens. Nothing is guessed: no two-digit
// years, no missing fields, no overflow into the next month.
std::optional<QDate> TypedDate(const QString &typed, const QLocale &locale);

// True for a text that is one decimal digit, of any script: the key that starts a typed date.
bool IsTypedDigit(const QString &text);

// The fields of the locale's short date in their order, as a hint ("día/mes/año").
QString TypedDateHint(const QLocale &locale);
