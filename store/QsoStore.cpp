#include "QsoStore.h"

#include "LogDate.h"
#include "LogHealth.h"
#include "QsoQuery.h"
#include "QsoSearchModel.h"
#include "QsoTableModel.h"
#include "SqliteFile.h"
#include "Statements.h"
#include "StoreError.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace {

const QStringList kSchema{
    "CREATE TABLE qso (id INTEGER PRIMARY KEY AUTOINCREMENT, data TEXT, time TEXT, "
    "QSOBand TEXT, call1 TEXT, rst1 TEXT, nr1 TEXT, call2 TEXT, rst2 TEXT, nr2 TEXT, mode TEXT)",
};

// Each alternative of the duplicate searches finds its rows through one of these, and the
// score is counted from the nr2 index alone.
const QStringList kIndexes{
    "CREATE INDEX IF NOT EXISTS qso_call1 ON qso (call1, mode, QSOBand)",
    "CREATE INDEX IF NOT EXISTS qso_call2 ON qso (call2, mode, QSOBand)",
    "CREATE INDEX IF NOT EXISTS qso_nr2 ON qso (nr2)",
};

using sqlitefile::describe;

[[noreturn]] void refuse(const QString &path, const QString &reason)
{
    throw StoreError(QStringLiteral("Cannot open the log %1: %2. Start the program from its folder, "
                                    "or create an empty log with \"orvo --create-log\".")
                         .arg(describe(path), reason));
}

// A failed read of the open log; a page found damaged is named as such, with the way out.
[[noreturn]] void readFailed(const QString &path, const QString &what, const QSqlError &error)
{
    if (error.nativeErrorCode() == sqlitefile::kCorrupt)
        throw StoreError(loghealth::damagedMessage(path, {error.databaseText()}));
    throw StoreError(QStringLiteral("Cannot %1: %2").arg(what, error.text()));
}

void runAll(QSqlDatabase &db, const QStringList &statements, const QString &path)
{
    for (const QString &s : statements) {
        QSqlQuery q(db);
        if (!q.exec(s))
            throw StoreError(QStringLiteral("Cannot prepare the log %1: %2").arg(describe(path), q.lastError().text()));
    }
}

QVector<ContactSummary> summariesIn(QSqlQuery &q)
{
    QVector<ContactSummary> rows;
    while (q.next())
        rows.append({q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                     logdate::momentOf(q.value(0).toString(), q.value(1).toString())});
    return rows;
}

} // namespace

bool QsoStore::createLog(const QString &path)
{
    if (QFileInfo::exists(path))
        return false;
    const QString name = QStringLiteral("orvo-create-") + QUuid::createUuid().toString();
    {
        QSqlDatabase db = sqlitefile::connection(name, path, sqlitefile::Mode::ReadWriteCreate);
        if (!db.open())
            throw StoreError(QStringLiteral("Cannot create the log %1: %2").arg(describe(path), db.lastError().text()));
        runAll(db, kSchema + kIndexes, path);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return true;
}

QsoStore::QsoStore(const QString &path, QObject *parent)
    : QObject(parent), path_(path), connectionName_(QStringLiteral("orvo-log-") + QUuid::createUuid().toString())
{
    if (!QFileInfo::exists(path))
        refuse(path, QStringLiteral("file not found"));
    db_ = sqlitefile::connection(connectionName_, path, sqlitefile::Mode::ReadWrite);
    try {
        if (!db_.open())
            refuse(path, db_.lastError().text());
        QSqlQuery q(db_);
        // SQLite opens any file lazily: the first read tells whether it is a database.
        if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'qso'"))) {
            if (q.lastError().nativeErrorCode() == sqlitefile::kCorrupt)
                throw StoreError(loghealth::damagedMessage(path, {q.lastError().databaseText()}));
            refuse(path, QStringLiteral("the file is not an SQLite database (%1)").arg(q.lastError().text()));
        }
        if (!q.next())
            refuse(path, QStringLiteral("the file has no table qso"));
        // A damaged page would otherwise show up later as a failing search, naming no file.
        const QStringList problems = loghealth::problems(db_);
        if (!problems.isEmpty())
            throw StoreError(loghealth::damagedMessage(path, problems));
        const QSqlRecord columns = db_.record(QStringLiteral("qso"));
        for (const QString &field : QsoRecord::fieldNames())
            if (columns.indexOf(field) < 0)
                refuse(path, QStringLiteral("table qso has no field %1").arg(field));
        // Logs made by other means may lack the search indexes; a read-only log goes without.
        for (const QString &s : kIndexes)
            QSqlQuery(db_).exec(s);
        table_ = new QsoTableModel(db_, this);
    } catch (...) {
        db_.close();
        db_ = {};
        QSqlDatabase::removeDatabase(connectionName_);
        throw;
    }
    search_ = new QsoSearchModel(this);
    cursor_ = new QItemSelectionModel(table_, this);
}

QsoStore::~QsoStore()
{
    delete cursor_;
    delete search_;
    delete table_;
    db_.close();
    db_ = {};
    QSqlDatabase::removeDatabase(connectionName_);
}

void QsoStore::checkWritable()
{
    loghealth::checkWritable(db_, path_);
}

int QsoStore::currentRow() const
{
    const QModelIndex current = cursor_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void QsoStore::setCurrentRow(int row)
{
    if (row < 0 || row >= recordCount()) {
        cursor_->clearCurrentIndex();
        return;
    }
    const QModelIndex index = table_->index(row, 0);
    cursor_->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int QsoStore::recordCount() const
{
    return table_->rowCount();
}

QsoRecord QsoStore::currentRecord() const
{
    const int row = currentRow();
    return row < 0 ? QsoRecord{} : table_->record(row);
}

void QsoStore::append(const QsoRecord &record)
{
    setCurrentRow(table_->append(record));
}

void QsoStore::deleteCurrent()
{
    const int row = currentRow();
    if (recordCount() == 0 || row < 0)
        throw StoreError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    table_->removeAt(row);
    // The next row becomes current, or the previous one when the last was deleted.
    setCurrentRow(std::min(row, recordCount() - 1));
}

void QsoStore::deleteAll()
{
    table_->removeAll();
    setCurrentRow(-1);
}

QSqlQuery QsoStore::run(const QStringList &statement, const QVariantMap &values, const QString &what) const
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!q.prepare(statements::text(statement)))
        readFailed(path_, what, q.lastError());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!q.exec())
        readFailed(path_, what, q.lastError());
    return q;
}

void QsoStore::endOfRows(const QSqlQuery &q, const QString &what) const
{
    // A page that fails half-way through would otherwise pass for the end of the rows.
    if (q.lastError().isValid())
        readFailed(path_, what, q.lastError());
}

void QsoStore::runSearch(const QStringList &statement, const QVariantMap &values)
{
    // The query is closed before it is run again: a refused search leaves it empty.
    search_->setRows({});
    const QString what = QStringLiteral("search the log");
    QSqlQuery q = run(statement, values, what);
    QVector<QsoRecord> rows;
    const QVector<int> columns = qsoquery::columnsOf(q);
    while (q.next())
        rows.append(qsoquery::recordAt(q, columns));
    endOfRows(q, what);
    search_->setRows(std::move(rows));
}

int QsoStore::searchCount() const
{
    return search_->rowCount();
}

QString QsoStore::searchFirst(const QString &fieldName) const
{
    if (search_->rowCount() == 0)
        return {};
    return search_->row(0).field(QsoRecord::fieldIndex(fieldName));
}

int QsoStore::count(const QStringList &statement, const QVariantMap &values) const
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!q.prepare(statements::text(statement)))
        readFailed(path_, QStringLiteral("search the log"), q.lastError());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!q.exec() || !q.next())
        readFailed(path_, QStringLiteral("search the log"), q.lastError());
    return q.value(0).toInt();
}

int QsoStore::score() const
{
    QSqlQuery q = run(statements::S5, {}, QStringLiteral("count the score"));
    if (!q.next())
        readFailed(path_, QStringLiteral("count the score"), q.lastError());
    return q.value(0).toInt();
}

ContactSummary ContactSummary::of(const QsoRecord &r)
{
    return {r.QSOBand, r.mode, r.call1, logdate::momentOf(r.data, r.time)};
}

QVector<QDateTime> QsoStore::momentsSince(const QDateTime &since) const
{
    const QString what = QStringLiteral("read the times of the log");
    QSqlQuery q = run(statements::kRecentMoments, {}, what);
    QVector<QDateTime> moments;
    while (q.next()) {
        const QDateTime moment = logdate::momentOf(q.value(0).toString(), q.value(1).toString());
        if (moment.isValid() && moment < since)
            return moments;
        if (moment.isValid())
            moments.append(moment);
    }
    endOfRows(q, what);
    return moments;
}

QStringList QsoStore::column(const QStringList &statement, const QVariantMap &values) const
{
    const QString what = QStringLiteral("read the calls of the log");
    QSqlQuery q = run(statement, values, what);
    QStringList texts;
    while (q.next())
        texts.append(q.value(0).toString());
    endOfRows(q, what);
    return texts;
}

QStringList QsoStore::calls() const
{
    return column(statements::kLogCalls, {});
}

QStringList QsoStore::duplicateCallsAmong(const QStringList &calls, const QString &band, const QString &mode) const
{
    QVariantMap values{{QStringLiteral("band"), band}, {QStringLiteral("mode"), mode}};
    for (int i = 0; i < calls.size(); ++i)
        values.insert(QStringLiteral("c%1").arg(i), calls[i]);
    return column(statements::duplicateCallsAmong(int(calls.size())), values);
}

QVector<ContactSummary> QsoStore::summaries() const
{
    const QString what = QStringLiteral("count the log");
    QSqlQuery q = run(statements::kSummaries, {}, what);
    QVector<ContactSummary> rows = summariesIn(q);
    endOfRows(q, what);
    return rows;
}

QVector<ContactSummary> QsoStore::summariesOf(const QString &path)
{
    sqlitefile::Scoped file(path, sqlitefile::Mode::ReadOnly);
    const QString what = QStringLiteral("count the log");
    QSqlQuery q(file.db());
    q.setForwardOnly(true);
    if (!q.exec(statements::text(statements::kSummaries)))
        readFailed(path, what, q.lastError());
    QVector<ContactSummary> rows = summariesIn(q);
    if (q.lastError().isValid())
        readFailed(path, what, q.lastError());
    return rows;
}
