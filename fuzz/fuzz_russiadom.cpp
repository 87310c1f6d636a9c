// Russia.dom, the oblast list beside the program, read line by line as the main window reads
// it and used for the heard number of Russian calls: any lines and any prefix give either
// nothing (not a Russian entity) or a code of at most two characters.
#include "FuzzSupport.h"
#include "OblastFill.h"

#include <QFile>
#include <QTextStream>

using fuzzsupport::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    QFile file(fuzzsupport::writeScratch(QStringLiteral("Russia.dom"), data, size));
    require(file.open(QIODevice::ReadOnly | QIODevice::Text), "the scratch file opens");
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines.append(in.readLine());

    // The prefixes a lookup gives, and the starts of the lines themselves.
    QStringList prefixes = {QStringLiteral("UA2"), QStringLiteral("UA1A"), QStringLiteral("UA9X"), QStringLiteral("UA")};
    for (const QString &line : std::as_const(lines))
        prefixes << line.left(4) << line.left(3);
    for (const char *dxcc : {"UA1", "ua2 ", "UA9", "DL"}) {
        const bool russian = QByteArray(dxcc) != "DL";
        for (const QString &prefix : std::as_const(prefixes)) {
            const std::optional<QString> number = oblastfill::numberFor(QLatin1String(dxcc), prefix, lines);
            require(russian || !number, "only Russian entities get a number");
            require(!number || number->size() <= 2, "the number is at most two characters", number.value_or(QString()));
        }
    }
    return 0;
}
