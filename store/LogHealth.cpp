#include "LogHealth.h"

#include "SqliteFile.h"
#include "StoreError.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace loghealth {

QStringList problems(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA quick_check")))
        return {q.lastError().databaseText()};
    QStringList found;
    while (q.next()) {
        // One finding may span lines, headed by the name of the database SQLite looked at.
        for (const QString &line : q.value(0).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (line != QLatin1String("ok") && !line.startsWith(QLatin1String("*** in database")))
                found << line;
    }
    // The check itself may stop at a page it cannot read.
    if (q.lastError().isValid())
        found << q.lastError().databaseText();
    return found;
}

QString damagedMessage(const QString &path, const QStringList &problems)
{
    const QString more = problems.size() > 1 ? QStringLiteral(" and %1 more").arg(problems.size() - 1) : QString();
    const QString name = QFileInfo(path).fileName();
    return QStringLiteral("The log %1 is damaged: SQLite's check of the file reports \"%2\"%5. The contacts in it "
                          "are most likely intact: a damaged search index or a single damaged page is the usual "
                          "case. To recover them, run \"orvo --repair-log\" in %3 with the logger closed: it keeps "
                          "the damaged file as %4.damaged-<UTC date and time> and writes a new log with every "
                          "contact that can be read. \"orvo --check-log\" tells whether a log is sound.")
        .arg(sqlitefile::describe(path), problems.value(0), QDir::toNativeSeparators(QFileInfo(path).absolutePath()),
             name, more);
}

QString damagedCopyPath(const QString &path, const QDateTime &moment)
{
    return path + QStringLiteral(".damaged-") + moment.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

namespace {

QString reasonAndRemedy(const QString &path, const QString &sqliteReason)
{
    const QFileInfo file(path);
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    if (!file.isWritable())
        return QStringLiteral("the file is read-only. Make it writable (for example \"chmod u+w %1\") and start "
                              "the program again")
            .arg(file.fileName());
    if (!QFileInfo(file.absolutePath()).isWritable())
        return QStringLiteral("its folder %1 is read-only, and SQLite writes its journal beside the log while it "
                              "saves. Make the folder writable, or move the program's folder to a place where you "
                              "may write, and start the program again")
            .arg(folder);
    return QStringLiteral("%1. Check that the file and its folder %2 can be written, and start the program again")
        .arg(sqliteReason, folder);
}

} // namespace

void checkWritable(QSqlDatabase &db, const QString &path)
{
    // Writing the header page makes SQLite open its journal, as every Save does; the
    // transaction is rolled back, so the file is left as it was.
    QSqlQuery q(db);
    QString failure;
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        if (q.lastError().nativeErrorCode() == sqlitefile::kBusy)
            return;
        failure = q.lastError().text();
    } else {
        QSqlQuery version(db);
        if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next()
            || !q.exec(QStringLiteral("PRAGMA user_version = %1").arg(version.value(0).toLongLong())))
            failure = q.lastError().isValid() ? q.lastError().text() : version.lastError().text();
        version.finish();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    }
    if (failure.isEmpty())
        return;
    throw StoreError(QStringLiteral("Cannot write to the log %1, so no contact could be saved: %2.")
                         .arg(sqlitefile::describe(path), reasonAndRemedy(path, failure)));
}

} // namespace loghealth
