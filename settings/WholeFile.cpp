#include "WholeFile.h"

#include <QDir>
#include <QSaveFile>

#include <csignal>
#include <memory>
#include <vector>

namespace wholefile {

namespace {

// Writes the content to the file's temporary file without renaming it. Empty on success,
// otherwise why not; the temporary file is then removed.
QString writeTemporary(QSaveFile &file, const QByteArray &content)
{
    // Unbuffered: a buffered QSaveFile loses the error of a short write at commit (a full
    // disk) and renames the truncated file over the old one. Unbuffered, write() returns
    // what reached the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    const qint64 written = file.write(content);
    if (written != content.size()) {
        const QString reason = file.error() != QFileDevice::NoError && written < 0
            ? file.errorString()
            : QStringLiteral("only %1 of %2 bytes could be written (is the disk full?)").arg(written).arg(content.size());
        file.cancelWriting();
        return reason;
    }
    return QString();
}

} // namespace

QString write(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    const QString failure = writeTemporary(file, content);
    if (!failure.isEmpty())
        return failure;
    if (!file.commit())
        return file.errorString();
    return QString();
}

QString writeAll(const QList<std::pair<QString, QByteArray>> &files)
{
    // A QSaveFile destroyed before its commit removes its temporary file.
    std::vector<std::unique_ptr<QSaveFile>> written;
    for (const auto &[path, content] : files) {
        written.push_back(std::make_unique<QSaveFile>(path));
        const QString failure = writeTemporary(*written.back(), content);
        if (!failure.isEmpty())
            return QDir::toNativeSeparators(path) + QStringLiteral(": ") + failure;
    }
    for (const auto &file : written)
        if (!file->commit())
            return QDir::toNativeSeparators(file->fileName()) + QStringLiteral(": ") + file->errorString();
    return QString();
}

void failOversizedWrites()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace wholefile
