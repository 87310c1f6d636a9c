// What the harnesses share: a scratch folder for readers that take a path, and a check that
// ends the run the way a sanitizer does, so that a broken promise counts as a crash.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzzsupport {

// A folder of the harness's own that lives as long as the process.
QString scratchFolder();
// Writes the bytes to the named file in the scratch folder and returns its path.
QString writeScratch(const QString &name, const uint8_t *data, std::size_t size);

inline QByteArray bytes(const uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Prints what was promised and what happened, then aborts.
void require(bool promise, const char *what, const QString &detail = QString());

} // namespace fuzzsupport
