/*
 * Holds the fixed bands and modes of the log and checks field text against them. bandAt maps a
 * frequency to a band by scanning the same allocation table the band captions come from.
 * modeForRig maps a hamlib mode name onto CW, SSB or RTTY, or onto nothing.
 */
#include "ContactFields.h"

#include <QRegularExpression>

namespace contactfields {

namespace {

struct Band {
    const char *label;
    double lowHz, highHz;
};
// The amateur allocations of the ITU Radio Regulations (Article 5), the widest of the three
// regions, so that a listener anywhere logs the band his radio is in.
constexpr Band kBands[] = {
    {"1.8", 1'800'000, 2'000'000},    {"3.5", 3'500'000, 4'000'000},    {"7", 7'000'000, 7'300'000},
    {"14", 14'000'000, 14'350'000},   {"21", 21'000'000, 21'450'000},   {"28", 28'000'000, 29'700'000},
};

} // namespace

const QStringList &bands()
{
    // Built once, on the first call, from kBands, so the captions always match the table that
    // bandAt scans.
    static const QStringList list = [] {
        QStringList labels;
        for (const Band &b : kBands)
            labels << QLatin1String(b.label);
        return labels;
    }();
    return list;
}

QString bandAt(double frequencyHz)
{
    // Both edges are inclusive: 7,300,000 Hz gives "7", while 7,300,001 Hz gives the empty text.
    for (const Band &b : kBands)
        if (frequencyHz >= b.lowHz && frequencyHz <= b.highHz)
            return QLatin1String(b.label);
    return QString();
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

std::optional<QString> modeForRig(const QString &rigMode, const QString &current)
{
    static const QStringList telegraphy{"CW", "CWR", "CWN"};
    static const QStringList phone{"USB", "LSB", "AM", "AMS", "AMN", "SAM", "SAL", "SAH", "DSB",
                                   "ECSSUSB", "ECSSLSB", "FM", "FMN", "WFM"};
    static const QStringList teletype{"RTTY", "RTTYR"};
    // Telegraphy and phone override whatever is set: rig USB while the current mode is RTTY still
    // returns SSB.
    if (telegraphy.contains(rigMode))
        return QStringLiteral("CW");
    if (phone.contains(rigMode))
        return QStringLiteral("SSB");
    // Any current mode other than CW and SSB counts as digital. With current BPSK31 and rig RTTY,
    // nothing is returned and BPSK31 stays; with current CW and rig RTTY, RTTY is returned.
    const bool digitalSet = current != QLatin1String("CW") && current != QLatin1String("SSB");
    if (teletype.contains(rigMode) && !digitalSet)
        return QStringLiteral("RTTY");
    return std::nullopt;
}

QString timeProblem(const QString &time)
{
    // Two digits each, hours 00 to 23 and minutes 00 to 59: "09:05" passes, while "9:05" and
    // "24:00" fail.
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
    // The match is exact and case-sensitive, so "cw" fails where "CW" passes.
    if (modeNames().contains(mode))
        return QString();
    return QStringLiteral("\"%1\" is not one of the log's modes (%2).").arg(mode, modeNames().join(QStringLiteral(", ")));
}

} // namespace contactfields
