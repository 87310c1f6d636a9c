/*
 * Turns the country file's entities and the oblast table into the country, unique-call and
 * subdivision recordsets and the Russia.dom text. groupPrefixes runs first: it gives every
 * non-exact prefix a group (an entity with one set of zones) and an owning entity. The country
 * rows are built from the groups, and the oblast rows from the owning entities. The unique-call
 * rows come straight from the entries listed whole. TableBuilder fills each recordset in the
 * column order of its table, numbering rows from 1. writeTables hands all four files to
 * wholefile::writeAll in one call.
 */
#include "TableGenerator.h"

#include "PrefixExpression.h"
#include "PrefixTables.h"
#include "WholeFile.h"

#include <QDir>
#include <QLocale>
#include <QMap>
#include <algorithm>

namespace {

// Russian stations put R, RA-RZ, U or UA-UI before the call-area digit.
QStringList russianPrefixLetters()
{
    // 2 single letters, RA to RZ (26) and UA to UI (9): 37 strings.
    QStringList letters = {QStringLiteral("R"), QStringLiteral("U")};
    for (char c = 'A'; c <= 'Z'; ++c)
        letters << QStringLiteral("R") + QLatin1Char(c);
    for (char c = 'A'; c <= 'I'; ++c)
        letters << QStringLiteral("U") + QLatin1Char(c);
    return letters;
}

// Only these fields get a type here; any other keeps the one adoxml::Column starts with. Every
// column but id may be null.
adoxml::Column columnFor(const QString &field)
{
    adoxml::Column c;
    c.name = field;
    if (field == QLatin1String("id") || field == QLatin1String("DXCC") || field == QLatin1String("CQZone")
        || field == QLatin1String("ITUZone"))
        c.type = QStringLiteral("int");
    else if (field == QLatin1String("Latitude") || field == QLatin1String("Longitude")
             || field == QLatin1String("TimeDiff"))
        c.type = QStringLiteral("float");
    else if (field == QLatin1String("StartDate") || field == QLatin1String("EndDate"))
        c.type = QStringLiteral("dateTime");
    c.isLong = field == QLatin1String("PrefixList") || field == QLatin1String("Comment");
    c.nullable = field != QLatin1String("id");
    return c;
}

QString number(double v)
{
    // The shortest text that reads back as the same value, so 41.5 is written "41.5", not with
    // fixed decimals.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// Rows are filled by field name; a field left out is null.
class TableBuilder {
public:
    // The columns follow the order of prefixTableFields.
    explicit TableBuilder(PrefixTable table) : fields(prefixTableFields(table))
    {
        for (const QString &f : fields)
            result.columns << columnFor(f);
    }
    void add(QHash<QString, QString> values)
    {
        // id is the 1-based row number and replaces any id passed in; the third row gets "3".
        values.insert(QStringLiteral("id"), QString::number(result.rows.size() + 1));
        adoxml::Row row;
        for (const QString &f : fields)
            row << (values.contains(f) ? adoxml::Value(values.value(f)) : std::nullopt);
        result.rows << row;
    }
    adoxml::Recordset result;

private:
    QStringList fields;
};

struct Group {
    int entity;
    cty::Zones zones;
};

} // namespace

QString dxccPrefixOf(const cty::Entity &entity)
{
    // Every other entity keeps its primary prefix unchanged.
    return entity.primaryPrefix == QLatin1String("UA") ? QStringLiteral("UA1") : entity.primaryPrefix;
}

namespace {

// A country row per entity and set of zones: the entity's own first, then its overrides.
struct Grouping {
    // Indices into groups are what groupOfPrefix stores.
    QList<Group> groups;
    QMap<QString, int> groupOfPrefix;
    // A prefix's entity index, used to pick an entity's calls for the oblast keys.
    QMap<QString, int> entityOfPrefix;
};

Grouping groupPrefixes(const QList<cty::Entity> &entities)
{
    Grouping out;
    for (int i = 0; i < entities.size(); ++i) {
        // The entity's own group; the search below starts here, so no two entities ever share a
        // group.
        const int first = int(out.groups.size());
        out.groups << Group{i, entities[i].zones};
        for (const cty::Entry &e : entities[i].entries) {
            // A prefix already taken by an earlier entity stays with it, the same rule Reading
            // keeps.
            if (e.exact || out.entityOfPrefix.contains(e.text))
                continue;
            // The entity's own group comes first, so a prefix without overrides joins it. Example:
            // "A" joins it, "B(4)" opens a group with CQ zone 4, and a later "C(4)" joins B's
            // group.
            auto g = std::find_if(out.groups.begin() + first, out.groups.end(),
                                  [&](const Group &x) { return x.zones == e.zones; });
            if (g == out.groups.end()) {
                out.groups << Group{i, e.zones};
                g = out.groups.end() - 1;
            }
            out.groupOfPrefix.insert(e.text, int(g - out.groups.begin()));
            out.entityOfPrefix.insert(e.text, i);
        }
    }
    return out;
}

adoxml::Recordset countryTable(const QList<cty::Entity> &entities, const Grouping &grouping)
{
    TableBuilder countries(PrefixTable::Country);
    for (int g = 0; g < grouping.groups.size(); ++g) {
        const Group &group = grouping.groups[g];
        const cty::Entity &e = entities[group.entity];
        QString expression = prefixExpression(grouping.groupOfPrefix, g, {QString()});
        // No prefix maps to this group, as for an entity listed only by whole calls.
        if (expression.isEmpty()) {
            // An entity known only by whole calls: its row names them, so that it still places
            // them should the unique-call table be missing.
            QStringList calls;
            for (const cty::Entry &x : e.entries)
                if (x.exact)
                    calls << x.text;
            // All prefixes went to earlier entities and there are no whole calls: the group gets
            // no row.
            if (calls.isEmpty())
                continue;
            expression = exactCallsExpression(calls);
        }
        // Zones come from the group; coordinates and time offset come from the entity.
        countries.add({{"ARRLPrefix", dxccPrefixOf(e)},
                       {"Country", e.name},
                       {"DXCC", QString::number(e.dxcc)},
                       {"Continent", group.zones.continent},
                       {"CQZone", QString::number(group.zones.cqZone)},
                       {"ITUZone", QString::number(group.zones.ituZone)},
                       {"Latitude", number(e.latitude)},
                       {"Longitude", number(e.longitude)},
                       {"PrefixList", expression},
                       {"Status", "Active"},
                       {"TimeDiff", number(e.utcOffset)}});
    }
    return countries.result;
}

adoxml::Recordset uniqueCallTable(const QList<cty::Entity> &entities)
{
    TableBuilder uniques(PrefixTable::UniqueCall);
    for (const cty::Entity &e : entities) {
        for (const cty::Entry &x : e.entries) {
            if (!x.exact)
                continue;
            // Zones come from the call's own overrides; one row per whole-call entry, in file
            // order.
            uniques.add({{"Callsign", exactCallsExpression({x.text})},
                         {"ARRLPrefix", dxccPrefixOf(e)},
                         {"Prefix", dxccPrefixOf(e)},
                         {"Country", e.name},
                         {"Continent", x.zones.continent},
                         {"CQZone", QString::number(x.zones.cqZone)},
                         {"ITUZone", QString::number(x.zones.ituZone)},
                         {"Latitude", number(e.latitude)},
                         {"Longitude", number(e.longitude)},
                         {"DXCC", QString::number(e.dxcc)}});
        }
    }
    return uniques.result;
}

// An oblast key stands for the calls with its call-area digit and first suffix letter (UA2: all
// of Kaliningrad) that the country file gives to the oblast's entity; zones are the oblast's
// own. Fills the province table, Russia.dom and the warnings of `out`.
void addOblasts(const QList<cty::Entity> &entities, const QMap<QString, int> &entityOfPrefix,
                const QList<Oblast> &oblasts, GeneratedTables &out)
{
    const QStringList letters = russianPrefixLetters();
    TableBuilder subdivisions(PrefixTable::Subdivision);
    QStringList domLines;
    QStringList shortKeyLines;
    for (const Oblast &o : oblasts) {
        // The first entity bearing the oblast's entity name is used.
        const auto e = std::find_if(entities.begin(), entities.end(),
                                    [&](const cty::Entity &x) { return x.name == o.entity; });
        if (e == entities.end())
            throw cty::Error(QStringLiteral("The oblast %1 (%2) belongs to \"%3\", which the country file "
                                            "does not list.")
                                 .arg(o.code, o.name, o.entity));
        const int entity = int(e - entities.begin());
        for (const QString &key : o.keys) {
            QStringList roots;
            // Each Russian letter group plus the key after its first two characters. Key "UA2A"
            // gives "R2A", "U2A", "RA2A" and so on, 37 roots.
            for (const QString &l : letters)
                roots << l + key.mid(2);
            // Only prefixes owned by the oblast's entity take part.
            const QString expression = prefixExpression(entityOfPrefix, entity, roots);
            // An empty expression skips this key with a warning; generation goes on.
            if (expression.isEmpty()) {
                out.warnings << QStringLiteral("No call of %1 has the key %2 of %3 (%4); the key is left out.")
                                    .arg(o.entity, key, o.code, o.name);
                continue;
            }
            // CQ and ITU zones are the oblast's; the continent is the entity's.
            subdivisions.add({{"Prefix", key},
                              {"ARRLPrefix", dxccPrefixOf(*e)},
                              {"DXCC", QString::number(e->dxcc)},
                              {"Continent", e->zones.continent},
                              {"Country", o.name},
                              {"CQZone", QString::number(o.cqZone)},
                              {"ITUZone", QString::number(o.ituZone)},
                              {"Comment", o.notes},
                              {"PrefixList", expression}});
            (key.size() == 4 ? domLines : shortKeyLines) << key + QLatin1Char(' ') + o.code;
        }
    }
    out.subdivisions = subdivisions.result;
    // The oblast fill finds a line by substring search and takes the last line that holds the
    // prefix: "UA2" also occurs in "UA2A MA", so the short keys must come last.
    out.russiaDom = (domLines + shortKeyLines).join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

GeneratedTables generateTables(const QList<cty::Entity> &entities, const QList<Oblast> &oblasts)
{
    GeneratedTables out;
    // Built once; the country table and the oblast rows both read it.
    const Grouping grouping = groupPrefixes(entities);
    out.countries = countryTable(entities, grouping);
    out.uniqueCalls = uniqueCallTable(entities);
    addOblasts(entities, grouping.entityOfPrefix, oblasts, out);
    return out;
}

void writeTables(const GeneratedTables &tables, const QString &folder)
{
    const QDir dir(folder);
    // The paths are the folder plus each table's file name; an empty result means every file was
    // written.
    const QString failure = wholefile::writeAll({
        {dir.filePath(prefixTableFile(PrefixTable::Country)), adoxml::write(tables.countries)},
        {dir.filePath(prefixTableFile(PrefixTable::Subdivision)), adoxml::write(tables.subdivisions)},
        {dir.filePath(prefixTableFile(PrefixTable::UniqueCall)), adoxml::write(tables.uniqueCalls)},
        {dir.filePath(QStringLiteral("Russia.dom")), tables.russiaDom.toUtf8()},
    });
    if (!failure.isEmpty())
        throw adoxml::Error(QStringLiteral("Cannot write the tables: %1. The files there are left as they were.")
                                .arg(failure));
}
