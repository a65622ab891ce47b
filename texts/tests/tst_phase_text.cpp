// SPDX-License-Identifier: MIT
// The window's texts: percentage, number and date texts, the date line, the phase
// caption and the report. Reference instants are those of July 2009 around OaDate 40000
// (6 July 2009 00:00), whose neighbouring moons are known to the second.
#include "phase_text.h"
#include "qt_dates.h"

#include <QDateTime>
#include <QStringList>
#include <QTest>
#include <QTimeZone>

#include <cfloat>
#include <cmath>
#include <limits>

using MoonPhase::OaDate;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The lunation around OaDate 40000.
constexpr OaDate kReference = 40000.0;
// Its instants, asked of the engine when first needed (not before main).
struct ReferenceLunation
{
    OaDate newMoonBefore = MoonPhase::LastNewMoon(kReference); // 22/6/2009 19:36:06
    OaDate fullMoon = MoonPhase::NextFullMoon(kReference);     // 7/7/2009 9:22:33
    OaDate newMoonAfter = MoonPhase::NextNewMoon(kReference);  // 22/7/2009 2:35:37
    // Greatest illumination of the lunation: half the engine's mean month (29.530589
    // days) after its new moon.
    OaDate brightest = newMoonBefore + 29.530589 / 2.0;
};
const ReferenceLunation &Reference()
{
    static const ReferenceLunation reference;
    return reference;
}

enum class Side
{
    Waxing, // between the new moon and the full moon: "Cuarto creciente"
    Waning  // between the brightest moment and the next new moon: "Cuarto Menguante"
};

// A moment of the reference lunation whose single-precision illumination is exactly
// `target`, by bisection over a stretch where the illumination is monotonic; NaN when
// no moment gives it.
OaDate MomentWithIllumination(float target, Side side)
{
    OaDate low = side == Side::Waxing ? Reference().newMoonBefore : Reference().brightest;
    OaDate high = side == Side::Waxing ? Reference().fullMoon : Reference().newMoonAfter - 1e-6;
    const bool rising = side == Side::Waxing;
    for (int i = 0; i < 200; ++i)
    {
        const OaDate mid = low + (high - low) / 2.0;
        const float illumination = MoonPhase::Illumination(mid);
        if (illumination == target)
            return mid;
        if ((illumination < target) == rising)
            low = mid;
        else
            high = mid;
    }
    return kNaN;
}

// US English's marker after a time of day, with the space the locale puts before it: that
// space is the locale's own (a narrow no-break space in Qt 6.8's locale data, a plain one
// before), the digits before it are the program's.
QString UsAmPm(bool afternoon)
{
    const QString time = QLocale(QStringLiteral("en_US"))
                             .toString(QTime(afternoon ? 13 : 1, 0), QLocale::ShortFormat);
    return time.mid(time.indexOf(QStringLiteral("00")) + 2); // after "1:00"
}

// The zero of the one digit system that every decimal digit of `text` belongs to; 0 when
// the text has no digit, -1 when it mixes systems.
long DigitSystemOf(const QString &text)
{
    long zero = 0;
    for (const char32_t c : text.toUcs4())
    {
        const int value = QChar::digitValue(c);
        if (value < 0)
            continue;
        const long thisZero = static_cast<long>(c) - value;
        if (zero != 0 && thisZero != zero)
            return -1;
        zero = thisZero;
    }
    return zero;
}

// Latin digits rewritten in the digits that start at `zero`.
QString InDigitsOf(const QString &latin, char32_t zero)
{
    QString text;
    for (const QChar c : latin)
    {
        const char32_t digit = zero + static_cast<char32_t>(c.unicode() - u'0');
        text += QString::fromUcs4(&digit, 1);
    }
    return text;
}

// The quoted literals of a date or time pattern.
QStringList QuotedParts(const QString &pattern)
{
    QStringList parts;
    const QStringList pieces = pattern.split(u'\'');
    for (qsizetype i = 1; i < pieces.size(); i += 2)
        parts << pieces[i];
    return parts;
}

} // namespace

Q_DECLARE_METATYPE(Side)

class TestPhaseText : public QObject
{
    Q_OBJECT

private slots:
    void percentage_data();
    void percentage();
    void wholeNumberText_data();
    void wholeNumberText();
    void numberText_data();
    void numberText();
    void dateText_data();
    void dateText();
    void dateLine_data();
    void dateLine();
    void halfAngleOf_data();
    void halfAngleOf();
    void halfAngleOfOverflows();
    void phaseCaption_data();
    void phaseCaption();
    void phaseCaptionOf_data();
    void phaseCaptionOf();
    void reportLines_data();
    void reportLines();
    void reportText_data();
    void reportText();
    void previousMoonsSkipTheLastDay_data();
    void previousMoonsSkipTheLastDay();
    void reportDayBeforeOutOfRange();
    void everyLocale();
    void reportInOneDigitSystem_data();
    void reportInOneDigitSystem();
};

void TestPhaseText::percentage_data()
{
    QTest::addColumn<double>("portion");
    QTest::addColumn<double>("total");
    QTest::addColumn<float>("expected");

    QTest::newRow("quarter") << 50.0 << 200.0 << 25.0F;
    QTest::newRow("whole") << 100.0 << 100.0 << 100.0F;
    QTest::newRow("third rounded to single") << 1.0 << 3.0 << static_cast<float>(100.0 / 3.0);
    QTest::newRow("negative share") << -5.0 << 10.0 << -50.0F;
    QTest::newRow("zero of zero") << 0.0 << 0.0 << 0.0F;
    QTest::newRow("zero of negative") << 0.0 << -5.0 << -1.0F;
    QTest::newRow("positive of zero") << 5.0 << 0.0 << -1.0F;
    QTest::newRow("negative of zero") << -5.0 << 0.0 << -1.0F;
    QTest::newRow("more than total") << 101.0 << 100.0 << -1.0F;
    QTest::newRow("largest 16-bit portion") << 32767.0 << 32767.0 << 100.0F;
    QTest::newRow("beyond single precision") << -1e30 << -1e-20 << -1.0F;
    QTest::newRow("beyond double precision") << -1e300 << -1e-10 << -1.0F;
    QTest::newRow("NaN portion") << kNaN << 100.0 << -1.0F;
    QTest::newRow("NaN total with zero portion") << 0.0 << kNaN << -1.0F;
    QTest::newRow("infinite total") << 5.0 << kInf << -1.0F;
}

void TestPhaseText::percentage()
{
    QFETCH(double, portion);
    QFETCH(double, total);
    QFETCH(float, expected);

    const float got = Percentage(portion, total);
    // Exact: QCOMPARE would compare floats fuzzily.
    QVERIFY2(got == expected, qPrintable(QStringLiteral("got %1, want %2")
                                             .arg(static_cast<double>(got), 0, 'g', 9)
                                             .arg(static_cast<double>(expected), 0, 'g', 9)));
}

void TestPhaseText::wholeNumberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero is empty") << 0.0 << "";
    QTest::newRow("below one half is empty") << 0.4999 << "";
    QTest::newRow("one half rounds up") << 0.5 << "1";
    QTest::newRow("1.5 rounds up") << 1.5 << "2";
    QTest::newRow("2.5 rounds away, not to even") << 2.5 << "3";
    QTest::newRow("fraction rounds down") << 45.3 << "45";
    QTest::newRow("just below 99.5") << 99.4999 << "99";
    QTest::newRow("99.5 rounds to 100") << 99.5 << "100";
    QTest::newRow("hundred") << 100.0 << "100";
    QTest::newRow("no group separator") << 12345.6 << "12346";
    QTest::newRow("small negative is empty") << -0.4 << "";
    QTest::newRow("negative half rounds away") << -2.5 << "-3";
}

void TestPhaseText::wholeNumberText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);

    QCOMPARE(WholeNumberText(value), expected);
}

void TestPhaseText::numberText_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0.0F << "es_ES"
                          << "0";
    QTest::newRow("negative zero") << -0.0F << "es_ES"
                                   << "0";
    QTest::newRow("whole number") << 100.0F << "es_ES"
                                  << "100";
    QTest::newRow("es comma") << 45.3F << "es_ES"
                              << "45,3";
    QTest::newRow("de comma") << 45.3F << "de_DE"
                              << "45,3";
    QTest::newRow("en point") << 45.3F << "en_US"
                              << "45.3";
    QTest::newRow("leading zero below one") << 0.5F << "es_ES"
                                            << "0,5";
    QTest::newRow("seven digits") << 97.1940308F << "es_ES"
                                  << "97,19403";
    QTest::newRow("rounded to seven digits") << 160.713806F << "es_ES"
                                             << "160,7138";
    QTest::newRow("negative") << -12.5F << "es_ES"
                              << "-12,5";
    QTest::newRow("1e-4 stays fixed") << 0.0001F << "es_ES"
                                      << "0,0001";
    QTest::newRow("below 1e-4 takes exponent") << 0.00009999F << "es_ES"
                                               << "9,999E-05";
    QTest::newRow("rounds up to 1e-4, stays fixed") << 9.9999999e-5F << "es_ES"
                                                    << "0,0001";
    QTest::newRow("es exponent") << 1.234568e-5F << "es_ES"
                                 << "1,234568E-05";
    QTest::newRow("en exponent") << 1.234568e-5F << "en_US"
                                 << "1.234568E-05";
    QTest::newRow("negative exponent form") << -1.234568e-5F << "de_DE"
                                            << "-1,234568E-05";
    QTest::newRow("largest fixed") << 9999999.0F << "es_ES"
                                   << "9999999";
    QTest::newRow("en no group separator") << 1234567.0F << "en_US"
                                           << "1234567";
    QTest::newRow("1e7 takes exponent") << 1e7F << "es_ES"
                                        << "1E+07";
    QTest::newRow("large rounded") << 12345678.0F << "es_ES"
                                   << "1,234568E+07";
    QTest::newRow("largest float") << FLT_MAX << "es_ES"
                                   << "3,402823E+38";
    QTest::newRow("smallest subnormal") << std::numeric_limits<float>::denorm_min() << "es_ES"
                                        << "1,401298E-45";
}

void TestPhaseText::numberText()
{
    QFETCH(float, value);
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    QCOMPARE(NumberText(value, QLocale(locale)), expected);
}

void TestPhaseText::dateText_data()
{
    using MoonPhase::MakeOaDate;
    QTest::addColumn<OaDate>("moment");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    QTest::newRow("midnight gives the date only") << MakeOaDate(2009, 7, 6) << "es_ES"
                                                  << "6/7/2009";
    QTest::newRow("date and time") << MakeOaDate(2009, 7, 7, 9, 22, 33) << "es_ES"
                                   << "7/7/2009 9:22:33";
    QTest::newRow("rounds to the nearest second") << MakeOaDate(2009, 7, 7, 9, 22, 33.6) << "es_ES"
                                                  << "7/7/2009 9:22:34";
    QTest::newRow("rounds down below half a second")
        << MakeOaDate(2009, 7, 7, 9, 22, 33.4) << "es_ES"
        << "7/7/2009 9:22:33";
    QTest::newRow("rounds into the next day") << MakeOaDate(2009, 7, 5, 23, 59, 59.7) << "es_ES"
                                              << "6/7/2009";
    QTest::newRow("zero date gives the time only") << 0.0 << "es_ES"
                                                   << "0:00:00";
    QTest::newRow("zero date with a time") << 0.25 << "es_ES"
                                           << "6:00:00";
    QTest::newRow("negative date form") << -1.25 << "es_ES"
                                        << "29/12/1899 6:00:00";
    QTest::newRow("year 100 in four digits") << MakeOaDate(100, 1, 1, 12) << "es_ES"
                                             << "1/1/0100 12:00:00";
    QTest::newRow("last second of 9999") << MakeOaDate(9999, 12, 31, 23, 59, 59) << "es_ES"
                                         << "31/12/9999 23:59:59";
    QTest::newRow("de") << MakeOaDate(2009, 7, 7, 9, 22, 33) << "de_DE"
                        << "07.07.2009 09:22:33";
    QTest::newRow("de year 100") << MakeOaDate(100, 1, 1) << "de_DE"
                                 << "01.01.0100";
    QTest::newRow("en afternoon") << MakeOaDate(2009, 7, 6, 18) << "en_US"
                                  << "7/6/2009 6:00:00" + UsAmPm(true);
    QTest::newRow("en zero date") << 0.0 << "en_US"
                                  << "12:00:00" + UsAmPm(false);
    QTest::newRow("zone leading the time") << MakeOaDate(2009, 7, 6, 18) << "zh_CN"
                                           << "2009/7/6 18:00:00";
}

void TestPhaseText::dateText()
{
    QFETCH(OaDate, moment);
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    QCOMPARE(DateText(moment, QLocale(locale)), expected);
}

void TestPhaseText::dateLine_data()
{
    using MoonPhase::MakeOaDate;
    QTest::addColumn<OaDate>("moment");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    QTest::newRow("es") << MakeOaDate(2011, 12, 19) << "es_ES"
                        << "lunes 19/12/2011";
    QTest::newRow("de dot separator") << MakeOaDate(2011, 12, 19) << "de_DE"
                                      << "Montag 19.12.2011";
    QTest::newRow("en keeps day before month") << MakeOaDate(2011, 12, 19, 15) << "en_US"
                                               << "Monday 19/12/2011";
    QTest::newRow("leading zeros") << MakeOaDate(2009, 7, 6) << "es_ES"
                                   << "lunes 06/07/2009";
    QTest::newRow("rounds into the next day") << MakeOaDate(2011, 12, 18, 23, 59, 59.7) << "es_ES"
                                              << "lunes 19/12/2011";
    QTest::newRow("year 100") << MakeOaDate(100, 1, 1) << "es_ES"
                              << "viernes 01/01/0100";
    QTest::newRow("negative date form") << -1.25 << "es_ES"
                                        << "viernes 29/12/1899";
    QTest::newRow("separator behind a direction mark")
        << MakeOaDate(2011, 12, 19) << "ar_EG" << QStringLiteral("الاثنين ١٩/١٢/٢٠١١");
}

void TestPhaseText::dateLine()
{
    QFETCH(OaDate, moment);
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    QCOMPARE(DateLine(moment, QLocale(locale)), expected);
}

void TestPhaseText::halfAngleOf_data()
{
    QTest::addColumn<float>("angle");
    QTest::addColumn<int>("expected");

    QTest::newRow("zero") << 0.0F << 0;
    QTest::newRow("177 gives 88, to even") << 177.0F << 88;
    QTest::newRow("179 gives 90, to even") << 179.0F << 90;
    QTest::newRow("181 gives 90, to even") << 181.0F << 90;
    QTest::newRow("183 gives 92, to even") << 183.0F << 92;
    QTest::newRow("178.9 gives 89") << 178.9F << 89;
    QTest::newRow("long lunation") << 363.7F << 182;
    QTest::newRow("negative half to even") << -3.0F << -2;
    QTest::newRow("top of the range") << 65533.0F << 32766;
    QTest::newRow("bottom of the range") << -65537.0F << -32768;
}

void TestPhaseText::halfAngleOf()
{
    QFETCH(float, angle);
    QFETCH(int, expected);

    QCOMPARE(HalfAngleOf(angle), expected);
}

void TestPhaseText::halfAngleOfOverflows()
{
    // 32767.5 goes to the even 32768, one past the 16-bit range.
    QVERIFY_THROWS_EXCEPTION(MoonPhase::OverflowError, HalfAngleOf(65535.0F));
    QVERIFY_THROWS_EXCEPTION(MoonPhase::OverflowError, HalfAngleOf(-65539.0F));
    QVERIFY_THROWS_EXCEPTION(MoonPhase::OverflowError,
                             HalfAngleOf(std::numeric_limits<float>::quiet_NaN()));
}

void TestPhaseText::phaseCaption_data()
{
    QTest::addColumn<float>("illumination");
    QTest::addColumn<Side>("side");
    QTest::addColumn<int>("halfAngleIn");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("halfAngleOut");

    const auto W = Side::Waxing;
    const auto N = Side::Waning;
    QTest::newRow("0.3 waxing") << 0.3F << W << 0 << "Luna nueva" << 0;
    QTest::newRow("0.3 waning") << 0.3F << N << 90 << "Luna nueva" << 100;
    QTest::newRow("0.5 waxing shows 1%") << 0.5F << W << 0 << "Cuarto creciente 1%" << 0;
    QTest::newRow("0.5 waning is new moon") << 0.5F << N << 90 << "Luna nueva" << 100;
    QTest::newRow("1.5 waning, D 98.5 to even") << 1.5F << N << 90 << "Cuarto Menguante 98%" << 98;
    QTest::newRow("2.5 waxing rounds away") << 2.5F << W << 89 << "Cuarto creciente 3%" << 89;
    QTest::newRow("45.3 waxing") << 45.3F << W << 40 << "Cuarto creciente 45%" << 40;
    QTest::newRow("45.3 waning shows unlit 55%")
        << 45.3F << N << 120 << "Cuarto Menguante 55%" << 55;
    QTest::newRow("99.5 waxing is full moon") << 99.5F << W << 89 << "Luna llena" << 89;
    QTest::newRow("99.5 waning, D 0.5 to even") << 99.5F << N << 90 << "Cuarto Menguante 100%" << 0;
    QTest::newRow("99.7 HalfAngle 89") << 99.7F << W << 89 << "Luna llena" << 89;
    QTest::newRow("99.7 HalfAngle 90") << 99.7F << W << 90 << "Cuarto creciente 100%" << 0;
    QTest::newRow("negative HalfAngle is waxing")
        << 45.3F << N << -1 << "Cuarto Menguante 45%" << -1;
    QTest::newRow("largest HalfAngle is waning")
        << 45.3F << W << 32767 << "Cuarto creciente 55%" << 55;
}

void TestPhaseText::phaseCaption()
{
    QFETCH(float, illumination);
    QFETCH(Side, side);
    QFETCH(int, halfAngleIn);
    QFETCH(QString, expected);
    QFETCH(int, halfAngleOut);

    const OaDate moment = MomentWithIllumination(illumination, side);
    QVERIFY2(!std::isnan(moment), "no moment of the lunation has this illumination");
    auto halfAngle = static_cast<std::int16_t>(halfAngleIn);
    QCOMPARE(PhaseCaption(moment, halfAngle), expected);
    QCOMPARE(halfAngle, halfAngleOut);
}

void TestPhaseText::phaseCaptionOf_data()
{
    QTest::addColumn<OaDate>("moment");
    QTest::addColumn<QString>("expected");

    QTest::newRow("new moon instant") << Reference().newMoonAfter << "Luna nueva";
    QTest::newRow("2 hours before new moon") << Reference().newMoonAfter - 2.0 / 24 << "Luna nueva";
    QTest::newRow("20 hours after new moon")
        << Reference().newMoonBefore + 20.0 / 24 << "Cuarto creciente 1%";
    QTest::newRow("waxing") << kReference << "Cuarto creciente 97%";
    QTest::newRow("7 hours before full moon") << Reference().fullMoon - 0.3 << "Luna llena";
    QTest::newRow("full moon instant") << Reference().fullMoon << "Luna llena";
    QTest::newRow("12 hours after full moon")
        << Reference().fullMoon + 0.5 << "Cuarto Menguante 100%";
    QTest::newRow("waning") << kReference + 10.0 << "Cuarto Menguante 61%";
}

void TestPhaseText::phaseCaptionOf()
{
    QFETCH(OaDate, moment);
    QFETCH(QString, expected);

    QCOMPARE(PhaseCaptionOf(moment), expected);
}

void TestPhaseText::reportLines_data()
{
    QTest::addColumn<OaDate>("moment");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("lineStarts");

    QTest::newRow("full moon drops the previous full moon")
        << Reference().fullMoon - 0.3 << "Luna llena"
        << QStringList{"Iluminacion: ",        "Angulo: ", "",
                       "Proxima luna llena: ", "",         "Proxima luna nueva: ",
                       "Luna nueva anterior: "};
    QTest::newRow("new moon drops the previous new moon")
        << Reference().newMoonAfter + 0.1 << "Luna nueva" << QStringList{"Iluminacion: ",
                                                                         "Angulo: ",
                                                                         "",
                                                                         "Proxima luna llena: ",
                                                                         "Luna llena anterior: ",
                                                                         "",
                                                                         "Proxima luna nueva: "};
    QTest::newRow("other captions show all eight lines") << kReference << "Cuarto creciente 97%"
                                                         << QStringList{"Iluminacion: ",
                                                                        "Angulo: ",
                                                                        "",
                                                                        "Proxima luna llena: ",
                                                                        "Luna llena anterior: ",
                                                                        "",
                                                                        "Proxima luna nueva: ",
                                                                        "Luna nueva anterior: "};
}

void TestPhaseText::reportLines()
{
    QFETCH(OaDate, moment);
    QFETCH(QString, caption);
    QFETCH(QStringList, lineStarts);

    QCOMPARE(PhaseCaptionOf(moment), caption);
    const QString report = PhaseReport(moment, QLocale("es_ES"));
    QVERIFY(!report.endsWith(QStringLiteral("\r\n")));
    const QStringList lines = report.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), lineStarts.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
    {
        QVERIFY2(!lines[i].contains(u'\r') && !lines[i].contains(u'\n'), qPrintable(lines[i]));
        if (lineStarts[i].isEmpty())
            QCOMPARE(lines[i], QString());
        else
            QVERIFY2(lines[i].startsWith(lineStarts[i]) && lines[i].size() > lineStarts[i].size(),
                     qPrintable(lines[i]));
    }
}

void TestPhaseText::reportText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    QTest::newRow("es") << "es_ES"
                        << "Iluminacion: 97,19403\r\n"
                           "Angulo: 160,7138\r\n"
                           "\r\n"
                           "Proxima luna llena: 7/7/2009 9:22:33\r\n"
                           "Luna llena anterior: 7/6/2009 18:12:55\r\n"
                           "\r\n"
                           "Proxima luna nueva: 22/7/2009 2:35:37\r\n"
                           "Luna nueva anterior: 22/6/2009 19:36:06";
    // %1 and %2: the locale's morning and afternoon markers.
    QTest::newRow("en") << "en_US"
                        << QStringLiteral("Iluminacion: 97.19403\r\n"
                                          "Angulo: 160.7138\r\n"
                                          "\r\n"
                                          "Proxima luna llena: 7/7/2009 9:22:33%1\r\n"
                                          "Luna llena anterior: 6/7/2009 6:12:55%2\r\n"
                                          "\r\n"
                                          "Proxima luna nueva: 7/22/2009 2:35:37%1\r\n"
                                          "Luna nueva anterior: 6/22/2009 7:36:06%2")
                               .arg(UsAmPm(false), UsAmPm(true));
}

void TestPhaseText::reportText()
{
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    QCOMPARE(PhaseReport(kReference, QLocale(locale)), expected);
}

void TestPhaseText::previousMoonsSkipTheLastDay_data()
{
    using MoonPhase::MakeOaDate;
    QTest::addColumn<OaDate>("moment");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("expected");

    // Full moon 7/7/2009 9:22:33; the one before 7/6/2009 18:12:55.
    QTest::newRow("12 hours after full moon lists the one before")
        << MakeOaDate(2009, 7, 7, 21, 22) << 4 << "Luna llena anterior: 7/6/2009 18:12:55";
    QTest::newRow("next full moon 12 hours after one")
        << MakeOaDate(2009, 7, 7, 21, 22) << 3 << "Proxima luna llena: 6/8/2009 0:55:52";
    QTest::newRow("25 hours after full moon lists it")
        << MakeOaDate(2009, 7, 8, 10, 22) << 4 << "Luna llena anterior: 7/7/2009 9:22:33";
    // New moon 22/7/2009 2:35:37; the one before 22/6/2009 19:36:06.
    QTest::newRow("20 hours after new moon lists the one before")
        << MakeOaDate(2009, 7, 22, 22, 35) << 7 << "Luna nueva anterior: 22/6/2009 19:36:06";
    QTest::newRow("25 hours after new moon lists it")
        << MakeOaDate(2009, 7, 23, 3, 35) << 7 << "Luna nueva anterior: 22/7/2009 2:35:37";
}

void TestPhaseText::previousMoonsSkipTheLastDay()
{
    QFETCH(OaDate, moment);
    QFETCH(int, line);
    QFETCH(QString, expected);

    const QStringList lines = PhaseReport(moment, QLocale("es_ES")).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines[line], expected);
}

void TestPhaseText::reportDayBeforeOutOfRange()
{
    // Noon of 1 January 100: the day before lies outside the OaDate range.
    QVERIFY_THROWS_EXCEPTION(MoonPhase::OverflowError,
                             PhaseReport(MoonPhase::MakeOaDate(100, 1, 1, 12), QLocale("es_ES")));
}

void TestPhaseText::everyLocale()
{
    using MoonPhase::MakeOaDate;
    // Monday 19 to Sunday 25 December 2011, morning and afternoon, a leap day, and days of
    // a year below 1000, at midnight (date only) and with a time.
    const QList<OaDate> moments{
        MakeOaDate(2011, 12, 19, 9, 5, 7),
        MakeOaDate(2011, 12, 20, 18, 30, 59),
        MakeOaDate(2011, 12, 21, 0, 0, 1),
        MakeOaDate(2011, 12, 22, 12, 0, 0),
        MakeOaDate(2011, 12, 23, 23, 59, 58),
        MakeOaDate(2011, 12, 24, 11, 59, 59),
        MakeOaDate(2011, 12, 25, 13, 1, 2),
        MakeOaDate(2024, 2, 29, 6, 45, 10),
        MakeOaDate(876, 3, 3),
        MakeOaDate(876, 3, 4, 19, 8, 9),
    };
    // The zone name the time field of a long time pattern would add here.
    const QString zoneName = QDateTime(QDate(2011, 12, 19), QTime(9, 5, 7)).timeZoneAbbreviation();
    QVERIFY(!zoneName.isEmpty());
    const QStringList joiners{QStringLiteral(","), QStringLiteral(" "), QStringLiteral("\u060C")};

    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    QVERIFY(locales.size() > 500);
    for (const QLocale &locale : locales)
    {
        const QString name = locale.bcp47Name() + QStringLiteral(" ") +
                             QLocale::scriptToString(locale.script()) + QStringLiteral(": ");
        const char32_t zero = locale.zeroDigit().toUcs4().front();
        // What may carry letters beside the digits: AM/PM texts, month names, the
        // patterns' quoted literals.
        QStringList words = QuotedParts(locale.timeFormat(QLocale::LongFormat)) +
                            QuotedParts(locale.dateFormat(QLocale::ShortFormat));
        for (const QString &dayPeriod : {locale.amText(), locale.pmText()})
            words << dayPeriod << dayPeriod.toUpper() << dayPeriod.toLower();
        for (int month = 1; month <= 12; ++month)
            words << locale.monthName(month, QLocale::LongFormat)
                  << locale.monthName(month, QLocale::ShortFormat);
        std::sort(words.begin(), words.end(),
                  [](const QString &a, const QString &b) { return a.size() > b.size(); });

        for (const OaDate moment : moments)
        {
            const QDate day = DateOf(moment);
            const QString year =
                InDigitsOf(QString::number(day.year()).rightJustified(4, u'0'), zero);
            const QString text = DateText(moment, locale);
            const QString where = name + text;
            QVERIFY2(text.contains(year), qPrintable(where));
            QCOMPARE(DigitSystemOf(text), static_cast<long>(zero));
            QVERIFY2(!text.contains(zoneName), qPrintable(where));
            for (const QString &joiner : joiners)
                QVERIFY2(!text.startsWith(joiner) && !text.endsWith(joiner), qPrintable(where));
            QVERIFY2(!text.contains(QStringLiteral("()")) && !text.contains(QStringLiteral("[]")),
                     qPrintable(where));
            QString rest = text;
            for (const QString &word : words)
                rest.remove(word);
            for (const QChar c : rest)
                QVERIFY2(!(c >= u'a' && c <= u'z') && !(c >= u'A' && c <= u'Z'), qPrintable(where));

            const QString line = DateLine(moment, locale);
            QVERIFY2(line.startsWith(locale.dayName(day.dayOfWeek(), QLocale::LongFormat)),
                     qPrintable(name + line));
            QVERIFY2(line.endsWith(year), qPrintable(name + line));
            QCOMPARE(DigitSystemOf(line), static_cast<long>(zero));
        }

        const QString number = NumberText(97.19403F, locale);
        QCOMPARE(number, InDigitsOf(QStringLiteral("97"), zero) + locale.decimalPoint() +
                             InDigitsOf(QStringLiteral("19403"), zero));
        QCOMPARE(DigitSystemOf(NumberText(1.234568e-5F, locale)), static_cast<long>(zero));
    }
}

void TestPhaseText::reportInOneDigitSystem_data()
{
    QTest::addColumn<QString>("locale");

    QTest::newRow("Spanish") << "es_ES";
    QTest::newRow("Arabic, Egypt") << "ar_EG";
    QTest::newRow("Persian") << "fa_IR";
    QTest::newRow("Marathi") << "mr_IN";
    QTest::newRow("Chakma, digits beyond 16 bits") << "ccp_BD";
}

void TestPhaseText::reportInOneDigitSystem()
{
    QFETCH(QString, locale);

    const QLocale regional(locale);
    const long zero = static_cast<long>(regional.zeroDigit().toUcs4().front());
    const QString report = PhaseReport(kReference, regional);
    QCOMPARE(DigitSystemOf(report), zero);
    QVERIFY2(report.contains(regional.decimalPoint()), qPrintable(report));
    // The caption shown beside them: its percentage in the same digits, its words kept.
    const QString caption = PhaseCaptionOf(kReference);
    const QString shown = CaptionText(caption, regional);
    QCOMPARE(DigitSystemOf(shown), zero);
    QVERIFY(shown.startsWith(caption.left(caption.lastIndexOf(u' ') + 1)));
}

QTEST_GUILESS_MAIN(TestPhaseText)
#include "tst_phase_text.moc"
