/*
 * Produces ADIF bytes. Each field is written as "<NAME:length>data", where the length is the UTF-8
 * byte count. The header ends with <EOH>, and each contact becomes one record closed by <EOR>.
 * recordLine flattens and trims each stored text, converts the date, and strips the time's
 * separator. An unconvertible date throws before the record is returned.
 */
#include "AdifFormat.h"

#include "CabrilloFormat.h"
#include "ExportError.h"
#include "ExportText.h"
#include "LogDate.h"
#include "OneLine.h"

namespace adif {

QString DateToAdif(const QString &date)
{
    const QDate d = exporttext::storedDate(date);
    if (!d.isValid())
        throw ConversionError(QStringLiteral("the date \"%1\" is not a date in the form %2")
                                  .arg(date, logdate::formsRead()));
    // For example, a valid stored date of 23 September 2008 becomes "20080923".
    return d.toString(QStringLiteral("yyyyMMdd"));
}

namespace {
void appendField(QByteArray &out, const char *name, const QString &data)
{
    // The length counts bytes, not characters: a two-letter Cyrillic value is written with length
    // 4.
    const QByteArray bytes = data.toUtf8();
    out += '<';
    out += name;
    out += ':';
    out += QByteArray::number(bytes.size());
    out += '>';
    out += bytes;
}
} // namespace

QByteArray field(const char *name, const QString &data)
{
    QByteArray out;
    appendField(out, name, data);
    return out;
}

QByteArrayList headerLines()
{
    return {field("PROGRAMID", QStringLiteral("ORVO log")), field("PROGRAMVERSION", QStringLiteral("1.0")),
            field("ADIF_VER", QStringLiteral("2.0")), QByteArrayLiteral("<EOH>")};
}

QByteArray recordLine(const QString &operatorCall, const QsoRecord &record)
{
    // Every contact field is flattened to one line and trimmed; the operator call is only
    // flattened.
    auto stored = [](const QString &value) { return exporttext::trimmed(oneline::flatten(value)); };
    const QString call2 = stored(record.call2);
    QByteArray line;
    line.reserve(256);
    appendField(line, "OPERATOR", oneline::flatten(operatorCall));
    appendField(line, "CALL", stored(record.call1));
    // The only step here that throws; no partial record is returned.
    appendField(line, "QSO_DATE", DateToAdif(stored(record.data)));
    appendField(line, "TIME_ON", cabrillo::TimeToHHMM(stored(record.time)));
    appendField(line, "FREQ", stored(record.QSOBand));
    appendField(line, "MODE", stored(record.mode));
    appendField(line, "RST_SENT", stored(record.rst1));
    // The sent serial comes from nr2 and the received serial from nr1, while the reports come from
    // rst1 and rst2.
    appendField(line, "STX", stored(record.nr2));
    appendField(line, "RST_RCVD", stored(record.rst2));
    appendField(line, "SRX", stored(record.nr1));
    appendField(line, "COMMENT", call2);
    // The same call2 text fills both COMMENT and the QSL message.
    appendField(line, "QSLMSG", QStringLiteral("You WKD with ") + call2 + QStringLiteral(" . PSE QSL TU 73!."));
    line += "<EOR>";
    return line;
}

} // namespace adif
