#include "ContactFields.h"

#include <QRegularExpression>

namespace contactfields {

const QStringList &bands()
{
    static const QStringList list{"1.8", "3.5", "7", "14", "21", "28"};
    return list;
}

const QList<Mode> &modes()
{
    static const QList<Mode> list{
        {"CW", ""},          {"SSB", ""},         {"RTTY", "DIGI"},   {"BPSK31", "BPSK"},
        {"BPSK63", "BPSK"},  {"BPSK125", "BPSK"}, {"QPSK31", "QPSK"}, {"QPSK63", "QPSK"},
        {"QPSK125", "QPSK"}, {"QPSK250", "QPSK"}, {"MFSK16", "DIGI"},
    };
    return list;
}

QStringList modeNames()
{
    QStringList names;
    for (const Mode &m : modes())
        names << m.name;
    return names;
}

QString timeProblem(const QString &time)
{
    static const QRegularExpression hhmm(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    if (hhmm.match(time).hasMatch())
        return QString();
    return QStringLiteral("\"%1\" is not a time of day in the form hh:mm (00:00 to 23:59, UTC).").arg(time);
}

QString bandProblem(const QString &band)
{
    if (bands().contains(band))
        return QString();
    return QStringLiteral("\"%1\" is not one of the log's bands (%2).").arg(band, bands().join(QStringLiteral(", ")));
}

QString modeProblem(const QString &mode)
{
    if (modeNames().contains(mode))
        return QString();
    return QStringLiteral("\"%1\" is not one of the log's modes (%2).").arg(mode, modeNames().join(QStringLiteral(", ")));
}

} // namespace contactfields
