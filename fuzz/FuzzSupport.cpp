#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

QString scratchFolder()
{
    static QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "Cannot make a scratch folder: %s\n", qPrintable(folder.errorString()));
        std::abort();
    }
    return folder.path();
}

QString writeScratch(const QString &name, const uint8_t *data, std::size_t size)
{
    const QString path = QDir(scratchFolder()).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes(data, size)) != qint64(size)) {
        std::fprintf(stderr, "Cannot write %s: %s\n", qPrintable(path), qPrintable(f.errorString()));
        std::abort();
    }
    return path;
}

void require(bool promise, const char *what, const QString &detail)
{
    if (promise)
        return;
    std::fprintf(stderr, "Broken promise: %s\n%s\n", what, qPrintable(detail));
    std::abort();
}

} // namespace fuzzsupport
