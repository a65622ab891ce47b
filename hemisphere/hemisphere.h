// SPDX-License-Identifier: MIT
// Which hemisphere the user sees the Moon from. Seen from south of the equator the Moon
// is mirrored left to right: lit on the left while it waxes. The program finds the side
// from the system time zone, with no setting to make, and reads nothing else.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <QString>

enum class Hemisphere
{
    North,
    South,
};

// The folder of the time zone database's tables on Debian.
inline const QString kZoneTableFolder = QStringLiteral("/usr/share/zoneinfo");

// The hemisphere of the tz database zone `zoneId` ("Australia/Sydney"; a path ending in
// ".../zoneinfo/<id>" counts as that id), by the tables in `tableFolder`:
//  1. the zone's place in zone.tab, else in zone1970.tab: South when it lies south of the
//     equator;
//  2. for an old link name ("America/Buenos_Aires", "Australia/ACT"), the place of the zone
//     it stands for, found through the folder's symbolic link or the link lines of
//     tzdata.zi;
//  3. for a zone the tables do not place ("UTC", "Etc/GMT+3", an unknown id, a row whose
//     place is damaged), the side of its territory when every place the tables give that
//     territory lies on one side and the territory does not straddle the equator. The
//     territory is `territory` when given, else the one the tables name for the zone (the
//     first code of its row or of its link's target's row);
//  4. otherwise North.
// Never fails: a missing, unreadable or damaged table counts as absent (a damaged line as
// missing). Reads at most the two tables and, for a link name, tzdata.zi.
Hemisphere HemisphereOfZone(QByteArrayView zoneId, const QString &tableFolder,
                            QLocale::Territory territory = QLocale::AnyTerritory);

// The hemisphere for this run: FASES_HEMISPHERE=north or south in the environment decides;
// any other non-empty value is ignored with one warning line. Otherwise the system time
// zone (QTimeZone::systemTimeZoneId) by the tables in `tableFolder`.
Hemisphere SystemHemisphere(const QString &tableFolder = kZoneTableFolder);
