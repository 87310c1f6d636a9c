// Whether a log can be trusted and written: SQLite's quick check of the file's pages, and a
// trial write that needs what a Save needs (the file and, for SQLite's journal, its folder).
#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QStringList>

namespace loghealth {

// SQLite's findings on the open log (PRAGMA quick_check); empty when the file is sound.
QStringList problems(const QSqlDatabase &db);

// What a person reads about a damaged log: which file, what SQLite found, that the contacts
// are most likely intact, and how to recover them.
QString damagedMessage(const QString &path, const QStringList &problems);

// The name the damaged file is kept under by a repair begun at the UTC moment given:
// "orvocontestlog.mdb.damaged-20261212T233015Z" beside the log.
QString damagedCopyPath(const QString &path, const QDateTime &moment);

// Throws StoreError naming the file, the reason (the file read-only, its folder read-only, or
// SQLite's own) and what to do, when a contact could not be written to the open log. A log
// that another program holds locked just now passes: a lock says nothing about the file, and
// one that stays is reported by the Save it blocks.
void checkWritable(QSqlDatabase &db, const QString &path);

} // namespace loghealth
