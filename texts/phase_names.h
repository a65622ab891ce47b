// SPDX-License-Identifier: MIT
// The names of the four principal phases, as the caption, the report and the calendar's
// tooltips write them.
#pragma once

#include <QString>

inline const QString kNewMoonName = QStringLiteral("Luna nueva");
inline const QString kFirstQuarterName = QStringLiteral("Cuarto creciente");
inline const QString kFullMoonName = QStringLiteral("Luna llena");
inline const QString kLastQuarterName = QStringLiteral("Cuarto Menguante");
