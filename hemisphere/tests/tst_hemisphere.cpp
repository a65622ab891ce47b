// SPDX-License-Identifier: MIT
// The hemisphere of time zones, by the system's tables (Debian's tzdata) and by small
// tables made to be linked or damaged, and the environment's override.
#include "hemisphere.h"

#include <QTest>

namespace {

const QString kData = QStringLiteral(HEMISPHERE_TEST_DATA);

} // namespace

Q_DECLARE_METATYPE(Hemisphere)

class TestHemisphere : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        qunsetenv("FASES_HEMISPHERE");
        qunsetenv("TZ");
    }

    void zones_data();
    void zones();
    void systemZone_data();
    void systemZone();
};

void TestHemisphere::zones_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QLocale::Territory>("territory");
    QTest::addColumn<Hemisphere>("expected");

    const QString system = kZoneTableFolder;
    const QString linked = kData + QStringLiteral("/linked");
    const QString damaged = kData + QStringLiteral("/damaged");
    const QString symlinked = kData + QStringLiteral("/symlinked");
    const QString missing = kData + QStringLiteral("/no-such-folder");
    const auto any = QLocale::AnyTerritory;
    const auto north = Hemisphere::North;
    const auto south = Hemisphere::South;

    // Latitudes as the tables give them.
    QTest::newRow("Sydney, 33°52' S") << system << QByteArray("Australia/Sydney") << any << south;
    QTest::newRow("Madrid, 40°24' N") << system << QByteArray("Europe/Madrid") << any << north;
    QTest::newRow("Johannesburg, 26°15' S")
        << system << QByteArray("Africa/Johannesburg") << any << south;
    QTest::newRow("Pontianak, 0°02' S, just south")
        << system << QByteArray("Asia/Pontianak") << any << south;
    QTest::newRow("Sao Tome, 0°20' N, just north")
        << system << QByteArray("Africa/Sao_Tome") << any << north;
    // zone.tab places Kampala itself; tzdata.zi makes it a link to Nairobi (1°17' S).
    QTest::newRow("Kampala, 0°19' N, own place before its link")
        << system << QByteArray("Africa/Kampala") << any << north;
    QTest::newRow("old name America/Buenos_Aires")
        << system << QByteArray("America/Buenos_Aires") << any << south;
    QTest::newRow("old name Australia/ACT")
        << system << QByteArray("Australia/ACT") << any << south;
    QTest::newRow("path to the zone file")
        << system << QByteArray(":/usr/share/zoneinfo/Pacific/Auckland") << any << south;
    QTest::newRow("posix/ variant")
        << system << QByteArray("posix/America/Santiago") << any << south;
    QTest::newRow("UTC") << system << QByteArray("UTC") << any << north;
    QTest::newRow("Etc/GMT+3") << system << QByteArray("Etc/GMT+3") << any << north;
    QTest::newRow("unknown id") << system << QByteArray("Mars/Olympus_Mons") << any << north;
    QTest::newRow("empty id") << system << QByteArray() << any << north;
    QTest::newRow("id leaving the folder")
        << system << QByteArray("Etc/../Australia/Sydney") << any << north;
    QTest::newRow("POSIX rule, no id")
        << system << QByteArray("AEST-10AEDT,M10.1.0,M4.1.0/3") << any << north;

    // Not placed: the territory decides when it lies on one side.
    QTest::newRow("unplaced, Australia")
        << system << QByteArray("Etc/Unknown") << QLocale::Australia << south;
    QTest::newRow("unplaced, Argentina")
        << system << QByteArray("Etc/Unknown") << QLocale::Argentina << south;
    QTest::newRow("unplaced, Spain")
        << system << QByteArray("Etc/Unknown") << QLocale::Spain << north;
    // Every place the tables give Indonesia is south, yet Sumatra reaches 5° N.
    QTest::newRow("unplaced, Indonesia straddles")
        << system << QByteArray("Etc/Unknown") << QLocale::Indonesia << north;
    QTest::newRow("placed zone beats territory")
        << system << QByteArray("Europe/Madrid") << QLocale::Australia << north;

    // Tables that are not the system's.
    QTest::newRow("missing folder")
        << missing << QByteArray("Australia/Sydney") << QLocale::Australia << north;
    QTest::newRow("zone1970.tab alone") << linked << QByteArray("Australia/Sydney") << any << south;
    QTest::newRow("symbolic link") << symlinked << QByteArray("Australia/ACT") << any << south;
    QTest::newRow("symbolic link leaving the folder")
        << symlinked << QByteArray("Away/Out") << any << north;
    QTest::newRow("link in tzdata.zi") << linked << QByteArray("Australia/ACT") << any << south;
    QTest::newRow("link to a link") << linked << QByteArray("Australia/Canberra") << any << south;
    QTest::newRow("link loop") << linked << QByteArray("Loop/One") << any << north;
    QTest::newRow("damaged row, zone1970.tab decides")
        << damaged << QByteArray("Australia/Sydney") << any << south;
    QTest::newRow("row ending in CR")
        << damaged << QByteArray("America/Argentina/Buenos_Aires") << any << south;
    QTest::newRow("damaged in both tables")
        << damaged << QByteArray("Pacific/Fiji") << any << north;
    QTest::newRow("damaged in both, territory damaged too")
        << damaged << QByteArray("Pacific/Fiji") << QLocale::Fiji << north;
    QTest::newRow("row cut at the end of the file, territory from its place")
        << damaged << QByteArray("Pacific/Auckland") << QLocale::NewZealand << south;
    QTest::newRow("damaged row, its own territory decides")
        << damaged << QByteArray("America/Argentina/Cordoba") << any << south;
    QTest::newRow("damaged, territory from sound rows")
        << damaged << QByteArray("Pacific/Fiji") << QLocale::Argentina << south;
}

void TestHemisphere::zones()
{
    QFETCH(QString, folder);
    QFETCH(QByteArray, zone);
    QFETCH(QLocale::Territory, territory);
    QFETCH(Hemisphere, expected);
    QCOMPARE(HemisphereOfZone(zone, folder, territory), expected);
}

void TestHemisphere::systemZone_data()
{
    QTest::addColumn<QByteArray>("tz");
    QTest::addColumn<QByteArray>("override");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<Hemisphere>("expected");

    QTest::newRow("Sydney") << QByteArray("Australia/Sydney") << QByteArray() << QString()
                            << Hemisphere::South;
    QTest::newRow("Madrid") << QByteArray("Europe/Madrid") << QByteArray() << QString()
                            << Hemisphere::North;
    QTest::newRow("Buenos Aires, old name")
        << QByteArray(":America/Buenos_Aires") << QByteArray() << QString() << Hemisphere::South;
    QTest::newRow("Sydney, north set")
        << QByteArray("Australia/Sydney") << QByteArray("north") << QString() << Hemisphere::North;
    QTest::newRow("Madrid, south set")
        << QByteArray("Europe/Madrid") << QByteArray("south") << QString() << Hemisphere::South;
    QTest::newRow("Sydney, bad value ignored")
        << QByteArray("Australia/Sydney") << QByteArray("South")
        << QStringLiteral("fases-de-la-luna: FASES_HEMISPHERE=South is neither north nor south; "
                          "the time zone decides")
        << Hemisphere::South;
    QTest::newRow("Madrid, bad value ignored")
        << QByteArray("Europe/Madrid") << QByteArray("sur")
        << QStringLiteral("fases-de-la-luna: FASES_HEMISPHERE=sur is neither north nor south; "
                          "the time zone decides")
        << Hemisphere::North;
}

void TestHemisphere::systemZone()
{
    QFETCH(QByteArray, tz);
    QFETCH(QByteArray, override);
    QFETCH(QString, warning);
    QFETCH(Hemisphere, expected);

    qputenv("TZ", tz);
    if (!override.isEmpty())
        qputenv("FASES_HEMISPHERE", override);
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QCOMPARE(SystemHemisphere(), expected);
    // The same with no tables at all: only the override can say south.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QCOMPARE(SystemHemisphere(kData + QStringLiteral("/no-such-folder")),
             override == "south" ? Hemisphere::South : Hemisphere::North);
}

QTEST_GUILESS_MAIN(TestHemisphere)
#include "tst_hemisphere.moc"
