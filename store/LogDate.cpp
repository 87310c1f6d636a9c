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
    const QDate date = fromText(data);
    const QTime clock = QTime::fromString(time.trimmed(), QStringLiteral("H:mm"));
    if (!date.isValid() || !clock.isValid())
        return {};
    return QDateTime(date, clock, Qt::UTC);
}

} // namespace logdate
