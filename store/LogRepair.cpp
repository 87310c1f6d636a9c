#include "LogRepair.h"

#include "LogHealth.h"
#include "QsoQuery.h"
#include "QsoStore.h"
#include "SqliteFile.h"
#include "StoreError.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>

namespace logrepair {

namespace {

using sqlitefile::describe;

// The new log is built from the contacts' own pages alone, with its indexes made anew: SQLite's
// REINDEX and VACUUM both stop at the first damaged index page, which is the common damage.
// Rows are read in ranges of ids; a range that fails is read again id by id, so that one
// unreadable page costs only the contacts on it.
constexpr qint64 kRangeSize = 256;
// Past the last id the file still names, this many empty ranges end the reading: ids of rows
// on a damaged interior page may lie beyond what the file can tell.
constexpr int kEmptyRangesPastTheEnd = 16;

Verdict verdictOf(QSqlDatabase &db, const QString &path)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'qso'"))) {
        if (q.lastError().nativeErrorCode() == sqlitefile::kCorrupt)
            return {{q.lastError().databaseText()}, -1};
        throw StoreError(QStringLiteral("Cannot read the log %1: the file is not an SQLite database (%2)")
                             .arg(describe(path), q.lastError().text()));
    }
    if (!q.next())
        throw StoreError(QStringLiteral("Cannot read the log %1: the file has no table qso").arg(describe(path)));
    Verdict v{loghealth::problems(db), -1};
    if (q.exec(QStringLiteral("SELECT count(*) FROM qso")) && q.next())
        v.contacts = q.value(0).toLongLong();
    return v;
}

// The rows with ids first..last, or nothing when SQLite cannot read them all. One id is looked
// up alone: a range steps on past its last row, maybe into the damaged page that follows.
std::optional<QVector<QsoRecord>> readRange(QSqlDatabase &db, qint64 first, qint64 last)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (first == last) {
        q.prepare(QStringLiteral("SELECT * FROM qso WHERE id = ?"));
        q.addBindValue(first);
    } else {
        q.prepare(QStringLiteral("SELECT * FROM qso WHERE id BETWEEN ? AND ? ORDER BY id"));
        q.addBindValue(first);
        q.addBindValue(last);
    }
    if (!q.exec())
        return std::nullopt;
    QVector<QsoRecord> rows;
    const QVector<int> columns = qsoquery::columnsOf(q);
    while (q.next())
        rows.append(qsoquery::recordAt(q, columns));
    if (q.lastError().isValid())
        return std::nullopt;
    return rows;
}

// The highest id the damaged file still tells of, 0 when it tells none.
qint64 lastId(QSqlDatabase &db)
{
    qint64 last = 0;
    for (const char *statement : {"SELECT max(id) FROM qso", "SELECT seq FROM sqlite_sequence WHERE name = 'qso'"}) {
        QSqlQuery q(db);
        if (q.exec(QLatin1String(statement)) && q.next())
            last = std::max(last, q.value(0).toLongLong());
    }
    return last;
}

void exec(QSqlQuery &q, const QString &path)
{
    if (!q.exec())
        throw StoreError(QStringLiteral("Cannot write the repaired log %1: %2").arg(describe(path), q.lastError().text()));
}

void copyRows(const QString &path, const QString &work, Outcome &out)
{
    QsoStore::createLog(work);
    sqlitefile::Scoped from(path, sqlitefile::Mode::ReadOnly);
    sqlitefile::Scoped to(work, sqlitefile::Mode::ReadWrite);
    const qint64 last = lastId(from.db());
    QSqlQuery insert(to.db());
    QSqlQuery(to.db()).exec(QStringLiteral("BEGIN"));
    insert.prepare(QStringLiteral("INSERT INTO qso (%1) VALUES (?%2)")
                       .arg(QsoRecord::fieldNames().join(QStringLiteral(", ")),
                            QStringLiteral(", ?").repeated(QsoRecord::fieldNames().size() - 1)));
    int emptyRanges = 0;
    for (qint64 first = 1; first <= last || emptyRanges < kEmptyRangesPastTheEnd; first += kRangeSize) {
        std::optional<QVector<QsoRecord>> rows = readRange(from.db(), first, first + kRangeSize - 1);
        if (!rows) {
            rows.emplace();
            for (qint64 id = first; id < first + kRangeSize; ++id) {
                const std::optional<QVector<QsoRecord>> one = readRange(from.db(), id, id);
                if (one)
                    rows->append(*one);
                else
                    ++out.unreadableIds;
            }
        }
        emptyRanges = first > last && rows->isEmpty() ? emptyRanges + 1 : 0;
        for (const QsoRecord &r : *rows) {
            for (int f = 0; f < QsoRecord::fieldNames().size(); ++f)
                insert.bindValue(f, r.field(f));
            exec(insert, work);
            ++out.saved;
        }
    }
    QSqlQuery commit(to.db());
    commit.prepare(QStringLiteral("COMMIT"));
    exec(commit, work);
}

void putInPlace(const QString &path, const QString &work, const QString &keptAs)
{
    QFile damaged(path);
    if (!damaged.rename(keptAs))
        throw StoreError(QStringLiteral("Cannot keep the damaged log %1 as %2: %3. The log is left as it was.")
                             .arg(describe(path), keptAs, damaged.errorString()));
    QFile repaired(work);
    if (!repaired.rename(path)) {
        const QString reason = repaired.errorString();
        QFile::rename(keptAs, path);
        throw StoreError(QStringLiteral("Cannot put the repaired log %1 in place of %2: %3. The log is left as it was.")
                             .arg(work, describe(path), reason));
    }
}

} // namespace

Verdict check(const QString &path)
{
    if (!QFile::exists(path))
        throw StoreError(QStringLiteral("Cannot read the log %1: file not found").arg(describe(path)));
    sqlitefile::Scoped log(path, sqlitefile::Mode::ReadOnly);
    return verdictOf(log.db(), path);
}

Outcome repair(const QString &path, const QDateTime &moment)
{
    if (check(path).sound())
        return {};
    const QString work = path + QStringLiteral(".repairing");
    QFile::remove(work);
    Outcome out;
    try {
        copyRows(path, work, out);
        const QStringList left = loghealth::problems(sqlitefile::Scoped(work, sqlitefile::Mode::ReadOnly).db());
        if (!left.isEmpty())
            throw StoreError(loghealth::damagedMessage(work, left));
    } catch (...) {
        QFile::remove(work);
        throw;
    }
    out.keptAs = loghealth::damagedCopyPath(path, moment);
    putInPlace(path, work, out.keptAs);
    return out;
}

} // namespace logrepair
