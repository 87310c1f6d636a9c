/*
 * Reads the Big CTY country file into a list of entities and answers which entity and zones a call
 * belongs to. The cty.dat text is cut into records closed by ";". Each record is split into nine
 * ":" fields, and each item of its prefix list becomes an Entry through a pattern match. cty.csv
 * gives a map from primary prefix to DXCC number, and readCtyFiles joins the two by that prefix.
 * Reading turns the entities into two hashes, whole calls and prefixes; place tries the whole call
 * first, then ever shorter prefixes of it. Every failure throws Error with the file name and,
 * where known, the line.
 */
#include "CtyFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace cty {

namespace {

// Loads the whole file into memory; on failure the message carries the path and Qt's reason.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open %1: %2.").arg(path, f.errorString()));
    return f.readAll();
}

// The what text names the field in the message; empty or blank text fails too, since it is no
// number.
int toInt(const QString &text, const QString &fileName, const QString &what)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("%1: %2 \"%3\" is not a number.").arg(fileName, what, text.trimmed()));
    return v;
}

double toDouble(const QString &text, const QString &fileName, const QString &what)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        throw Error(QStringLiteral("%1: %2 \"%3\" is not a number.").arg(fileName, what, text.trimmed()));
    return v == 0 ? 0.0 : v; // no "-0" from a negated zero
}

// An entry is a prefix, or "=" and a whole call, followed by overrides: (CQ zone), [ITU zone],
// <latitude/longitude>, {continent}, ~time offset~.
Entry readEntry(const QString &text, const Entity &entity, const QString &fileName)
{
    // An optional "=" marks a whole call, then capitals, digits and "/", then any run of override
    // groups. The text must already be free of spaces. Only CQ, ITU and continent overrides are
    // applied; <lat/long> and ~offset~ pass the check and are dropped. Example: "=K1ABC(5)[8]"
    // gives exact, K1ABC, CQ 5, ITU 8.
    static const QRegularExpression shape(
        QStringLiteral("^(=?)([A-Z0-9/]+)((?:\\(\\d+\\)|\\[\\d+\\]|<[^>]*>|\\{[A-Z]{2}\\}|~[^~]*~)*)$"));
    // Each search takes the first match, so an override written twice keeps its first value.
    static const QRegularExpression cq(QStringLiteral("\\((\\d+)\\)"));
    static const QRegularExpression itu(QStringLiteral("\\[(\\d+)\\]"));
    static const QRegularExpression continent(QStringLiteral("\\{([A-Z]{2})\\}"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch())
        throw Error(QStringLiteral("%1: the entry \"%2\" of %3 is not a prefix or call the file format knows.")
                        .arg(fileName, text, entity.name));
    Entry e;
    e.exact = !m.captured(1).isEmpty();
    e.text = m.captured(2);
    // Start from the entity's zones, so an entry without overrides inherits them all.
    e.zones = entity.zones;
    const QString overrides = m.captured(3);
    if (const auto o = cq.match(overrides); o.hasMatch())
        e.zones.cqZone = o.captured(1).toInt();
    if (const auto o = itu.match(overrides); o.hasMatch())
        e.zones.ituZone = o.captured(1).toInt();
    if (const auto o = continent.match(overrides); o.hasMatch())
        e.zones.continent = o.captured(1);
    return e;
}

struct Record {
    QString text;
    int line = 0; // where the record's first non-blank character stands, counted from 1
};

// The records of the file, each closed by ";". Text after the last ";" means the file ends in
// the middle of a record, and every entity that stood after that point is lost: refused.
QList<Record> records(const QString &text, const QString &fileName)
{
    QList<Record> out;
    int line = 1;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(QLatin1Char(';'), start);
        const QString piece = text.mid(start, end < 0 ? -1 : end - start);
        const qsizetype first = std::find_if(piece.cbegin(), piece.cend(), [](QChar c) { return !c.isSpace(); })
            - piece.cbegin();
        const int recordLine = line + int(QStringView(piece).left(first).count(QLatin1Char('\n')));
        // No ";" left: a blank tail is the normal end of the file, anything else is a record cut
        // short.
        if (end < 0) {
            if (first < piece.size())
                throw Error(QStringLiteral("%1 line %2: the record \"%3\" is not closed by \";\": the file is cut "
                                           "short. Use a whole copy of the file.")
                                .arg(fileName)
                                .arg(recordLine)
                                .arg(piece.trimmed().left(60)));
            return out;
        }
        // Blank pieces such as ";;" give no record, but their newlines still count below.
        if (first < piece.size())
            out << Record{piece, recordLine};
        line += int(piece.count(QLatin1Char('\n')));
        start = end + 1;
    }
}

} // namespace

QList<Entity> readCtyDat(const QByteArray &data, const QString &fileName)
{
    QList<Entity> entities;
    for (const Record &r : records(QString::fromUtf8(data), fileName)) {
        const QString where = QStringLiteral("%1 line %2").arg(fileName).arg(r.line);
        // Eight entity fields plus the prefix list; a stray ":" in the record also makes the count
        // wrong.
        const QStringList f = r.text.split(QLatin1Char(':'));
        if (f.size() != 9)
            throw Error(QStringLiteral("%1: the record \"%2\" does not have the eight fields of an entity and its "
                                       "prefix list: the record is cut short or damaged.")
                            .arg(where, r.text.trimmed().left(60)));
        Entity e;
        e.name = f[0].trimmed();
        e.zones.cqZone = toInt(f[1], where, e.name + QStringLiteral(": CQ zone"));
        e.zones.ituZone = toInt(f[2], where, e.name + QStringLiteral(": ITU zone"));
        e.zones.continent = f[3].trimmed();
        e.latitude = toDouble(f[4], where, e.name + QStringLiteral(": latitude"));
        // The file counts west as positive, so "71.00" west becomes -71.
        e.longitude = -toDouble(f[5], where, e.name + QStringLiteral(": longitude"));
        // The file gives UTC minus local time, so "5.0" becomes -5 hours.
        e.utcOffset = -toDouble(f[6], where, e.name + QStringLiteral(": time offset"));
        e.primaryPrefix = f[7].trimmed();
        // The "*" is stripped here and put back in readCtyFiles to find the DXCC number.
        if (e.primaryPrefix.startsWith(QLatin1Char('*'))) {
            e.waeOnly = true;
            e.primaryPrefix.remove(0, 1);
        }
        for (const QString &item : f[8].split(QLatin1Char(','))) {
            // The list may run over several lines; removing all whitespace turns " K1,\n W1" into
            // "K1" and "W1", and an empty item, as after a trailing comma, is skipped.
            const QString text = item.simplified().remove(QLatin1Char(' '));
            if (!text.isEmpty())
                e.entries << readEntry(text, e, where);
        }
        if (e.entries.isEmpty())
            throw Error(QStringLiteral("%1: %2 lists no prefix and no call.").arg(where, e.name));
        entities << e;
    }
    if (entities.isEmpty())
        throw Error(QStringLiteral("%1 holds no entities.").arg(fileName));
    return entities;
}

// Field 0 is the primary prefix with its "*", field 1 the name (only used in messages), field 2
// the number. A prefix seen twice keeps the later line's number.
QHash<QString, int> readCtyCsvNumbers(const QByteArray &data, const QString &fileName)
{
    QHash<QString, int> numbers;
    const QStringList lines = QString::fromUtf8(data).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList f = line.split(QLatin1Char(','));
        if (f.size() < 10)
            throw Error(QStringLiteral("%1: the line \"%2\" does not have the ten fields of an entity.")
                            .arg(fileName, line.trimmed().left(60)));
        numbers.insert(f[0].trimmed(), toInt(f[2], fileName, f[1] + QStringLiteral(": DXCC number")));
    }
    return numbers;
}

QList<Entity> readCtyFiles(const QString &datPath, const QString &csvPath)
{
    QList<Entity> entities = readCtyDat(readAll(datPath), datPath);
    const QHash<QString, int> numbers = readCtyCsvNumbers(readAll(csvPath), csvPath);
    for (Entity &e : entities) {
        const QString key = (e.waeOnly ? QStringLiteral("*") : QString()) + e.primaryPrefix;
        if (!numbers.contains(key))
            throw Error(QStringLiteral("%1 has no DXCC number for %2 (%3) of %4. Use the cty.csv of the "
                                       "same release.")
                            .arg(csvPath, e.name, key, datPath));
        e.dxcc = numbers.value(key);
    }
    return entities;
}

Reading::Reading(const QList<Entity> &entities)
{
    // Placement::entity is this index into the list passed in.
    for (int i = 0; i < entities.size(); ++i) {
        for (const Entry &e : entities[i].entries) {
            // A call listed twice belongs to the entity listed first.
            QHash<QString, Placement> &map = e.exact ? exactCalls : prefixes;
            // A duplicated prefix likewise stays with the first entity that lists it.
            if (!map.contains(e.text))
                map.insert(e.text, Placement{i, e.zones});
            // Only prefixes bound the search in longestPrefix.
            if (!e.exact)
                longestPrefixLength = std::max(longestPrefixLength, int(e.text.size()));
        }
    }
}

Placement Reading::longestPrefix(const QString &text) const
{
    // Tries lengths from min(text length, longest prefix) down to 1. Example: prefixes {K, KH6},
    // call K1ABC: K1A and K1 miss, K hits. Empty text or no hit gives the default, entity -1.
    for (qsizetype k = std::min<qsizetype>(text.size(), longestPrefixLength); k > 0; --k) {
        const auto it = prefixes.constFind(text.left(k));
        if (it != prefixes.constEnd())
            return *it;
    }
    return {};
}

Placement Reading::listedWhole(const QString &call) const
{
    // value gives a default Placement, entity -1, for an unlisted call.
    return exactCalls.value(call);
}

Placement Reading::place(const QString &call) const
{
    const Placement whole = listedWhole(call);
    return whole.entity >= 0 ? whole : longestPrefix(call);
}

} // namespace cty
