#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &overridden()
{
    static QString folder;
    return folder;
}
} // namespace

namespace programfolder {

QString path()
{
    // The installed logger's launcher names each user's own folder: the program itself lies
    // in /usr, which is not the user's to write.
    QString folder = overridden();
    if (folder.isEmpty())
        folder = qEnvironmentVariable("ORVO_PROGRAM_FOLDER");
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    return QDir(folder).absolutePath() + QLatin1Char('/');
}

QString file(const QString &name)
{
    return path() + name;
}

void setPath(const QString &folder)
{
    overridden() = folder;
}

} // namespace programfolder
