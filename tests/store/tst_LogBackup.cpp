// Backups of the log: a backup opens as a log with the same rows, taken while the log is open
// and written; names sort by the moment; the newest 20 are kept; a backup that cannot be written
// says why and where, leaves no half-written file under a backup's name, and leaves the log alone.
#include "FileSizeLimit.h"
#include "LogBackup.h"
#include "QsoStore.h"
#include "QsoTableModel.h"
#include "StoreError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <unistd.h>

namespace {

// call1 cycles through UA0AAA to UA9AAA, so n and n + 10 share a call. nr1 is n and nr2 is n + 1.
QsoRecord contact(int n)
{
    QsoRecord r;
    r.data = "2026-12-13";
    r.time = "10:00";
    r.QSOBand = "14";
    r.call1 = QStringLiteral("UA%1AAA").arg(n % 10);
    r.rst1 = "599";
    r.nr1 = QString::number(n);
    r.call2 = "DL1ABC";
    r.rst2 = "599";
    r.nr2 = QString::number(n + 1);
    r.mode = "CW";
    return r;
}

// Every field of every row, ids included.
QList<QStringList> fieldsOf(const QVector<QsoRecord> &records)
{
    QList<QStringList> rows;
    for (const QsoRecord &r : records) {
        QStringList fields;
        for (int i = 0; i < QsoRecord::fieldNames().size(); ++i)
            fields << r.field(i);
        rows << fields;
    }
    return rows;
}

QList<QStringList> rowsOf(const QString &path)
{
    // The file is read through QsoStore, so a backup that does not open as a log fails here.
    QsoStore store(path);
    return fieldsOf(store.table().allRecords());
}

// Written out in UTC, this moment is 20261213T081500Z.
const QDateTime kMoment(QDate(2026, 12, 13), QTime(8, 15, 0), Qt::UTC);

} // namespace

class LogBackupTest : public QObject {
    Q_OBJECT
private slots:
    void namesCarryTheUtcMoment()
    {
        // The folder part of the log's path does not appear in the backup's name.
        QCOMPARE(logbackup::fileName("/x/orvocontestlog.mdb", kMoment), QString("orvocontestlog-20261213T081500Z.mdb"));
        // 09:15 at UTC+1 is 08:15 UTC.
        QCOMPARE(logbackup::fileName("orvocontestlog.mdb", QDateTime(QDate(2026, 12, 13), QTime(9, 15), QTimeZone(3600))),
                 QString("orvocontestlog-20261213T081500Z.mdb"));
        // Backups go in a folder named backup beside the log.
        QCOMPARE(logbackup::folderOf("/home/op/orvo/orvocontestlog.mdb"), QString("/home/op/orvo/backup"));
    }

    void backupOpensWithTheSameRowsWhileTheLogIsOpen()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath("orvocontestlog.mdb");
        QsoStore::createLog(log);
        QsoStore store(log);
        for (int n = 0; n < 30; ++n)
            store.append(contact(n));
        // The store holds the log open with 30 rows while the backup is written.
        const QString written = logbackup::write(log, kMoment);
        QCOMPARE(written, dir.filePath("backup/orvocontestlog-20261213T081500Z.mdb"));
        QCOMPARE(rowsOf(written), fieldsOf(store.table().allRecords()));
        // No file with a .part suffix may remain beside the backup once write returns.
        QVERIFY(!QFile::exists(written + ".part"));
        // The log goes on being written after the backup, and the backup stays as it was.
        store.append(contact(30));
        // The backup keeps its 30 rows after a 31st is appended to the log.
        QCOMPARE(rowsOf(written).size(), 30);
    }

    void sameSecondGetsItsOwnNameAndTheNewest20AreKept()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath("orvocontestlog.mdb");
        QsoStore::createLog(log);
        QStringList written;
        for (int n = 0; n < 23; ++n)
            written << logbackup::write(log, kMoment.addSecs(n / 2));
        // The second backup in the same second takes the suffix -2.
        QCOMPARE(QFileInfo(written[1]).fileName(), QString("orvocontestlog-20261213T081500Z-2.mdb"));
        QCOMPARE(QFileInfo(written[2]).fileName(), QString("orvocontestlog-20261213T081501Z.mdb"));
        // Files that are no backups of this log are neither counted nor removed.
        QFile other(dir.filePath("backup/notes.txt"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        // This is the 24th backup, at 08:16:00. Keeping the newest 20 drops the first 4, hence
        // written.mid(4); notes.txt is not among them.
        logbackup::write(log, kMoment.addSecs(60));
        written << dir.filePath("backup/orvocontestlog-20261213T081600Z.mdb");
        QCOMPARE(logbackup::existing(log), written.mid(4));
        QVERIFY(other.exists());
    }

    void failureSaysWhyAndLeavesTheLogAlone_data()
    {
        // how picks the failure to set up, and reason is the text the message must contain,
        // matched without regard to case.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");
        QTest::newRow("backup folder name taken by a file") << "file" << "read-only or missing";
        QTest::newRow("read-only backup folder") << "read-only" << "the folder is read-only";
        QTest::newRow("disk full") << "full" << "cannot write the backup";
    }
    void failureSaysWhyAndLeavesTheLogAlone()
    {
        QFETCH(QString, how);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString log = dir.filePath("orvocontestlog.mdb");
        QsoStore::createLog(log);
        {
            QsoStore store(log);
            for (int n = 0; n < 20; ++n)
                store.append(contact(n));
        }
        // The log's bytes before the failed backup, compared byte for byte at the end.
        const QByteArray before = [&] { QFile f(log); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        const QString folder = dir.filePath("backup");
        std::unique_ptr<FileSizeLimit> limit;
        if (how == "file") {
            // A plain file takes the folder's name, so the backup folder cannot be made.
            QFile f(folder);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (how == "read-only") {
            // root ignores the permission bits, so this row would not fail.
            if (geteuid() == 0)
                QSKIP("root writes into a read-only folder; the other rows cover the failure path");
            QVERIFY(QDir().mkpath(folder));
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        } else {
            QVERIFY(QDir().mkpath(folder));
            // The disk-full row holds a FileSizeLimit of 4096 while the backup is written.
            limit = std::make_unique<FileSizeLimit>(4096);
        }
        QString message;
        try {
            logbackup::write(log, kMoment);
        } catch (const StoreError &e) {
            message = e.message();
        }
        // The limit and the folder's permissions are restored before any check, so a failed check
        // still leaves a folder that can be removed.
        limit.reset();
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(message.contains(reason, Qt::CaseInsensitive), qPrintable(message));
        QVERIFY2(message.contains("The log itself is unchanged"), qPrintable(message));
        // A failed write may leave nothing that existing lists as a backup.
        QVERIFY(logbackup::existing(log).isEmpty());
        // In the file row the folder is a file, so there is nothing to list.
        if (how != "file")
            QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
        const QByteArray after = [&] { QFile f(log); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        QCOMPARE(after, before);
        // The log still opens with its 20 rows.
        QCOMPARE(rowsOf(log).size(), 20);
    }
};

QTEST_GUILESS_MAIN(LogBackupTest)
#include "tst_LogBackup.moc"
