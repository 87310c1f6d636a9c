// Backups of the log: a consistent copy of the log file, taken through SQLite's online backup
// while the logger goes on writing, into a folder "backup" beside the log; the newest 20 kept.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace logbackup {

inline constexpr int kKept = 20;

// "<the log's folder>/backup".
QString folderOf(const QString &logPath);

// The backup of the log taken at the UTC moment given: "orvocontestlog-20261213T081500Z.mdb".
// Names sort in the order the backups were taken, and each one opens as a log.
QString fileName(const QString &logPath, const QDateTime &moment);

// The backups of the log in its backup folder, oldest first, as full paths.
QStringList existing(const QString &logPath);

// Copies the log into its backup folder under the moment's name (a second backup within the
// same second gets "-2", "-3", ... behind the time), then removes the oldest backups beyond
// kKept. The log is only read, through a connection of its own; a writer of the log waits at
// most for one small step of the copy. The copy is written under a temporary name and renamed
// when complete, so a backup under its final name is always whole. Returns the path written.
// Throws StoreError naming the backup file, the reason (read-only folder, full disk, ...) and
// that the log itself is unchanged.
QString write(const QString &logPath, const QDateTime &moment);

} // namespace logbackup
