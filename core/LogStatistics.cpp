/*
 * Tallies contacts into per-band-and-mode counts, per-band and overall sets of DXCC prefixes, and
 * per-hour counts by band. count clears the tallies and feeds each contact to add, which looks up
 * the heard call's country through dxccOf. dxccOf keeps every answer in a cache that recounts do
 * not clear. bands and modes list the main window's names first, then the others.
 */
#include "LogStatistics.h"

#include "ContactFields.h"
#include "CountryLookup.h"
#include "LookupCall.h"

namespace {

// The known ones in their order, then the others as the log has them.
QStringList ordered(const QStringList &known, QStringList present)
{
    // removeAll returns how many it removed, so a known name enters once and only when present.
    // The rest keep present's order. Example: known {"3.5","7","14"} and present {"10.1","7"} give
    // {"7","10.1"}.
    QStringList result;
    for (const QString &k : known)
        if (present.removeAll(k))
            result << k;
    return result + present;
}

qint64 hourOf(const QDateTime &moment)
{
    // Whole hours since 1970 UTC, with the minutes dropped, so every contact of one clock hour
    // shares a key. 2 h 59 min after the epoch is hour 2.
    return moment.toSecsSinceEpoch() / 3600;
}

// Longer than any contest: beyond it only the hours with contacts are shown.
constexpr int kLongestContestDays = 14;

} // namespace

void LogStatistics::count(const QVector<ContactSummary> &contacts, CountryLookup &lookup)
{
    // dxccOfCall_ is left as it is, so a recount does not repeat lookups already made.
    byBandAndMode_.clear();
    countries_.clear();
    allCountries_.clear();
    byHour_.clear();
    total_ = 0;
    for (const ContactSummary &c : contacts)
        add(c, lookup);
}

QString LogStatistics::dxccOf(const QString &heardCall, CountryLookup &lookup)
{
    // The cache is keyed by the call text as stored, untrimmed. A call that finds no country is
    // cached with an empty prefix, so it is not looked up again either.
    const auto known = dxccOfCall_.constFind(heardCall);
    if (known != dxccOfCall_.cend())
        return *known;
    QString dxcc, country, cq, itu, continent, prefix;
    const QString subject = LookupCall(heardCall.trimmed().toUpper(), lookup);
    if (!subject.isEmpty())
        lookup.FindCountry(subject, dxcc, country, cq, itu, continent, prefix);
    dxccOfCall_.insert(heardCall, dxcc.trimmed());
    return dxcc.trimmed();
}

void LogStatistics::add(const ContactSummary &contact, CountryLookup &lookup)
{
    ++total_;
    // operator[] creates the band and mode entries at zero the first time they are met.
    ++byBandAndMode_[contact.band][contact.mode];
    const QString dxcc = dxccOf(contact.heardCall, lookup);
    if (!dxcc.isEmpty()) {
        countries_[contact.band].insert(dxcc);
        allCountries_.insert(dxcc);
    }
    // A contact without a valid time still counts in the total and by band and mode, but in no
    // hour.
    if (contact.moment.isValid())
        ++byHour_[hourOf(contact.moment)][contact.band];
}

QStringList LogStatistics::bands() const
{
    QStringList present = byBandAndMode_.keys();
    present.sort();
    return ordered(contactfields::bands(), present);
}

QStringList LogStatistics::modes() const
{
    QSet<QString> present;
    for (const QHash<QString, int> &modes : byBandAndMode_)
        for (auto it = modes.cbegin(); it != modes.cend(); ++it)
            present.insert(it.key());
    QStringList sorted = present.values();
    sorted.sort();
    return ordered(contactfields::modeNames(), sorted);
}

int LogStatistics::contacts(const QString &band, const QString &mode) const
{
    return byBandAndMode_.value(band).value(mode);
}

int LogStatistics::contacts(const QString &band) const
{
    int sum = 0;
    for (const int n : byBandAndMode_.value(band))
        sum += n;
    return sum;
}

QList<QDateTime> LogStatistics::hours() const
{
    QList<qint64> keys;
    if (!byHour_.isEmpty()) {
        // A date mistyped by years would otherwise make an hour of every hour between.
        if (byHour_.lastKey() - byHour_.firstKey() > kLongestContestDays * 24)
            keys = byHour_.keys();
        else
            for (qint64 h = byHour_.firstKey(); h <= byHour_.lastKey(); ++h)
                keys << h;
    }
    QList<QDateTime> hours;
    for (const qint64 h : keys)
        hours << QDateTime::fromSecsSinceEpoch(h * 3600, Qt::UTC);
    return hours;
}

int LogStatistics::contacts(const QDateTime &hour, const QString &band) const
{
    // The hour is rounded down again, so any moment inside a listed hour finds that hour's counts.
    return byHour_.value(hourOf(hour)).value(band);
}
