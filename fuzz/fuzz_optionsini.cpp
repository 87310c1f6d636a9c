// Options.ini as a user or another program left it: reading any file and answering for any
// key must work, and a key written reads back as written while the file stays readable.
#include "FuzzSupport.h"
#include "OneLine.h"
#include "OptionsIni.h"

#include <QRegularExpression>

#include <fuzzer/FuzzedDataProvider.h>

using fuzzsupport::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const QString section = QString::fromStdString(in.ConsumeRandomLengthString(16));
    const QString key = QString::fromStdString(in.ConsumeRandomLengthString(16));
    // A text field cannot hold a NUL; anything else may reach a value.
    const QString value = QString::fromStdString(in.ConsumeRandomLengthString(32)).remove(QChar(0));
    const std::vector<uint8_t> file = in.ConsumeRemainingBytes<uint8_t>();
    const QString path = fuzzsupport::writeScratch(QStringLiteral("Options.ini"), file.data(), file.size());

    OptionsIni ini(path);
    const bool had = ini.contains(section, key);
    const QString before = ini.value(section, key, QStringLiteral("(fallback)"));
    require(had || before == QLatin1String("(fallback)"), "a missing key gives the fallback");
    ini.value(QStringLiteral("Directories"), QStringLiteral("CALLSIGN"));

    // Names the format cannot hold (empty, brackets, "=", line breaks, padding that the reader
    // trims) are never written by the program; its own keys are plain words.
    static const QRegularExpression plainName(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_]+")));
    if (!plainName.match(section).hasMatch() || !plainName.match(key).hasMatch())
        return 0;
    try {
        ini.write(section, {{key, value}});
    } catch (const OptionsError &) {
        return 0; // a file that could not be read is not written over
    }
    OptionsIni again(path);
    // One line (every line break a blank, the program's one rule for line-based files), without
    // the blanks around it that the reader drops.
    QString expected = oneline::flatten(value);
    static const QRegularExpression blanksAround(QStringLiteral("^[ \t]+|[ \t]+$"));
    expected.remove(blanksAround);
    // Qt's UTF-8 decoder takes a byte-order mark at the start of a text for a mark, not a
    // character, so a value cannot begin with U+FEFF.
    if (expected.startsWith(QChar(0xFEFF)))
        expected.remove(0, 1);
    require(again.value(section, key) == expected,
            "a written key reads back",
            section + QLatin1Char('/') + key + QStringLiteral(": \"") + again.value(section, key)
                + QStringLiteral("\" instead of \"") + expected + QLatin1Char('"'));
    return 0;
}
