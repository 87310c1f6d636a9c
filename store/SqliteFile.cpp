/*
 * Builds named Qt SQLite connections that open a file by URI, so the mode decides whether a
 * missing file is created. Scoped opens such a connection under a unique name and removes it when
 * it goes.
 */
#include "SqliteFile.h"

#include "StoreError.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QUrl>
#include <QUuid>

namespace sqlitefile {

QSqlDatabase connection(const QString &name, const QString &path, Mode mode)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    // A URI with mode=ro or mode=rw makes SQLite refuse a missing file instead of creating it.
    const QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    // Only ReadWriteCreate maps to rwc, the one mode in which SQLite creates the file.
    const char *query = mode == Mode::ReadOnly ? "?mode=ro" : mode == Mode::ReadWrite ? "?mode=rw" : "?mode=rwc";
    db.setDatabaseName(uri + QLatin1String(query));
    // The busy timeout of 3000 ms makes a locked file wait rather than fail at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=3000"));
    return db;
}

QString describe(const QString &path)
{
    const QFileInfo info(path);
    return QStringLiteral("%1 in %2").arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
}

Scoped::Scoped(const QString &path, Mode mode)
    : name_(QStringLiteral("orvo-file-") + QUuid::createUuid().toString()), db_(connection(name_, path, mode))
{
    if (!db_.open()) {
        const QString reason = db_.lastError().text();
        // The handle is released before removeDatabase, so no copy still uses the connection name.
        db_ = {};
        QSqlDatabase::removeDatabase(name_);
        throw StoreError(QStringLiteral("Cannot open %1: %2").arg(describe(path), reason));
    }
}

Scoped::~Scoped()
{
    db_.close();
    // Same order as above: drop the handle, then remove the name.
    db_ = {};
    QSqlDatabase::removeDatabase(name_);
}

} // namespace sqlitefile
