// Connections to SQLite files (internal to the store) and how messages name such a file.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace sqlitefile {

enum class Mode {
    ReadOnly,          // refuses a missing file; nothing is ever written
    ReadWrite,         // refuses a missing file
    ReadWriteCreate,   // creates a missing file
};

// A connection under the given name, not yet opened.
QSqlDatabase connection(const QString &name, const QString &path, Mode mode);

// "orvocontestlog.mdb in /home/op/orvo": the file and its folder, as messages name them.
QString describe(const QString &path);

// SQLite's result codes that tell what is wrong with a file.
inline const QString kBusy = QStringLiteral("5");
inline const QString kCorrupt = QStringLiteral("11");
inline const QString kNotADatabase = QStringLiteral("26");

// An opened connection of its own, closed and removed when it goes. Throws StoreError naming
// the file when it cannot be opened.
class Scoped {
public:
    Scoped(const QString &path, Mode mode);
    ~Scoped();
    Scoped(const Scoped &) = delete;
    Scoped &operator=(const Scoped &) = delete;

    QSqlDatabase &db() { return db_; }

private:
    QString name_;
    QSqlDatabase db_;
};

} // namespace sqlitefile
