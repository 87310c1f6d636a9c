/*
 * Writes count generated contacts into the qso table at path. It uses its own named SQLite
 * connection and one prepared insert per contact inside a single transaction, then commits and
 * removes the connection.
 */
#include "GeneratedLog.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>

void fillLog(const QString &path, int count, const QStringList &calls, std::mt19937 &rng)
{
    auto db = QSqlDatabase::addDatabase("QSQLITE", "filler");
    db.setDatabaseName(path);
    db.open();
    db.transaction();
    QSqlQuery q(db);
    q.prepare("INSERT INTO qso (data, time, QSOBand, call1, rst1, nr1, call2, rst2, nr2, mode) "
              "VALUES (?, ?, ?, ?, '599', ?, ?, '599', ?, ?)");
    // A contest of 48 hours from 11 December 12:00 UTC, the contacts spread evenly over it.
    const QDateTime start(QDate(2026, 12, 11), QTime(12, 0), Qt::UTC);
    const QStringList bands{"1.8", "3.5", "7", "14", "21", "28"};
    const QStringList modes{"CW", "SSB", "RTTY", "BPSK31"};
    // Worked stations: a few hundred runners take most contacts.
    std::geometric_distribution<int> runner(0.01);
    std::uniform_int_distribution<int> any(0, int(calls.size()) - 1);
    for (int i = 0; i < count; ++i) {
        // qint64 keeps i * 172800 from overflowing int: with 100000 contacts, contact 50000 lands
        // 86400 s after the start.
        const QDateTime moment = start.addSecs(qint64(i) * 48 * 3600 / count);
        q.addBindValue(moment.date().toString(Qt::ISODate));
        q.addBindValue(moment.time().toString("HH:mm"));
        q.addBindValue(bands[i % bands.size()]);
        q.addBindValue(calls[any(rng)]);
        q.addBindValue(QString::number(i % 999 + 1));
        q.addBindValue(calls[std::min<int>(runner(rng), int(calls.size()) - 1)]);
        q.addBindValue(i % 5 ? QString::number(i % 999 + 1) : QString());
        q.addBindValue(modes[(i / 7) % modes.size()]);
        q.exec();
    }
    db.commit();
    db.close();
    // The handle is dropped before removeDatabase so that no copy of the connection is still in
    // use.
    db = {};
    QSqlDatabase::removeDatabase("filler");
}
