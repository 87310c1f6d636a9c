// Checking a log file and recovering the contacts of a damaged one: the damaged file is kept
// beside the log, and a new log is written with every contact that can still be read.
#pragma once

#include <QDateTime>
#include <QStringList>

namespace logrepair {

struct Verdict {
    QStringList problems;   // SQLite's findings; empty for a sound file
    qint64 contacts = -1;   // rows of table qso, -1 when they cannot be counted
    bool sound() const { return problems.isEmpty(); }
};

// Reads the log without writing to it and runs SQLite's quick check. Throws StoreError when the
// file is missing, is no SQLite database or has no table qso.
Verdict check(const QString &path);

struct Outcome {
    QString keptAs;             // the damaged file's new name; empty when the log was sound
    qint64 saved = 0;           // contacts in the new log
    qint64 unreadableIds = 0;   // row ids that could not be read (lost contacts, or none there)
};

// Repairs the log at path; a sound log is left alone (keptAs stays empty). Otherwise a new log
// is written beside it with fresh indexes and every contact that can be read, copied row by
// row where a page of contacts is lost; the damaged file is then renamed to
// loghealth::damagedCopyPath(path, moment) and the new log takes its place. Throws StoreError
// when the log cannot be read at all or a file cannot be written; the damaged file then stays
// where it was.
Outcome repair(const QString &path, const QDateTime &moment);

} // namespace logrepair
