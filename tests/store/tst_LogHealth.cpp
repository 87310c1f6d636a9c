// A damaged log and an unwritable one: a 40-contact log with one page garbled is refused by
// name with the way out, checked, and repaired into a new log holding every readable contact;
// a log whose file or folder is read-only is refused before anything is typed.
#include "DamagedLog.h"
#include "LogHealth.h"
#include "LogRepair.h"
#include "QsoStore.h"
#include "QsoTableModel.h"
#include "Statements.h"
#include "StoreError.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace damagedlog;

// Runs the check as a user that file permissions bind: as root, in a child process that
// gives up root first. Returns the StoreError's text, empty when the check passed.
QString asUnprivileged(const std::function<void()> &check)
{
    // Runs the check and returns the text of a StoreError; any other exception passes on to the
    // caller.
    auto attempt = [&]() -> QString {
        try {
            check();
            return {};
        } catch (const StoreError &e) {
            return QString::fromUtf8(e.what());
        }
    };
    // When not root, the permissions already apply, so the check runs in this process.
    if (geteuid() != 0)
        return attempt();
    // The pipe carries the child's answer to the parent.
    int channel[2];
    if (pipe(channel) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // The group is dropped before the user, because after setuid the process can no longer
        // change its group.
        const uid_t nobody = 65534;
        const QByteArray answer = setgid(nobody) == 0 && setuid(nobody) == 0 ? attempt().toUtf8() : "cannot drop root";
        (void)!write(channel[1], answer.constData(), size_t(answer.size()));
        // _exit ends the child without running the exit handlers and Qt teardown it copied from
        // the parent.
        _exit(0);
    }
    close(channel[1]);
    QByteArray answer;
    char buffer[512];
    // The loop reads until end of file. End of file only comes at the child's exit, because the
    // parent closed its own write end first.
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, n);
    close(channel[0]);
    int status = 0;
    // waitpid reaps the child so that its status can be checked.
    waitpid(child, &status, 0);
    // A child killed by a signal is reported rather than taken for a pass.
    if (!WIFEXITED(status))
        return QStringLiteral("the unprivileged check did not finish");
    return QString::fromUtf8(answer);
}

} // namespace

class LogHealthTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    QString path() const { return dir->filePath("orvocontestlog.mdb"); }

private slots:
    // A fresh folder for each test function and data row, so no log carries over.
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    void soundLogIsLeftAlone()
    {
        make(path());
        const QByteArray before = contents(path());
        const logrepair::Verdict v = logrepair::check(path());
        QVERIFY(v.sound());
        QCOMPARE(v.contacts, qint64(40));
        // A sound log gets no repair: keptAs stays empty, the bytes stay the same, and no other
        // file appears.
        const logrepair::Outcome out = logrepair::repair(path(), QDateTime::currentDateTimeUtc());
        QVERIFY(out.keptAs.isEmpty());
        QCOMPARE(contents(path()), before);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"orvocontestlog.mdb"});
    }

    void whatIsNoLogIsNotRepaired()
    {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 200 repeats of a 27-byte text give 5400 bytes that are not an SQLite file.
        f.write(QByteArray("Standard Jet DB, not really").repeated(200));
        f.close();
        QVERIFY_THROWS_EXCEPTION(StoreError, logrepair::check(path()));
        QVERIFY_THROWS_EXCEPTION(StoreError, logrepair::repair(path(), QDateTime::currentDateTimeUtc()));
        // Neither the check nor the failed repair leaves a copy beside the file.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"orvocontestlog.mdb"});
        QVERIFY_THROWS_EXCEPTION(StoreError, logrepair::check(dir->filePath("missing.mdb")));
    }

    void damagedLog_data()
    {
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<QString>("object");
        QTest::addColumn<int>("leaf");
        // A leaf of -1 means the object is an index, whose root page is garbled.
        QTest::newRow("an index page") << 4096 << "qso_call1" << -1;
        // Small pages spread the 40 contacts over several leaves: one of them is lost.
        QTest::newRow("the first page of contacts") << 512 << "qso" << 0;
        QTest::newRow("a page of contacts between two others") << 512 << "qso" << 1;
    }
    void damagedLog()
    {
        QFETCH(int, pageSize);
        QFETCH(QString, object);
        QFETCH(int, leaf);
        make(path(), pageSize);
        const Page page = leaf >= 0 ? leafOfContacts(path(), leaf) : indexRoot(path(), object);
        // Page 1 holds the file header and the schema, so it must not be the page garbled.
        QVERIFY(page.number > 1);
        // firstId + cells ≤ 40 means some contact comes after the leaf, so the chosen leaf is
        // never the last one.
        QVERIFY(leaf < 0 || (page.cells > 0 && page.firstId + page.cells <= 40));
        garble(path(), page.number);
        // The damaged bytes are kept to compare with the copy the repair keeps.
        const QByteArray damaged = contents(path());
        try {
            QsoStore store(path());
            QFAIL("a damaged log was opened");
        } catch (const StoreError &e) {
            const QString message = QString::fromUtf8(e.what());
            // The message names the file and folder, says it is damaged and that the rest is most
            // likely intact, and gives the repair command and the name pattern of the kept copy.
            for (const QString &part : {QString("orvocontestlog.mdb in ") + QDir::toNativeSeparators(dir->path()),
                                        QString("is damaged"), QString("most likely intact"),
                                        QString("orvo --repair-log"), QString(".damaged-<UTC date and time>")})
                QVERIFY2(message.contains(part), qPrintable(message));
        }
        QVERIFY(!logrepair::check(path()).sound());

        const QDateTime moment(QDate(2026, 12, 12), QTime(23, 30, 15), Qt::UTC);
        const logrepair::Outcome out = logrepair::repair(path(), moment);
        // Exactly the rows of the garbled leaf are lost; for the index row cells is 0 and nothing
        // is lost.
        const int lost = page.cells;
        QCOMPARE(out.saved, qint64(40 - lost));
        QCOMPARE(out.unreadableIds, qint64(lost));
        // The moment 23:30:15 UTC on 12 December 2026 becomes the suffix 20261212T233015Z.
        QCOMPARE(out.keptAs, path() + ".damaged-20261212T233015Z");
        QCOMPARE(contents(out.keptAs), damaged);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files),
                 (QStringList{"orvocontestlog.mdb", "orvocontestlog.mdb.damaged-20261212T233015Z"}));

        const logrepair::Verdict v = logrepair::check(path());
        QVERIFY(v.sound());
        QCOMPARE(v.contacts, qint64(40 - lost));
        QsoStore store(path());
        QCOMPARE(store.recordCount(), 40 - lost);
        for (int row = 0; row < store.recordCount(); ++row) {
            // Every id but those of the garbled leaf, in order.
            const int id = row + 1 < page.firstId ? row + 1 : row + 1 + lost;
            QsoRecord expected = contact(id);
            // contact() leaves the id empty, and the repaired log keeps the original ids.
            expected.id = QString::number(id);
            const QsoRecord got = store.table().record(row);
            for (int f = 0; f < QsoRecord::fieldNames().size(); ++f)
                QCOMPARE(got.field(f), expected.field(f));
        }
        // No lost id is taken again: the highest surviving id is 40, so the new contact gets 41.
        store.append(contact(41));
        QCOMPARE(store.currentRecord().id, QString("41"));
    }

    void damageFoundWhileOpenIsNamed()
    {
        make(path());
        QsoStore store(path());
        // The page is garbled under an open store; the advanced change counter makes that store
        // reread it.
        garble(path(), indexRoot(path(), "qso_call1").number);
        try {
            // A search by call, mode and band, which the test expects to reach the garbled index.
            store.runSearch(statements::S3, {{"heard", "UA1A07"}, {"mode", "CW"}, {"band", "14"}});
            QFAIL("a search on a damaged index passed");
        } catch (const StoreError &e) {
            const QString message = QString::fromUtf8(e.what());
            QVERIFY2(message.contains("orvocontestlog.mdb in ") && message.contains("orvo --repair-log"),
                     qPrintable(message));
        }
        // The failed search leaves no results behind.
        QCOMPARE(store.searchCount(), 0);
    }

    void unwritableLog_data()
    {
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<QString>("reason");
        // 0444 makes the file read-only for every user, including nobody in the child.
        QTest::newRow("the file read-only") << 0444 << 0755 << "the file is read-only";
        // A read-only folder with a writable file: SQLite cannot create its journal beside the
        // log.
        QTest::newRow("the folder read-only") << 0666 << 0555 << "is read-only, and SQLite writes its journal";
        QTest::newRow("writable") << 0666 << 0777 << "";
    }
    void unwritableLog()
    {
        QFETCH(int, fileMode);
        QFETCH(int, folderMode);
        QFETCH(QString, reason);
        QVERIFY(QDir(dir->path()).mkdir("log"));
        const QString folder = dir->filePath("log");
        const QString file = folder + "/orvocontestlog.mdb";
        make(file);
        const QByteArray before = contents(file);
        // The temporary folder is opened to other users so that an unprivileged check can pass
        // through it to the log's folder.
        QCOMPARE(chmod(qPrintable(dir->path()), 0755), 0);
        QCOMPARE(chmod(qPrintable(file), mode_t(fileMode)), 0);
        QCOMPARE(chmod(qPrintable(folder), mode_t(folderMode)), 0);
        // The store is opened and checked as a user the permissions bind, so root alone is not
        // what lets the writable row pass.
        const QString message = asUnprivileged([&] {
            QsoStore store(file);
            store.checkWritable();
        });
        // The folder is made writable again so the listing and the temporary folder's removal
        // work.
        chmod(qPrintable(folder), 0755);
        if (reason.isEmpty()) {
            QVERIFY2(message.isEmpty(), qPrintable(message));
        } else {
            QVERIFY2(message.startsWith("Cannot write to the log orvocontestlog.mdb in "
                                        + QDir::toNativeSeparators(folder)),
                     qPrintable(message));
            QVERIFY2(message.contains(reason), qPrintable(message));
        }
        // The log's bytes are unchanged by the check.
        QCOMPARE(contents(file), before);
        // No journal or other file is left beside the log.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"orvocontestlog.mdb"});
    }

    void aLockHeldByAnotherProgramIsNoReadOnlyLog()
    {
        make(path());
        QsoStore store(path());
        auto db = QSqlDatabase::addDatabase("QSQLITE", "locker");
        db.setDatabaseName(path());
        QVERIFY(db.open());
        // BEGIN IMMEDIATE takes SQLite's write lock on another connection. checkWritable must not
        // report that lock as a read-only log.
        QVERIFY(QSqlQuery(db).exec("BEGIN IMMEDIATE"));
        store.checkWritable();
        QSqlQuery(db).exec("ROLLBACK");
        db.close();
        // The handle is cleared before removeDatabase, so the connection is no longer in use when
        // it is removed.
        db = {};
        QSqlDatabase::removeDatabase("locker");
    }
};

QTEST_GUILESS_MAIN(LogHealthTest)
#include "tst_LogHealth.moc"
