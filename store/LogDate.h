// How the log writes and reads the date of a contact. New dates are stored in the ISO form
// yyyy-MM-dd, which reads the same under every locale; logs written before hold the locale's
// short date form, which is still read. People see one form: the locale's short date with a
// four-digit year.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace logdate {

// The stored form: "yyyy-MM-dd".
QString toText(const QDate &date);

// Reads a stored date: the ISO form; then, for logs written before, the current locale's
// short date form with a four-digit or a two-digit year (a two-digit year is of this
// century), and day.month.year; a time part after the date is passed over. An invalid QDate
// when the text is none of these.
QDate fromText(const QString &text);
// The forms a message names when a stored date cannot be read: "yyyy-MM-dd or dd.MM.yyyy".
QString formsRead();

// The form people read and type: the current locale's short date form with the year widened
// to four digits, e.g. "dd.MM.yyyy" or "M/d/yyyy".
QString displayForm();
QString toDisplay(const QDate &date);
// A stored date in the display form; a text that is no date is shown as it is.
QString readable(const QString &stored);

// The date and the time a contact is stored with: both of one moment in UTC, so that a
// contact logged just before 00:00 UTC does not take the next day's date from the local clock.
struct Stamp {
    QString data;   // yyyy-MM-dd
    QString time;   // hh:mm
};
Stamp stampOf(const QDateTime &moment);
// The UTC moment a contact was stored at, to the minute; invalid when the date or the time
// cannot be read.
QDateTime momentOf(const QString &data, const QString &time);

} // namespace logdate
