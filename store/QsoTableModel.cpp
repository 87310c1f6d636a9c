/*
 * Keeps the table view of qso as a vector of ids, read once in id order, and fetches whole rows
 * lazily in pages of kPageSize rows. At most kMaxCachedPages pages are held at a time. Edits from
 * setData wait per id in pending_ and are shown over the cached row until submitRow writes them in
 * one UPDATE or revertRow drops them. Append, removeAt, removeAll and restore run their statement
 * first and only then touch ids_ and the pages, so a failing statement throws StoreError and
 * leaves the model as it was. stored() follows each change that reached the file.
 */
#include "QsoTableModel.h"

#include "LogDate.h"
#include "QsoColumns.h"
#include "QsoQuery.h"
#include "StoreError.h"

#include <algorithm>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
constexpr int kPageSize = 256;
constexpr int kMaxCachedPages = 16;
} // namespace

QsoTableModel::QsoTableModel(const QSqlDatabase &db, QObject *parent)
    : QAbstractTableModel(parent), db_(db)
{
    // A failing read here throws StoreError out of the constructor.
    reload();
}

void QsoTableModel::exec(QSqlQuery &query, const QString &what) const
{
    if (!query.exec())
        throw StoreError(QStringLiteral("Cannot %1 in the log %2: %3")
                             .arg(what, db_.databaseName(), query.lastError().text()));
}

void QsoTableModel::reload()
{
    beginResetModel();
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    // Only the ids are read, so rowCount is exact at once while the full rows wait until a view
    // asks for them.
    q.prepare(QStringLiteral("SELECT id FROM qso ORDER BY id"));
    exec(q, QStringLiteral("read the contacts"));
    ids_.clear();
    while (q.next())
        ids_.append(q.value(0).toLongLong());
    // Unsubmitted edits are dropped by every reload, including the one after restore.
    pending_.clear();
    pages_.clear();
    endResetModel();
    emit stored();
}

int QsoTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ids_.size());
}

int QsoTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(qsocolumns::grid().size());
}

const QsoRecord &QsoTableModel::cached(int row) const
{
    // Example: row 600 lies on page 600 / 256 = 2, in slot 600 % 256 = 88.
    const int page = row / kPageSize;
    auto it = pages_.find(page);
    if (it == pages_.end()) {
        // The whole cache is emptied rather than one page evicted. The returned reference
        // therefore serves only until the next call that loads a page, and callers copy or use it
        // at once.
        if (pages_.size() >= kMaxCachedPages)
            pages_.clear();
        const int first = page * kPageSize;
        // The last page is clamped: with 600 ids, page 2 covers rows 512 to 599, because min(768,
        // 600) - 1 = 599.
        const int last = std::min<int>(first + kPageSize, int(ids_.size())) - 1;
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        // Ids ascend with the rows, so the range from the first to the last id of the page selects
        // this page's rows without counting an OFFSET.
        q.prepare(QStringLiteral("SELECT * FROM qso WHERE id BETWEEN ? AND ? ORDER BY id"));
        q.addBindValue(ids_[first]);
        q.addBindValue(ids_[last]);
        exec(q, QStringLiteral("read the contacts"));
        QVector<QsoRecord> rows;
        rows.reserve(last - first + 1);
        const QVector<int> columns = qsoquery::columnsOf(q);
        while (q.next())
            rows.append(qsoquery::recordAt(q, columns));
        // Another program may have removed rows meanwhile: keep the page the size of our ids.
        rows.resize(last - first + 1);
        it = pages_.insert(page, rows);
    }
    // Same slot arithmetic as above: row 600 is entry 88 of page 2.
    return (*it)[row % kPageSize];
}

QsoRecord QsoTableModel::record(int row) const
{
    return cached(row);
}

int QsoTableModel::rowOfId(qint64 id) const
{
    // The rows are in id order.
    const auto it = std::lower_bound(ids_.cbegin(), ids_.cend(), id);
    // A binary search, which is valid only because ids_ stays sorted. Both append and reload keep
    // that order.
    return it != ids_.cend() && *it == id ? int(it - ids_.cbegin()) : -1;
}

QVariant QsoTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int field = qsocolumns::grid()[index.column()].field;
    // A pending edit wins over the stored row, so an unsubmitted change is what the grid shows.
    const auto p = pending_.constFind(ids_[index.row()]);
    if (p != pending_.constEnd())
        return qsocolumns::shownText(*p, field);
    try {
        return qsocolumns::shownText(cached(index.row()), field);
    } catch (const StoreError &) {
        // Painting cannot report; the next operation that goes to the file will.
        return {};
    }
}

QVariant QsoTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < qsocolumns::grid().size())
        return qsocolumns::grid()[section].title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags QsoTableModel::flags(const QModelIndex &index) const
{
    // Every cell may be edited, but an edit only reaches pending_ until submitRow.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

int QsoTableModel::append(const QsoRecord &record)
{
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("INSERT INTO qso (data, time, QSOBand, call1, rst1, nr1, call2, "
                             "rst2, nr2, mode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Field 0 is the id and is left for SQLite to assign. Fields 1 onward bind in the order of the
    // column list.
    for (int f = 1; f < QsoRecord::fieldNames().size(); ++f)
        q.addBindValue(record.field(f));
    exec(q, QStringLiteral("store the contact"));
    // The new row takes the old count as its index, and its id comes from lastInsertId.
    const int row = int(ids_.size());
    beginInsertRows({}, row, row);
    ids_.append(q.lastInsertId().toLongLong());
    // Only the page holding the new row is dropped, since earlier pages keep their ids. With 600
    // rows, the new row 600 drops page 2.
    pages_.remove(row / kPageSize);
    endInsertRows();
    emit stored();
    return row;
}

void QsoTableModel::removeAt(int row)
{
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("DELETE FROM qso WHERE id = ?"));
    q.addBindValue(ids_.at(row));
    exec(q, QStringLiteral("delete the contact"));
    beginRemoveRows({}, row, row);
    pending_.remove(ids_[row]);
    ids_.removeAt(row);
    // Every row after the removed one moves up by one, so all pages are stale.
    pages_.clear();
    endRemoveRows();
    emit stored();
}

void QsoTableModel::removeAll()
{
    // One transaction makes the delete all or nothing. On failure, the query's error is preferred
    // and the connection's error is used when the commit failed.
    if (!db_.transaction())
        throw StoreError(QStringLiteral("Cannot delete the contacts in the log %1: %2")
                             .arg(db_.databaseName(), db_.lastError().text()));
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("DELETE FROM qso"));
    if (!q.exec() || !db_.commit()) {
        const QString reason = q.lastError().isValid() ? q.lastError().text() : db_.lastError().text();
        db_.rollback();
        throw StoreError(QStringLiteral("Cannot delete the contacts in the log %1: %2")
                             .arg(db_.databaseName(), reason));
    }
    beginResetModel();
    ids_.clear();
    pending_.clear();
    pages_.clear();
    endResetModel();
    emit stored();
}

QVector<QsoRecord> QsoTableModel::allRecords() const
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT * FROM qso ORDER BY id"));
    exec(q, QStringLiteral("read the contacts"));
    QVector<QsoRecord> rows;
    rows.reserve(ids_.size());
    const QVector<int> columns = qsoquery::columnsOf(q);
    while (q.next())
        rows.append(qsoquery::recordAt(q, columns));
    // A failed step ends the loop just as the last row would, so the error is checked separately.
    if (q.lastError().isValid())
        throw StoreError(QStringLiteral("Cannot read the contacts in the log %1: %2")
                             .arg(db_.databaseName(), q.lastError().text()));
    return rows;
}

void QsoTableModel::restore(const QVector<QsoRecord> &records)
{
    if (!db_.transaction())
        throw StoreError(QStringLiteral("Cannot put the contacts back into the log %1: %2")
                             .arg(db_.databaseName(), db_.lastError().text()));
    QSqlQuery q(db_);
    // The id is inserted as well, so rows come back with their old ids. An id taken meanwhile
    // fails the INSERT and rolls back every row.
    q.prepare(QStringLiteral("INSERT INTO qso (id, data, time, QSOBand, call1, rst1, nr1, call2, "
                             "rst2, nr2, mode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const QsoRecord &r : records) {
        for (int f = 0; f < QsoRecord::fieldNames().size(); ++f)
            q.addBindValue(r.field(f));
        if (!q.exec()) {
            const QString reason = q.lastError().text();
            db_.rollback();
            throw StoreError(QStringLiteral("Cannot put the contacts back into the log %1: %2")
                                 .arg(db_.databaseName(), reason));
        }
    }
    if (!db_.commit()) {
        const QString reason = db_.lastError().text();
        db_.rollback();
        throw StoreError(QStringLiteral("Cannot put the contacts back into the log %1: %2")
                             .arg(db_.databaseName(), reason));
    }
    // reload re-reads the ids, which slots the restored rows into their id order and clears the
    // pages.
    reload();
}

bool QsoTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const int field = qsocolumns::grid()[index.column()].field;
    QString text = value.toString();
    // An unchanged value returns true without creating a pending entry, so isModified stays false.
    if (data(index, Qt::EditRole).toString() == text)
        return true;
    if (field == QsoRecord::fieldIndex(QStringLiteral("data"))) {
        // The date arrives in the readable form and is stored in the one form every locale reads.
        const QDate date = logdate::fromText(text);
        if (!date.isValid())
            return false;
        text = logdate::toText(date);
    }
    const qint64 id = ids_[index.row()];
    auto p = pending_.find(id);
    // The first edit of a row copies its stored record, and later edits build on that same copy.
    if (p == pending_.end())
        p = pending_.insert(id, record(index.row()));
    p->setField(field, text);
    emit dataChanged(index, index);
    return true;
}

bool QsoTableModel::isModified(int row) const
{
    if (row < 0 || row >= ids_.size())
        return false;
    const auto p = pending_.constFind(ids_[row]);
    if (p == pending_.constEnd())
        return false;
    // Fields are compared from 1 on. A pending entry whose values are back to the stored ones
    // counts as unmodified.
    const QsoRecord stored = record(row);
    for (int f = 1; f < QsoRecord::fieldNames().size(); ++f)
        if (stored.field(f) != p->field(f))
            return true;
    return false;
}

void QsoTableModel::submitRow(int row)
{
    const auto p = pending_.constFind(ids_.at(row));
    // Without pending edits nothing is written and stored() is not emitted.
    if (p == pending_.constEnd())
        return;
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("UPDATE qso SET data = ?, time = ?, QSOBand = ?, call1 = ?, rst1 = ?, "
                             "nr1 = ?, call2 = ?, rst2 = ?, nr2 = ?, mode = ? WHERE id = ?"));
    for (int f = 1; f < QsoRecord::fieldNames().size(); ++f)
        q.addBindValue(p->field(f));
    q.addBindValue(ids_[row]);
    exec(q, QStringLiteral("change the contact"));
    pending_.remove(ids_[row]);
    // The ids do not change, so only this row's page has to be fetched again.
    pages_.remove(row / kPageSize);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit stored();
}

void QsoTableModel::revertRow(int row)
{
    // An out-of-range row or a row without pending edits is ignored. Otherwise the whole row
    // repaints from the stored values.
    if (row < 0 || row >= ids_.size() || pending_.remove(ids_[row]) == 0)
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}
