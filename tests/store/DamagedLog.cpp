/*
 * Builds a 40-contact SQLite log through QsoStore and raw SQL, then finds single b-tree pages in
 * it and overwrites them by reading and writing the file's bytes. Every SQL access goes through
 * one named connection, added and removed around each use in run or make, so no connection stays
 * open between calls. make comes first. leafOfContacts then walks the table root's cells in the
 * raw file, and garble writes 64 bytes and advances the change counter, so connections already
 * open reread the damaged page.
 */
#include "DamagedLog.h"

#include "QsoStore.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtEndian>

namespace damagedlog {

namespace {

// One connection name serves every opening. Removing it after each block lets the next addDatabase
// take the name again.
const QString kConnection = QStringLiteral("damagedlog-fixture");

// The first value of each statement's result, run in order on the file; -1 for none.
int run(const QString &path, const QStringList &statements)
{
    int value = -1;
    {
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open the fixture log %s", qPrintable(path));
        for (const QString &s : statements) {
            QSqlQuery q(db);
            if (!q.exec(s))
                qFatal("fixture statement failed: %s", qPrintable(s));
            // Only the last statement's first value is kept. A statement that yields no row, such
            // as VACUUM, gives -1.
            value = q.next() ? q.value(0).toInt() : -1;
        }
    }
    // The handle and queries have left scope by now; removing the connection while they lived
    // would leave it in use.
    QSqlDatabase::removeDatabase(kConnection);
    return value;
}

int pageSize(const QString &path)
{
    return run(path, {QStringLiteral("PRAGMA page_size")});
}

} // namespace

QsoRecord contact(int i)
{
    // Zero-padded decimal: number(7, 3) gives "007".
    auto number = [](int n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); };
    QsoRecord r;
    r.data = QStringLiteral("2026-12-12");
    // For i = 7: time 12:07, calls UA1A07 and DL2B07, nr1 007, nr2 021; for i = 40, nr2 is 120.
    r.time = QStringLiteral("12:") + number(i, 2);
    r.QSOBand = QStringLiteral("14");
    r.mode = QStringLiteral("CW");
    r.call1 = QStringLiteral("UA1A") + number(i, 2);
    r.rst1 = QStringLiteral("599");
    r.nr1 = number(i, 3);
    r.call2 = QStringLiteral("DL2B") + number(i, 2);
    r.rst2 = QStringLiteral("599");
    r.nr2 = number(3 * i, 3);
    return r;
}

void make(const QString &path, int size)
{
    // createLog returning false aborts the test rather than filling a log that already holds rows.
    if (!QsoStore::createLog(path))
        qFatal("the fixture log %s is there already", qPrintable(path));
    {
        // One transaction: a commit a contact would wait for the disk 40 times.
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db.setDatabaseName(path);
        if (!db.open() || !db.transaction())
            qFatal("cannot fill the fixture log %s", qPrintable(path));
        QSqlQuery insert(db);
        // Field 0 is left out, so SQLite assigns the id, 1 to 40 in insert order. With n field
        // names there are n−1 columns and n−1 placeholders: one "?" plus n−2 of ", ?".
        insert.prepare(QStringLiteral("INSERT INTO qso (%1) VALUES (?%2)")
                           .arg(QsoRecord::fieldNames().mid(1).join(QStringLiteral(", ")),
                                QStringLiteral(", ?").repeated(QsoRecord::fieldNames().size() - 2)));
        for (int i = 1; i <= 40; ++i) {
            const QsoRecord r = contact(i);
            for (int f = 1; f < QsoRecord::fieldNames().size(); ++f)
                insert.bindValue(f - 1, r.field(f));
            if (!insert.exec())
                qFatal("cannot fill the fixture log %s", qPrintable(path));
        }
        if (!db.commit())
            qFatal("cannot fill the fixture log %s", qPrintable(path));
    }
    QSqlDatabase::removeDatabase(kConnection);
    // A new page_size only takes effect on a filled file when VACUUM rebuilds it. When the size
    // already matches, the rebuild is skipped.
    if (size != pageSize(path))
        run(path, {QStringLiteral("PRAGMA page_size = %1").arg(size), QStringLiteral("VACUUM")});
}

Page indexRoot(const QString &path, const QString &index)
{
    // Only the page number is filled; cells and firstId stay 0. A name missing from sqlite_master
    // gives number -1.
    return {run(path, {QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(index)}), 0, 0};
}

Page leafOfContacts(const QString &path, int child)
{
    const int size = pageSize(path);
    const int root = indexRoot(path, QStringLiteral("qso")).number;
    const QByteArray file = contents(path);
    // Pages are numbered from 1. With 512-byte pages, page 3 starts at byte 1024.
    auto page = [&](int number) { return file.constData() + qsizetype(number - 1) * size; };
    const char *rootPage = page(root);
    // The root must be an interior table page (type 5) whose cell count, at bytes 3-4, exceeds
    // child.
    if (rootPage[0] != 5 || qFromBigEndian<quint16>(rootPage + 3) <= child)
        qFatal("table qso of the fixture log has no interior root with that many children");
    // Ids run from 1 without gaps: a leaf's first id follows the rows of the leaves before it.
    Page leaf{0, 0, 1};
    // With leaves of 12 and 14 rows and child 1: i = 0 gives firstId 1 and 12 cells, and i = 1
    // gives firstId 13 with the second leaf's 14 cells.
    for (int i = 0; i <= child; ++i) {
        leaf.firstId += leaf.cells;
        // Cell pointers are two-byte offsets within the page, so pointer i sits at byte 12 + 2i.
        const int cell = qFromBigEndian<quint16>(rootPage + 12 + 2 * i);
        // The first four bytes of an interior cell are the child's page number.
        leaf.number = int(qFromBigEndian<quint32>(rootPage + cell));
        // Type 13 is a leaf table page; any other type aborts the test.
        if (page(leaf.number)[0] != 13)
            qFatal("a child of table qso's root is no leaf");
        leaf.cells = qFromBigEndian<quint16>(page(leaf.number) + 3);
    }
    return leaf;
}

void garble(const QString &path, int page)
{
    const int size = pageSize(path);
    QFile f(path);
    // 0xA5 is no page type.
    if (!f.open(QIODevice::ReadWrite) || !f.seek(qint64(page - 1) * size) || f.write(QByteArray(64, char(0xA5))) != 64)
        qFatal("cannot garble page %d of %s", page, qPrintable(path));
    // The file change counter (header bytes 24-27) moves on, as after any writer: a connection
    // open on the file drops the pages it holds in memory and reads the garbled one.
    QByteArray counter(4, 0);
    if (!f.seek(24) || f.read(counter.data(), 4) != 4)
        qFatal("cannot read the change counter of %s", qPrintable(path));
    // The counter is read, raised by one and written back big-endian. A quint32 at its maximum
    // wraps to 0.
    qToBigEndian(qFromBigEndian<quint32>(counter.constData()) + 1, counter.data());
    if (!f.seek(24) || f.write(counter) != 4)
        qFatal("cannot write the change counter of %s", qPrintable(path));
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    // An unreadable or missing file gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace damagedlog
