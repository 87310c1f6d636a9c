// cty.dat, the Big CTY file: any bytes either read or raise cty::Error. What reads goes on
// through the generator into prefix tables, and the country lookup over those tables places
// each listed prefix as the plain longest-prefix reading of the file does.
#include "CountryLookup.h"
#include "CtyFile.h"
#include "FuzzSupport.h"
#include "TableGenerator.h"

#include <algorithm>

using fuzzsupport::require;

namespace {

QStringList placement(CountryLookup &lookup, const QString &call)
{
    QStringList o(6);
    lookup.FindCountry(call, o[0], o[1], o[2], o[3], o[4], o[5]);
    return {o[0], o[2], o[3]};
}

// XML cannot hold control characters; the tables leave them out, so names with them differ.
bool xmlCanHold(const QString &text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0xFFFE || u == 0xFFFF;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    QList<cty::Entity> entities;
    try {
        entities = cty::readCtyDat(fuzzsupport::bytes(data, size), QStringLiteral("cty.dat"));
    } catch (const cty::Error &) {
        return 0;
    }
    const cty::Reading reading(entities);
    GeneratedTables tables;
    try {
        tables = generateTables(entities, {});
    } catch (const cty::Error &) {
        return 0;
    }
    const QString folder = fuzzsupport::scratchFolder();
    writeTables(tables, folder);
    CountryLookup lookup;
    const QStringList problems = lookup.load(folder);
    require(problems.isEmpty(), "the generated tables load without problems", problems.join(QLatin1Char('\n')));
    if (!xmlCanHold(QString::fromUtf8(fuzzsupport::bytes(data, size))))
        return 0;

    for (const cty::Entity &entity : std::as_const(entities)) {
        for (const cty::Entry &entry : entity.entries) {
            if (entry.exact)
                continue;
            for (const char *ending : {"", "1AB", "/P"}) {
                const QString call = entry.text + QLatin1String(ending);
                const cty::Placement p = reading.place(call);
                const QStringList expected = p.entity < 0
                    ? QStringList(3)
                    : QStringList{dxccPrefixOf(entities[p.entity]), QString::number(p.zones.cqZone),
                                  QString::number(p.zones.ituZone)};
                const QStringList got = placement(lookup, call);
                require(got == expected, "the tables place a listed prefix as the file does",
                        call + QStringLiteral(": ") + got.join(QLatin1Char(' ')) + QStringLiteral(" instead of ")
                            + expected.join(QLatin1Char(' ')));
            }
        }
    }
    return 0;
}
