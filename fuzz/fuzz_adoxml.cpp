// ADO XML recordsets (the prefix tables): any bytes either read or raise adoxml::Error, and
// what was read survives the writer: read, write, read again gives the same fields and values.
#include "AdoXml.h"
#include "FuzzSupport.h"

using fuzzsupport::require;

namespace {

QString describe(const adoxml::Recordset &r)
{
    QStringList parts;
    for (const adoxml::Column &c : r.columns)
        parts << c.name + QLatin1Char(':') + c.type + (c.nullable ? QStringLiteral("?") : QString());
    for (const adoxml::Row &row : r.rows) {
        QStringList values;
        for (const adoxml::Value &v : row)
            values << (v ? QLatin1Char('"') + *v + QLatin1Char('"') : QStringLiteral("null"));
        parts << values.join(QLatin1Char(','));
    }
    return parts.join(QLatin1Char('\n'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    adoxml::Recordset first;
    try {
        first = adoxml::read(fuzzsupport::bytes(data, size), QStringLiteral("fuzz.xml"));
    } catch (const adoxml::Error &) {
        return 0;
    }
    for (const adoxml::Row &row : first.rows)
        require(row.size() == first.columns.size(), "every row has one value per field");

    const QByteArray written = adoxml::write(first);
    adoxml::Recordset second;
    try {
        second = adoxml::read(written, QStringLiteral("written.xml"));
    } catch (const adoxml::Error &e) {
        require(false, "the writer's output reads back", e.message() + QLatin1Char('\n') + QString::fromUtf8(written));
    }
    require(describe(first) == describe(second), "read, write, read gives the same recordset",
            describe(first) + QStringLiteral("\n---\n") + describe(second));
    return 0;
}
