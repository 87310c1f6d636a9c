/*
 * Reads the oblast list, picks the code a Russian call's prefix gives, and decides whether the
 * heard number field takes it. readOblastList keeps only well-shaped lines. numberFor searches
 * those lines. nextNumber weighs numberFor's answer against what the field holds.
 */
#include "OblastFill.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace oblastfill {

std::optional<QString> numberFor(const QString &dxccPrefix, const QString &prefix, const QStringList &oblastList)
{
    // The colons make only a whole entry match. "UA9" gives ":UA9:", which is found. "UA" gives
    // ":UA:" and an empty prefix gives "::", and neither is found.
    const QString key = QLatin1Char(':') + dxccPrefix.toUpper().trimmed() + QLatin1Char(':');
    if (!QStringLiteral(":UA1:UA2:UA9:").contains(key))
        return std::nullopt;
    // A Russian call with a prefix of the wrong shape gives the empty text rather than nothing.
    // nextNumber treats both alike.
    if (prefix != QLatin1String("UA2") && prefix.size() != 4)
        return QString();
    // The code starts one separator character after the prefix.
    std::optional<QString> number;
    // Every line is searched and a later hit overwrites an earlier one. In "ABCD XY" the prefix
    // ends at 4, and two characters from 5 give "XY".
    for (const QString &line : oblastList) {
        const qsizetype at = line.indexOf(prefix);
        if (at >= 0)
            number = line.mid(at + prefix.size() + 1, 2).trimmed();
    }
    return number;
}

std::optional<QString> nextNumber(const QString &current, bool holdsOwnFill, const std::optional<QString> &code)
{
    // A text the operator typed, or one the fill put there that was edited since, is kept.
    if (!current.isEmpty() && !holdsOwnFill)
        return std::nullopt;
    if (code && !code->isEmpty())
        return code;
    // With no code, the fill's own text is emptied, and an empty or typed field stays as it is.
    return holdsOwnFill ? std::optional<QString>(QString()) : std::nullopt;
}

namespace {

// A message box shows a handful of damaged lines; more would hide the rest of the message.
constexpr int kNamedLines = 5;

const QString kWhatToDo = QStringLiteral("The fill leaves the heard number as it is for the prefixes of those "
                                         "lines. Write the list again with orvo-tables.");

} // namespace

OblastList readOblastList(const QString &path)
{
    OblastList list;
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    QFile file(path);
    if (!file.exists()) {
        list.problems << QStringLiteral("The oblast list %1 is missing: the oblast fill leaves the heard number "
                                        "as it is. Put the Russia.dom that orvo-tables writes into the program's "
                                        "folder.")
                             .arg(shown);
        return list;
    }
    // A folder is reported as a folder, not with the file's open error.
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        list.problems << QStringLiteral("Cannot read the oblast list %1: %2. The oblast fill leaves the heard "
                                        "number as it is.")
                             .arg(shown, QFileInfo(path).isDir() ? QStringLiteral("it is a folder") : file.errorString());
        return list;
    }
    // One blank or tab must follow the prefix, and after the two capitals only whitespace or the
    // line's end. "ABCD XYZ" and "ABCD  XY" are both left out.
    static const QRegularExpression shape(QStringLiteral("^(UA2|[A-Z0-9]{4})[ \\t][A-Z]{2}(\\s|$)"));
    QTextStream in(&file);
    int lineNumber = 0;
    int damaged = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNumber;
        if (line.trimmed().isEmpty())
            continue;
        if (shape.match(line).hasMatch()) {
            list.lines << line;
            continue;
        }
        // Every damaged line is counted, but only the first five are named.
        if (++damaged <= kNamedLines)
            list.problems << QStringLiteral("%1 line %2: \"%3\" is not a prefix, a blank and a two-letter oblast "
                                            "code; the line is left out.")
                                 .arg(shown)
                                 .arg(lineNumber)
                                 .arg(line.left(40));
    }
    // The rest are summed in one message, and the advice follows once whenever any line was left
    // out.
    if (damaged > kNamedLines)
        list.problems << QStringLiteral("%1: %2 more lines like these are left out.").arg(shown).arg(damaged - kNamedLines);
    if (damaged > 0)
        list.problems << kWhatToDo;
    return list;
}

} // namespace oblastfill
