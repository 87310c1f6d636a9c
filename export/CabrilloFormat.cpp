/*
 * Converts the stored texts of a contact into Cabrillo columns and joins them into one QSO line.
 * Band and date are converted first, so a ConversionError is thrown before any text is assembled.
 * The other fields are padded to fixed widths with single blanks between them, and a field longer
 * than its width shifts everything after it.
 */
#include "CabrilloFormat.h"

#include "ExportError.h"
#include "ExportText.h"
#include "LogDate.h"
#include "OneLine.h"

#include <QHash>
#include <cmath>

namespace cabrillo {

QString BandToFreq(const QString &band)
{
    bool ok = false;
    // QString::toDouble reads the C locale's form whatever the system's locale: "." always.
    const double mhz = band.toDouble(&ok);
    // isfinite also rejects infinity or NaN that the text could spell.
    if (!ok || !std::isfinite(mhz))
        throw ConversionError(QStringLiteral("the band \"%1\" is not a number").arg(band));
    const double khz = mhz * 1000;
    // Up to 15 significant digits absorb the binary rounding of the product. "14" gives "14000",
    // "7" gives " 7000", and "1.8" gives " 1800".
    const QString text = QString::number(khz, 'g', 15);
    return khz < 8000 ? QLatin1Char(' ') + text : text;
}

QString ModeToCabrillo(const QString &mode)
{
    static const QHash<QString, QString> codes{
        {QStringLiteral("CW"), QStringLiteral("CW")},     {QStringLiteral("SSB"), QStringLiteral("PH")},
        {QStringLiteral("RTTY"), QStringLiteral("RY")},   {QStringLiteral("BPSK31"), QStringLiteral("PS")},
        {QStringLiteral("BPSK63"), QStringLiteral("PM")}, {QStringLiteral("BPSK125"), QStringLiteral("PO")},
    };
    // The lookup is case-sensitive: "cw" is not in the table and becomes "DG".
    return codes.value(mode, QStringLiteral("DG"));
}

QString DateToCabrillo(const QString &date)
{
    const QDate d = exporttext::storedDate(date);
    if (!d.isValid())
        throw ConversionError(QStringLiteral("the date \"%1\" is not a date in the form %2")
                                  .arg(date, logdate::formsRead()));
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString TimeToHHMM(const QString &time)
{
    QString t = time;
    // "07:11" becomes "0711"; a text shorter than three characters is returned as it is.
    if (t.size() >= 3)
        t.remove(2, 1);
    return t;
}

namespace {
// PadToWidth's rule, appended to a line being built.
void appendPadded(QString &line, const QString &value, int width)
{
    line += value;
    const int missing = width - exporttext::length(value);
    // A value as long as the width or longer gets no padding.
    if (missing > 0)
        line.resize(line.size() + missing, QLatin1Char(' '));
}
} // namespace

QString PadToWidth(const QString &value, int width)
{
    QString padded;
    appendPadded(padded, value, width);
    return padded;
}

QString qsoLine(const QsoRecord &record)
{
    using oneline::flatten;
    // Band and date are converted before the line is started, band first, so a failure leaves no
    // partial line.
    const QString freq = BandToFreq(flatten(record.QSOBand));
    const QString date = DateToCabrillo(flatten(record.data));
    const QLatin1Char blank(' ');
    QString line;
    line.reserve(96);
    line += QLatin1String("QSO: ");
    line += freq;
    line += blank;
    line += ModeToCabrillo(record.mode);
    line += blank;
    line += date;
    line += blank;
    line += TimeToHHMM(flatten(record.time));
    line += blank;
    // A call field is 14 columns, its last one a blank: a call of 14 characters or more still
    // stands apart from its report, or the robot reads them as one word.
    appendPadded(line, flatten(record.call1), 13);
    line += blank;
    appendPadded(line, flatten(record.rst1), 3);
    line += blank;
    // The sent group holds call1's report and serial; the received group below holds call2's.
    appendPadded(line, flatten(record.nr1), 6);
    line += blank;
    appendPadded(line, flatten(record.call2), 13);
    line += blank;
    appendPadded(line, flatten(record.rst2), 3);
    line += blank;
    appendPadded(line, flatten(record.nr2), 6);
    return line;
}

} // namespace cabrillo
