// The oblast table (russian-oblasts.csv): any bytes either read or raise cty::Error. What reads
// goes through the generator with the project's Big CTY excerpt, and the subdivision table it
// makes loads into the country lookup without a problem, whatever the names and notes hold.
#include "CountryLookup.h"
#include "CtyFile.h"
#include "FuzzSupport.h"
#include "OblastTable.h"
#include "TableGenerator.h"

using fuzzsupport::require;

namespace {

const QList<cty::Entity> &excerpt()
{
    static const QList<cty::Entity> entities
        = cty::readCtyFiles(QStringLiteral(ORVO_SOURCE_DIR "/tests/lookup/fixtures/cty-excerpt.dat"),
                            QStringLiteral(ORVO_SOURCE_DIR "/tests/lookup/fixtures/cty-excerpt.csv"));
    return entities;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    GeneratedTables tables;
    try {
        const QList<Oblast> oblasts = readOblastTable(fuzzsupport::bytes(data, size), QStringLiteral("russian-oblasts.csv"));
        tables = generateTables(excerpt(), oblasts);
    } catch (const cty::Error &) {
        return 0;
    }
    const QString folder = fuzzsupport::scratchFolder();
    writeTables(tables, folder);
    CountryLookup lookup;
    const QStringList problems = lookup.load(folder);
    require(problems.isEmpty(), "the generated tables load without problems", problems.join(QLatin1Char('\n')));
    QStringList o(6);
    for (const adoxml::Row &row : tables.subdivisions.rows)
        for (const adoxml::Value &v : row)
            if (v)
                lookup.FindCountry(*v + QStringLiteral("AB"), o[0], o[1], o[2], o[3], o[4], o[5]);
    return 0;
}
