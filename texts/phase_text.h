// SPDX-License-Identifier: MIT
// Texts of the main window that need no widgets: the date line, the phase caption and
// the report, with the number and date texts they are built from. Texts that follow the
// regional settings take the locale as an argument; the window passes QLocale().
#pragma once

#include "moon_phase.h"

#include <QLocale>
#include <QString>

#include <cstdint>

// Portion as a percentage of Total, rounded to single precision; 0 for a zero Portion,
// -1 when Portion > Total or the arithmetic fails (division by zero, a result beyond
// single precision, a NaN or infinite argument). Never throws.
float Percentage(double Portion, double Total);

// The "###" pattern: rounded half away from zero, digits only (a minus sign for a
// negative value, which the caption never passes), empty when it rounds to 0.
QString WholeNumberText(double value);

// A single-precision value in its shortest general text: 7 significant digits, trailing
// zeros dropped, exponent form ("E+07", "E-05") below 1e-4 or from 1e7, the locale's
// decimal separator, no group separators.
QString NumberText(float value, const QLocale &locale);

// An OaDate as the locale's short date (year widened to four digits), a blank and its
// long time without the time zone; only the time on the zero date, only the date at
// midnight. Resolved to the nearest second. OverflowError outside the OaDate range.
QString DateText(MoonPhase::OaDate moment, const QLocale &locale);

// Phase angle halved and rounded ties-to-even into 16 bits (OverflowError outside).
std::int16_t HalfAngleOf(float phaseAngle);

// "Luna nueva", "Luna llena", or the quarter name, a blank and a whole percentage.
// HalfAngle chooses the waxing (< 90) or waning branch; the waning branch stores the
// unlit percentage into it.
QString PhaseCaption(MoonPhase::OaDate moment, std::int16_t &HalfAngle);
// The caption for a moment with HalfAngle formed from a fresh PhaseAngle.
QString PhaseCaptionOf(MoonPhase::OaDate moment);
// A caption as lbl_etapa shows it: its percentage in the locale's own digits, the system
// the date line and the report use. The caption itself (compared with "Luna llena" and
// "Luna nueva") keeps the Latin digits of the "###" pattern.
QString CaptionText(const QString &caption, const QLocale &locale);

// The text of lbl_dia: full weekday name, a blank, dd<sep>MM<sep>yyyy with the date
// separator of the locale's short date.
QString DateLine(MoonPhase::OaDate WorkDate, const QLocale &locale);

// The text of Label2: seven or eight lines joined by "\r\n", no trailing line break.
// Engine errors (an overflow, a day before outside the OaDate range) pass through.
QString PhaseReport(MoonPhase::OaDate WorkDate, const QLocale &locale);
