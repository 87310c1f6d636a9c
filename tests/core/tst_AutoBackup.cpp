// The backups while the program runs: one after a while for all changes within it, one on
// close when something changed, none when nothing did; a failure told once, the log untouched.
#include "AutoBackup.h"
#include "Contest.h"
#include "LogBackup.h"
#include "QsoStore.h"
#include "QsoTableModel.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

struct LogFolder {
    QTemporaryDir dir;
    LogFolder() { QsoStore::createLog(log()); }
    QString log() const { return dir.filePath("orvocontestlog.mdb"); }
    Contest::Files files() const { return {log(), dir.path(), dir.filePath("Russia.dom"), {}}; }
};

void saveContacts(Contest &contest, int count)
{
    for (int n = 0; n < count; ++n)
        contest.save({QStringLiteral("UA%1AAA").arg(n % 10), "599", QString::number(n + 1), "DL1ABC", "599", "5"});
}

QStringList heardCalls(const QString &path)
{
    QsoStore store(path);
    QStringList calls;
    for (const QsoRecord &r : store.table().allRecords())
        calls << r.id + ' ' + r.call1;
    return calls;
}

const QDateTime kStart(QDate(2026, 12, 13), QTime(8, 0), Qt::UTC);

} // namespace

class AutoBackupTest : public QObject {
    Q_OBJECT
private slots:
    void closingBackupRestoresTheLog()
    {
        LogFolder folder;
        Contest contest(folder.files());
        contest.setClock([] { return kStart; });
        saveContacts(contest, 5);
        contest.store().deleteCurrent();
        contest.backup().finish();
        const QStringList backups = logbackup::existing(folder.log());
        QCOMPARE(backups, QStringList{folder.dir.filePath("backup/orvocontestlog-20261213T080000Z.mdb")});
        QCOMPARE(heardCalls(backups.first()), heardCalls(folder.log()));
        QCOMPARE(heardCalls(backups.first()).size(), 4);
        // Nothing changed since: closing again takes no second backup.
        contest.backup().finish();
        QCOMPARE(logbackup::existing(folder.log()).size(), 1);
    }

    void noChangeNoBackup()
    {
        LogFolder folder;
        Contest contest(folder.files());
        contest.backup().finish();
        QVERIFY(!QFile::exists(logbackup::folderOf(folder.log())));
    }

    void oneBackupForTheChangesWithinTheDelay()
    {
        LogFolder folder;
        Contest contest(folder.files());
        QDateTime now = kStart;
        contest.setClock([&now] { return now; });
        contest.backup().setDelay(std::chrono::milliseconds(200));
        QSignalSpy backedUp(&contest.backup(), &AutoBackup::backedUp);
        saveContacts(contest, 3);
        QVERIFY(contest.backup().pending());
        QVERIFY(backedUp.wait(5000));
        QCOMPARE(backedUp.count(), 1);
        QCOMPARE(heardCalls(backedUp.first().first().toString()).size(), 3);
        QVERIFY(!contest.backup().pending());
        // A later change gets a backup of its own, under the later moment.
        now = now.addSecs(300);
        saveContacts(contest, 1);
        QVERIFY(backedUp.wait(5000));
        QCOMPARE(QFileInfo(backedUp.last().first().toString()).fileName(), QString("orvocontestlog-20261213T080500Z.mdb"));
        QCOMPARE(logbackup::existing(folder.log()).size(), 2);
    }

    void failureToldOnceAndTheLogGoesOn()
    {
        LogFolder folder;
        Contest contest(folder.files());
        contest.setClock([] { return kStart; });
        contest.backup().setDelay(std::chrono::milliseconds(50));
        // The folder cannot be made: its name is taken by a file.
        QFile blocker(logbackup::folderOf(folder.log()));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QSignalSpy problems(&contest.backup(), &AutoBackup::problemChanged);
        saveContacts(contest, 2);
        QVERIFY(problems.wait(5000));
        QVERIFY2(problems.first().first().toString().contains("backup"), qPrintable(problems.first().first().toString()));
        // The failed backup is tried again after the delay, and not told again.
        QTest::qWait(400);
        QCOMPARE(problems.count(), 1);
        QVERIFY(contest.backup().pending());
        // The log takes contacts as before.
        saveContacts(contest, 1);
        QCOMPARE(contest.recordCount(), 3);
        // Once the folder can be made, the next backup works and the problem is gone.
        QVERIFY(blocker.remove());
        QVERIFY(problems.wait(5000));
        QCOMPARE(problems.last().first().toString(), QString());
        QCOMPARE(heardCalls(logbackup::existing(folder.log()).first()).size(), 3);
    }
};

QTEST_GUILESS_MAIN(AutoBackupTest)
#include "tst_AutoBackup.moc"
