#include "LogDate.h"

#include <QLocale>
#include <QRegularExpression>

namespace logdate {

namespace {

const QString kIso = QStringLiteral("yyyy-MM-dd");

QString widened(QString format)
{
    // A lone "yy" (not already "yyyy") becomes "yyyy".
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    return format.replace(twoDigitYear, QStringLiteral("yyyy"));
}

QDate readOneForm(const QString &text)
{
    QDate d = QDate::fromString(text, kIso);
    if (d.isValid())
        return d;
    const QLocale locale;
    const QString shortForm = locale.dateFormat(QLocale::ShortFormat);
    d = locale.toDate(text, widened(shortForm));
    if (d.isValid())
        return d;
    d = locale.toDate(text, shortForm);
    // Qt reads a two-digit year as 19yy; the program was written after 2000, so no log holds a
    // contact of the last century.
    if (d.isValid() && !shortForm.contains(QLatin1String("yyyy")))
        return d.year() < 2000 ? d.addYears(100) : d;
    return QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
}

} // namespace

QString toText(const QDate &date)
{
    return date.toString(kIso);
}

QDate fromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QDate whole = readOneForm(trimmed);
    if (whole.isValid())
        return whole;
    // Some stored dates carry a time part after the date; only the date counts.
    static const QRegularExpression timePart(QStringLiteral("\\s+\\d{1,2}:\\d{2}(:\\d{2})?$"));
    const QString datePart = QString(trimmed).remove(timePart);
    return datePart.size() == trimmed.size() ? QDate() : readOneForm(datePart);
}

QString formsRead()
{
    return QStringLiteral("%1 or %2").arg(kIso, displayForm());
}

QString displayForm()
{
    return widened(QLocale().dateFormat(QLocale::ShortFormat));
}

QString toDisplay(const QDate &date)
{
    return QLocale().toString(date, displayForm());
}

QString readable(const QString &stored)
{
    const QDate d = fromText(stored);
    return d.isValid() ? toDisplay(d) : stored;
}

Stamp stampOf(const QDateTime &moment)
{
    const QDateTime utc = moment.toUTC();
    return {toText(utc.date()), utc.toString(QStringLiteral("HH:mm"))};
}

QDateTime momentOf(const QString &data, const QString &time)
{
    // Read by hand in the stored forms: the statistics read every contact of the log, and a
    // parse through a format string costs a hundred times more.
    const auto number = [](QStringView digits) {
        int n = 0;
        for (const QChar c : digits) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return -1;
            n = n * 10 + (c.unicode() - '0');
        }
        return digits.isEmpty() ? -1 : n;
    };
    const QStringView d(data);
    QDate date;
    if (d.size() == 10 && d[4] == QLatin1Char('-') && d[7] == QLatin1Char('-')) {
        const int year = number(d.left(4)), month = number(d.mid(5, 2)), day = number(d.mid(8, 2));
        if (year > 0 && month > 0 && day > 0)
            date = QDate(year, month, day);
    }
    if (!date.isValid())
        date = fromText(data);
    const QStringView t = QStringView(time).trimmed();
    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    const QTime clock = colon >= 1 && colon <= 2 && t.size() - colon == 3
        ? QTime(number(t.left(colon)), number(t.mid(colon + 1)))
        : QTime();
    if (!date.isValid() || !clock.isValid())
        return {};
    return QDateTime(date, clock, Qt::UTC);
}

} // namespace logdate
