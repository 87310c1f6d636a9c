/*
 * Makes timestamped copies of the SQLite log in a backup folder beside it and keeps only the
 * newest of them. write makes the folder and picks a free name from the UTC moment. It then copies
 * the log with SQLite's online backup into a ".part" file, syncs it to disk and renames it into
 * place. Finally it deletes the oldest backups beyond kKept. A name is the log's base name, a UTC
 * stamp, an optional "-n" counter for clashes within one second, and the log's suffix. Any failure
 * during the copy removes the partial file and throws StoreError.
 */
#include "LogBackup.h"

#include "SqliteFile.h"
#include "StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <tuple>
#include <sqlite3.h>
#include <unistd.h>

namespace logbackup {

namespace {

using sqlitefile::describe;

// Pages copied while the log is held: about a millisecond of work, so that a Save waits no
// longer than that. The copy starts over by itself when the log changes between steps.
constexpr int kPagesPerStep = 64;
// A log held by a writer this long ends the attempt; the next one comes with the next change.
constexpr int kBusyLimitMs = 30000;
// The busy limit counts only these pauses, so 30000 / 2 = 15000 busy steps in a row end the
// attempt.
constexpr int kBusyPauseMs = 2;

// Every field has a fixed number of digits, so comparing stamps as text orders them by time;
// existing relies on this.
const QString kStampForm = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");

// Escaping makes a dot in the base name or suffix match only a dot. Group 1 is the stamp, and
// group 2 is the optional counter.
QRegularExpression namePattern(const QString &logPath)
{
    const QFileInfo log(logPath);
    return QRegularExpression(QStringLiteral("^%1-(\\d{8}T\\d{6}Z)(?:-(\\d+))?\\.%2$")
                                  .arg(QRegularExpression::escape(log.completeBaseName()),
                                       QRegularExpression::escape(log.suffix())));
}

// One connection of the C interface, closed when it goes.
struct Connection {
    sqlite3 *db = nullptr;
    // SQLite treats closing a null handle as a no-op. This also closes a handle that
    // sqlite3_open_v2 returned with a failed open.
    ~Connection() { sqlite3_close(db); }
};

class Failure {
public:
    Failure(const QString &target) : target_(target) {}
    // Removes the partial copy and its journal before throwing, so a failed attempt leaves no
    // ".part" behind. Marked noreturn, so copy can end a check with fail(...).
    [[noreturn]] void operator()(const QString &reason) const
    {
        QFile::remove(partialOf(target_));
        QFile::remove(partialOf(target_) + QStringLiteral("-journal"));
        throw StoreError(QStringLiteral("Cannot write the backup %1: %2. The log itself is unchanged; make the "
                                        "folder writable or free some disk space, and the next backup follows "
                                        "with the next change.")
                             .arg(describe(target_), reason));
    }
    static QString partialOf(const QString &target) { return target + QStringLiteral(".part"); }

private:
    QString target_;
};

// Turns a full disk and an unwritable folder into plain words. Otherwise it uses SQLite's message
// from the connection, or the generic text for the code when there is no connection.
QString reasonOf(sqlite3 *db, int code, const QString &folder)
{
    if (code == SQLITE_FULL)
        return QStringLiteral("the disk is full");
    if ((code == SQLITE_CANTOPEN || code == SQLITE_READONLY || code == SQLITE_IOERR) && !QFileInfo(folder).isWritable())
        return QStringLiteral("the folder is read-only");
    return QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

QString freeName(const QString &logPath, const QDateTime &moment)
{
    const QDir folder(folderOf(logPath));
    const QString first = fileName(logPath, moment);
    if (!QFileInfo::exists(folder.filePath(first)))
        return folder.filePath(first);
    const QFileInfo log(logPath);
    for (int n = 2;; ++n) {
        const QString name = QStringLiteral("%1-%2-%3.%4")
                                 .arg(log.completeBaseName(), moment.toUTC().toString(kStampForm))
                                 .arg(n)
                                 .arg(log.suffix());
        if (!QFileInfo::exists(folder.filePath(name)))
            return folder.filePath(name);
    }
}

void copy(const QString &logPath, const QString &target)
{
    const Failure fail(target);
    const QString folder = QFileInfo(target).absolutePath();
    const QString partial = Failure::partialOf(target);
    // A ".part" left by an earlier attempt is removed, so the copy starts from an empty file.
    QFile::remove(partial);

    Connection source, into;
    int rc = sqlite3_open_v2(QFileInfo(logPath).absoluteFilePath().toUtf8().constData(), &source.db,
                             SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK)
        fail(QStringLiteral("cannot read the log %1 (%2)").arg(describe(logPath), reasonOf(source.db, rc, folder)));
    rc = sqlite3_open_v2(partial.toUtf8().constData(), &into.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
        fail(reasonOf(into.db, rc, folder));
    // The copy is a new file under a temporary name: a journal of it would only double the
    // writing beside the log's own. It is made durable once, whole, before it is renamed.
    sqlite3_exec(into.db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);

    sqlite3_backup *backup = sqlite3_backup_init(into.db, "main", source.db, "main");
    if (!backup)
        fail(reasonOf(into.db, sqlite3_errcode(into.db), folder));
    // busyMs counts only an unbroken stretch of busy steps. Any step that makes progress resets
    // it, so the limit applies to one long hold, not to the whole copy.
    int busyMs = 0;
    do {
        rc = sqlite3_backup_step(backup, kPagesPerStep);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            // A writer of the log waits for its lock: step aside until it has written.
            busyMs += kBusyPauseMs;
            sqlite3_sleep(kBusyPauseMs);
        } else {
            busyMs = 0;
        }
    } while ((rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && busyMs < kBusyLimitMs);
    // finish is always called to free the backup object, even when a step failed. The step's
    // result is reported first, because it says more.
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        const bool busy = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
        fail(busy ? QStringLiteral("another program held the log for %1 seconds").arg(kBusyLimitMs / 1000)
                  : reasonOf(into.db, rc, folder));
    }
    if (finished != SQLITE_OK)
        fail(reasonOf(into.db, finished, folder));
    // The copy is closed before the sync and the rename. Setting the handle to null afterwards
    // keeps the destructor from closing it a second time.
    if (sqlite3_close(into.db) != SQLITE_OK)
        fail(reasonOf(into.db, sqlite3_errcode(into.db), folder));
    into.db = nullptr;
    QFile written(partial);
    // With synchronous off, this single fsync of the whole file is what makes the copy durable
    // before it takes its final name.
    if (!written.open(QIODevice::ReadWrite) || ::fsync(written.handle()) != 0)
        fail(QStringLiteral("the copy could not be written to the disk"));
    written.close();
    // freeName chose a name that did not exist, so the rename does not need to replace a file.
    if (!QFile::rename(partial, target))
        fail(QStringLiteral("the finished copy could not be renamed from %1").arg(QFileInfo(partial).fileName()));
}

} // namespace

QString folderOf(const QString &logPath)
{
    return QFileInfo(logPath).absoluteDir().filePath(QStringLiteral("backup"));
}

QString fileName(const QString &logPath, const QDateTime &moment)
{
    const QFileInfo log(logPath);
    return QStringLiteral("%1-%2.%3").arg(log.completeBaseName(), moment.toUTC().toString(kStampForm), log.suffix());
}

QStringList existing(const QString &logPath)
{
    const QRegularExpression pattern = namePattern(logPath);
    struct Found {
        QString stamp;
        int number;
        QString path;
    };
    QList<Found> found;
    const QDir folder(folderOf(logPath));
    for (const QString &name : folder.entryList(QDir::Files)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (m.hasMatch())
            found.append({m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt(), folder.filePath(name)});
    }
    std::sort(found.begin(), found.end(),
              [](const Found &a, const Found &b) { return std::tie(a.stamp, a.number) < std::tie(b.stamp, b.number); });
    QStringList paths;
    for (const Found &f : found)
        paths << f.path;
    return paths;
}

QString write(const QString &logPath, const QDateTime &moment)
{
    const QString folder = folderOf(logPath);
    if (!QDir().mkpath(folder))
        throw StoreError(QStringLiteral("Cannot make the backup folder %1: the folder %2 is read-only or missing. "
                                        "The log itself is unchanged; make the folder writable.")
                             .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(QFileInfo(folder).absolutePath())));
    const QString target = freeName(logPath, moment);
    copy(logPath, target);
    // Listed after the copy, so the new backup is included, and it sorts last.
    const QStringList all = existing(logPath);
    // Removes the first all.size() minus kKept entries, which are the oldest. With kKept + 2
    // backups, entries 0 and 1 are deleted.
    for (qsizetype i = 0; i + kKept < all.size(); ++i)
        QFile::remove(all[i]);
    return target;
}

} // namespace logbackup
