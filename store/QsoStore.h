// The log file orvocontestlog.mdb (an SQLite database) and its three views: the table view
// with its one current row, the search query of the duplicate search, and the score count.
#pragma once

#include "QsoRecord.h"

#include <QDateTime>
#include <QItemSelectionModel>
#include <QObject>
#include <QSqlDatabase>
#include <QStringList>

// What the statistics read of one contact.
struct ContactSummary {
    QString band, mode, heardCall;
    QDateTime moment; // UTC; invalid when the stored date or time cannot be read
    static ContactSummary of(const QsoRecord &record);
};

class QSqlQuery;
class QsoSearchModel;
class QsoTableModel;

class QsoStore : public QObject {
    Q_OBJECT
public:
    static QString defaultFileName() { return QStringLiteral("orvocontestlog.mdb"); }

    // Creates an empty log at path unless a file is there; an existing file is never
    // touched. Returns true when it created the file. Throws StoreError.
    static bool createLog(const QString &path);

    // Opens an existing log; a missing file, one that is no SQLite database or one without
    // table qso throws StoreError naming the file and its folder.
    // A damaged file (SQLite's quick check fails) throws StoreError saying how to repair it.
    explicit QsoStore(const QString &path = defaultFileName(), QObject *parent = nullptr);
    ~QsoStore() override;

    // Throws StoreError naming the file and what to do when a contact could not be stored:
    // the file or its folder read-only. The logger asks at start-up, before anything is typed.
    void checkWritable();

    QsoTableModel &table() { return *table_; }
    QsoSearchModel &search() { return *search_; }

    // The current row of the table view, shared by the log grid, Save, Delete, the edit
    // dialog and the exporters; -1 when the log is empty.
    QItemSelectionModel &cursor() { return *cursor_; }
    int currentRow() const;
    void setCurrentRow(int row);

    int recordCount() const;
    QsoRecord currentRecord() const;

    // Appends, stores and makes the new row current.
    void append(const QsoRecord &record);
    // Deletes the current row; refused on an empty log.
    void deleteCurrent();
    void deleteAll();

    // Runs a search statement on the search query; values are bound by name.
    void runSearch(const QStringList &statement, const QVariantMap &values);
    int searchCount() const;
    QString searchFirst(const QString &fieldName) const;
    // Runs a counting statement (SELECT COUNT(*) ...) apart from the search query.
    int count(const QStringList &statement, const QVariantMap &values) const;

    int score() const;

    // The UTC moments of the newest contacts, newest first, back to the first one before since
    // (contacts are appended in the order of time, so the reading stops there).
    QVector<QDateTime> momentsSince(const QDateTime &since) const;
    // Every call of the log, heard or worked, once.
    QStringList calls() const;
    // Those of the calls that the heard-call search on this band and mode finds already logged.
    QStringList duplicateCallsAmong(const QStringList &calls, const QString &band, const QString &mode) const;
    // Every contact, for the statistics.
    QVector<ContactSummary> summaries() const;
    // Every contact of the log at path, read through a read-only connection of its own: on
    // any thread. Throws StoreError.
    static QVector<ContactSummary> summariesOf(const QString &path);

private:
    // The statement run with its values bound by name; StoreError saying what failed.
    QSqlQuery run(const QStringList &statement, const QVariantMap &values, const QString &what) const;
    // After the last row: a read that failed on the way is an error, not the end.
    void endOfRows(const QSqlQuery &q, const QString &what) const;
    QStringList column(const QStringList &statement, const QVariantMap &values) const;

    QString path_;
    QString connectionName_;
    QSqlDatabase db_;
    QsoTableModel *table_;
    QsoSearchModel *search_;
    QItemSelectionModel *cursor_;
};
