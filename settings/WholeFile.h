// Writing a file whole or not at all: the content goes to a temporary file beside it, which
// is renamed over the old one only when every byte was written.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace wholefile {

// Empty on success; otherwise why the file could not be written, the old file being untouched.
QString write(const QString &path, const QByteArray &content);

// Files that belong together (the prefix tables): every content is written to its temporary
// file before any file is renamed over its old one, so that a failed write leaves every old
// file as it was. Empty on success; otherwise the file and why it could not be written.
QString writeAll(const QList<std::pair<QString, QByteArray>> &files);

// A write past the file size limit (ulimit -f) kills the process by default, before it can say
// what failed. Called once at a program's start, it makes such a write fail as a full disk
// does, so the writers above report it.
void failOversizedWrites();

} // namespace wholefile
