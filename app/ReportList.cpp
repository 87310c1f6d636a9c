/*
 * Reads a text file from the program folder line by line and puts the same lines into several
 * combo boxes, each then set to one given text.
 */
#include "ReportList.h"
#include "UserError.h"

#include "ProgramFolder.h"

#include <QComboBox>
#include <QFile>
#include <QTextStream>

namespace reportlist {

QStringList load(const char *fileName)
{
    const QString path = programfolder::file(QString::fromLatin1(fileName));
    QFile file(path);
    // The error names the full path, not just the file name; an empty file gives an empty list and
    // empty boxes.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw UserError(QStringLiteral("Cannot open file %1").arg(path));
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines.append(in.readLine());
    return lines;
}

void fill(const char *fileName, std::initializer_list<QComboBox *> boxes, const QString &text)
{
    const QStringList lines = load(fileName);
    for (QComboBox *box : boxes) {
        box->clear();
        box->addItems(lines);
    }
    for (QComboBox *box : boxes)
        box->setCurrentText(text);
}

} // namespace reportlist
