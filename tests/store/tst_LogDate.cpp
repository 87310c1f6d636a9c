// Dates of contacts: the stored ISO form under every locale, the forms of logs written before,
// the readable form of each locale (the short date patterns of the Unicode CLDR, year widened),
// and the UTC date and time of one moment.
#include "LogDate.h"

#include <QTest>
#include <QTimeZone>

class LogDateTest : public QObject {
    Q_OBJECT
    const QStringList locales{"C", "en_US", "de_DE", "ru_RU"};

private slots:
    // Every test sets the default locale; this restores the system locale after each one, so no
    // locale carries into the next test.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void storedFormIsIsoUnderEveryLocale()
    {
        // The stored form ignores the default locale: the same ISO text under every locale, with
        // month and day padded to two digits.
        for (const QString &name : locales) {
            QLocale::setDefault(QLocale(name));
            QCOMPARE(logdate::toText(QDate(2026, 12, 13)), QString("2026-12-13"));
            QCOMPARE(logdate::toText(QDate(1999, 1, 2)), QString("1999-01-02"));
            QCOMPARE(logdate::fromText("2026-12-13"), QDate(2026, 12, 13));
        }
    }

    void reading_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        const QDate d(2026, 12, 13);
        // The forms the earlier versions wrote: each locale's short date with a four-digit year.
        QTest::newRow("C, written before") << "C" << "13 Dec 2026" << d;
        QTest::newRow("en_US, written before") << "en_US" << "12/13/2026" << d;
        QTest::newRow("de_DE, written before") << "de_DE" << "13.12.2026" << d;
        QTest::newRow("ru_RU, written before") << "ru_RU" << "13.12.2026" << d;
        // The locale's own short form, two-digit year and all, as other programs write it.
        QTest::newRow("en_US, two-digit year") << "en_US" << "12/13/26" << d;
        QTest::newRow("de_DE, two-digit year") << "de_DE" << "13.12.26" << d;
        // Under en_US the month comes first, so 1/2/00 is 2 January, and the two-digit year 00
        // reads as 2000.
        QTest::newRow("en_US, year 2000") << "en_US" << "1/2/00" << QDate(2000, 1, 2);
        // A log written under another locale.
        QTest::newRow("day.month.year under en_US") << "en_US" << "13.12.2026" << d;
        // Under C, 05.01.2024 reads day first as 5 January.
        QTest::newRow("day.month.year under C") << "C" << "05.01.2024" << QDate(2024, 1, 5);
        // The time after the date is ignored.
        QTest::newRow("with a time part") << "ru_RU" << "23.09.2008 07:11:00" << QDate(2008, 9, 23);
        QTest::newRow("ISO with a time part") << "en_US" << "2008-09-03 00:00:00" << QDate(2008, 9, 3);
        QTest::newRow("blanks around") << "de_DE" << " 2026-12-13 " << d;
        // Text that is no date gives an invalid QDate.
        QTest::newRow("not a date") << "C" << "yesterday" << QDate();
        // February has no 31st, so the result is invalid and is not moved to a nearby date.
        QTest::newRow("no such day") << "ru_RU" << "31.02.2008" << QDate();
        QTest::newRow("empty") << "en_US" << "" << QDate();
        // Under ru_RU, the English month name Dec is not read.
        QTest::newRow("another locale's month name") << "ru_RU" << "13 Dec 2026" << QDate();
    }
    void reading()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(logdate::fromText(text), date);
    }

    void readableForm_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("shown");
        QTest::newRow("C") << "C" << "d MMM yyyy" << "13 Dec 2026";
        // M/d/yyyy does not pad, so 1 January 2026 would show as 1/1/2026.
        QTest::newRow("en_US") << "en_US" << "M/d/yyyy" << "12/13/2026";
        QTest::newRow("de_DE") << "de_DE" << "dd.MM.yyyy" << "13.12.2026";
        QTest::newRow("ru_RU") << "ru_RU" << "dd.MM.yyyy" << "13.12.2026";
    }
    void readableForm()
    {
        QFETCH(QString, locale);
        QFETCH(QString, form);
        QFETCH(QString, shown);
        QLocale::setDefault(QLocale(locale));
        // displayForm is the pattern, and toDisplay is the date rendered with it under the current
        // default locale.
        QCOMPARE(logdate::displayForm(), form);
        QCOMPARE(logdate::toDisplay(QDate(2026, 12, 13)), shown);
        // One form whatever form the log holds, and the shown form is read back.
        QCOMPARE(logdate::readable("2026-12-13"), shown);
        QCOMPARE(logdate::readable("13.12.2026"), shown);
        QCOMPARE(logdate::fromText(shown), QDate(2026, 12, 13));
        // Text that is no date is shown as it stands.
        QCOMPARE(logdate::readable("no date"), QString("no date"));
    }

    void stampIsOneUtcMoment_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("time");
        // Fixed offsets with no daylight saving, so the expected stamps do not depend on the date.
        const QTimeZone moscow = QTimeZone(3 * 3600);
        const QTimeZone newYork = QTimeZone(-5 * 3600);
        // 02:30 at UTC+3, minus three hours, is 23:30 UTC on the day before.
        QTest::newRow("23:30 UTC, 02:30 next day in UTC+3")
            << QDateTime(QDate(2026, 12, 13), QTime(2, 30), moscow) << "2026-12-12" << "23:30";
        // 20:00 at UTC−5, plus five hours, is 01:00 UTC on the next day.
        QTest::newRow("01:00 UTC, 20:00 the day before in UTC-5")
            << QDateTime(QDate(2026, 12, 12), QTime(20, 0), newYork) << "2026-12-13" << "01:00";
        QTest::newRow("midnight UTC") << QDateTime(QDate(2026, 12, 13), QTime(0, 0), Qt::UTC)
                                      << "2026-12-13" << "00:00";
        // 01:59:59 at UTC+3 is 22:59:59 UTC on 31 December; the stamp drops the seconds and gives
        // 22:59.
        QTest::newRow("new year in UTC+3, old year in UTC")
            << QDateTime(QDate(2027, 1, 1), QTime(1, 59, 59), moscow) << "2026-12-31" << "22:59";
    }
    void stampIsOneUtcMoment()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, data);
        QFETCH(QString, time);
        const logdate::Stamp stamp = logdate::stampOf(moment);
        QCOMPARE(stamp.data, data);
        QCOMPARE(stamp.time, time);
    }

    void momentReadsTheStoredStamp_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QDateTime>("moment");
        // The stored date and time are read as a UTC moment.
        QTest::newRow("stored form") << "2026-12-13" << "23:59" << QDateTime(QDate(2026, 12, 13), QTime(23, 59), Qt::UTC);
        QTest::newRow("older log's date form") << "13.12.2026" << "07:05" << QDateTime(QDate(2026, 12, 13), QTime(7, 5), Qt::UTC);
        // An hour of one digit is accepted.
        QTest::newRow("hour of one digit") << "2026-12-13" << "7:05" << QDateTime(QDate(2026, 12, 13), QTime(7, 5), Qt::UTC);
        // An empty date gives an invalid QDateTime, not a moment on some default day.
        QTest::newRow("no date") << "" << "07:05" << QDateTime();
        QTest::newRow("letter in the year") << "20a6-12-13" << "07:05" << QDateTime();
        QTest::newRow("no such day") << "2026-02-30" << "07:05" << QDateTime();
        // A dot in place of the colon is rejected.
        QTest::newRow("time no time") << "2026-12-13" << "7.05" << QDateTime();
        // 24:00 is past the day's last minute and is rejected.
        QTest::newRow("hour past the day") << "2026-12-13" << "24:00" << QDateTime();
    }
    void momentReadsTheStoredStamp()
    {
        QFETCH(QString, data);
        QFETCH(QString, time);
        QFETCH(QDateTime, moment);
        QCOMPARE(logdate::momentOf(data, time), moment);
    }
};

QTEST_GUILESS_MAIN(LogDateTest)
#include "tst_LogDate.moc"
