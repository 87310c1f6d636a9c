// Any typed text through the callsign check and the country lookup over the tables the build
// generates: the check's verdict and base call agree, and the lookup takes whatever it is given.
#include "CallCheck.h"
#include "CountryLookup.h"
#include "FuzzSupport.h"
#include "LookupCall.h"

using fuzzsupport::require;

namespace {

CountryLookup &lookup()
{
    static CountryLookup tables = [] {
        CountryLookup l;
        const QStringList problems = l.load(QStringLiteral(ORVO_DIST_DIR));
        require(problems.isEmpty(), "the generated tables load", problems.join(QLatin1Char('\n')));
        return l;
    }();
    return tables;
}

void check(const QString &typed)
{
    QString base;
    const bool valid = ValidCall(typed, base);
    // A dangling slash leaves an empty part, and the shorter part is the base call:
    // "UA1XYZ/" is accepted with the empty base call.
    if (valid)
        require(base != QLatin1String("-") && !HasBadChars(base),
                "an accepted call has a base call of letters, digits and slashes", typed + QStringLiteral(" -> ") + base);
    else
        require(base == QLatin1String("-"), "a refused call has the base call \"-\"", typed + QStringLiteral(" -> ") + base);
    IsCallShape(typed);

    QStringList o(6);
    const QString text = LookupCall(typed, lookup());
    if (!text.isEmpty())
        lookup().FindCountry(text, o[0], o[1], o[2], o[3], o[4], o[5]);
    lookup().FindCountry(typed, o[0], o[1], o[2], o[3], o[4], o[5]);
    lookup().isUniqueCall(typed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzzsupport::bytes(data, size);
    check(QString::fromUtf8(bytes));
    check(QString::fromLatin1(bytes));
    return 0;
}
