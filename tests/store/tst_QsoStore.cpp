// The log store without widgets: opening, the searches' and/or precedence, appending,
// deleting, pending edits, dates as shown and as stored, the score, and a contact surviving a
// killed process.
#include "QsoSearchModel.h"
#include "QsoStore.h"
#include "QsoTableModel.h"
#include "Statements.h"
#include "StoreError.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Builds a contact with a fixed date, time, reports and sent number, so each test sets only the
// calls, band, mode and received number it checks.
QsoRecord qso(const QString &call1, const QString &call2, const QString &band = "14",
              const QString &mode = "CW", const QString &nr2 = "001")
{
    QsoRecord r;
    r.data = "11.12.2026";
    r.time = "12:00";
    r.QSOBand = band;
    r.mode = mode;
    r.call1 = call1;
    r.rst1 = "599";
    r.nr1 = "002";
    r.call2 = call2;
    r.rst2 = "599";
    r.nr2 = nr2;
    return r;
}

// Lists the current search result as "call1-call2" strings in row order, the form the search tests
// compare against.
QStringList calls(QsoStore &store)
{
    QStringList out;
    for (int i = 0; i < store.searchCount(); ++i)
        out << store.search().row(i).call1 + "-" + store.search().row(i).call2;
    return out;
}

} // namespace

class QsoStoreTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path() const { return dir.filePath("orvocontestlog.mdb"); }

private slots:
    // Runs before each test: removing the file first lets createLog() start every test from an
    // empty log instead of keeping the previous test's contacts.
    void init()
    {
        QFile::remove(path());
        QVERIFY(QsoStore::createLog(path()));
    }

    // The inner scope closes the first store before createLog() runs; createLog() must then report
    // false for the existing file and leave its one contact in place.
    void createLogLeavesAnExistingFileAlone()
    {
        {
            QsoStore store(path());
            store.append(qso("UA1AAA", "UA2BBB"));
        }
        QVERIFY(!QsoStore::createLog(path()));
        QsoStore store(path());
        QCOMPARE(store.recordCount(), 1);
    }

    void openRefusesWhatIsNoLog_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QByteArray() << "file not found";
        QTest::newRow("not sqlite") << QByteArray("Standard Jet DB, not really") << "not an SQLite database";
        QTest::newRow("no qso table") << QByteArray("create table other (x)") << "has no table qso";
    }
    // Each row must fail to open with a StoreError whose message names the file, its folder and
    // the reason, and must leave no file where there was none.
    void openRefusesWhatIsNoLog()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString file = dir.filePath("other.mdb");
        QFile::remove(file);
        // Rows starting with "create" get a real SQLite file built through a separate named
        // connection; other non-empty rows are written as raw bytes repeated 200 times.
        if (content.startsWith("create")) {
            auto db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QString::fromLatin1(content)));
            db.close();
        } else if (!content.isEmpty()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content.repeated(200));
        }
        // The connection is removed only after the block holding the QSqlDatabase handle has
        // ended, since Qt treats a connection as in use while a handle to it lives.
        QSqlDatabase::removeDatabase("fixture");
        try {
            QsoStore store(file);
            QFAIL("opened");
        } catch (const StoreError &e) {
            const QString message = QString::fromUtf8(e.what());
            QVERIFY2(message.contains("other.mdb") && message.contains(dir.path()) && message.contains(reason),
                     qPrintable(message));
        }
        // Never created by the opening.
        QCOMPARE(QFile::exists(file), !content.isEmpty());
    }

    void heardSearch_data()
    {
        QTest::addColumn<QString>("heard");
        QTest::addColumn<QString>("band");
        QTest::addColumn<QStringList>("found");
        // Log: UA1AAA heard on 14 CW working UA2BBB; UA3CCC heard on 7 SSB working UA1AAA.
        QTest::newRow("call1 on this band and mode") << "UA1AAA" << "14" << QStringList{"UA1AAA-UA2BBB", "UA3CCC-UA1AAA"};
        // UA3CCC is logged only as call1 on 7 SSB, so asking on 14 finds nothing, because a call1
        // match must also agree on band and mode.
        QTest::newRow("call1 on another band") << "UA3CCC" << "14" << QStringList{};
        // A call2 match ignores band and mode, so UA2BBB is found although the search asks for 21.
        QTest::newRow("call2 on any band") << "UA2BBB" << "21" << QStringList{"UA1AAA-UA2BBB"};
        // Calls match whole, never as a prefix.
        QTest::newRow("partial call") << "UA1AA" << "14" << QStringList{};
        QTest::newRow("empty") << "" << "14" << QStringList{};
        // The apostrophe is compared as a plain character, so the value reaches the query as data
        // and not as SQL text.
        QTest::newRow("quote is literal") << "UA1'A" << "14" << QStringList{"UA1'A-X"};
    }
    // Searches S3 on CW. In the first row, UA1AAA is found as call1 on 14 CW and as call2 on 7
    // SSB, which shows that band and mode bind only to the call1 test.
    void heardSearch()
    {
        QFETCH(QString, heard);
        QFETCH(QString, band);
        QFETCH(QStringList, found);
        QsoStore store(path());
        store.append(qso("UA1AAA", "UA2BBB", "14", "CW"));
        store.append(qso("UA3CCC", "UA1AAA", "7", "SSB"));
        store.append(qso("UA1'A", "X", "14", "CW"));
        store.runSearch(statements::S3, {{"heard", heard}, {"mode", "CW"}, {"band", band}});
        QCOMPARE(calls(store), found);
    }

    void workedSearch_data()
    {
        QTest::addColumn<QString>("worked");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("call2 on another band") << "UA2BBB" << QStringList{"UA1AAA-UA2BBB"};
        QTest::newRow("call1 on this band and mode") << "UA1AAA" << QStringList{"UA1AAA-UA2BBB", "UA3CCC-UA1AAA"};
        QTest::newRow("call1 on another band") << "UA3CCC" << QStringList{};
        // UA4DDD is logged only as call1 on band " 7", which is not the searched "21", so nothing
        // is found.
        QTest::newRow("band with a blank is another band") << "UA4DDD" << QStringList{};
    }
    // Same rule as the heard search, on band 21 and CW: call1 must match band and mode, while
    // call2 matches on any band.
    void workedSearch()
    {
        QFETCH(QString, worked);
        QFETCH(QStringList, found);
        QsoStore store(path());
        store.append(qso("UA1AAA", "UA2BBB", "21", "CW"));
        store.append(qso("UA3CCC", "UA1AAA", "7", "SSB"));
        store.append(qso("UA4DDD", "X", " 7", "CW"));
        store.runSearch(statements::S4, {{"worked", worked}, {"mode", "CW"}, {"band", "21"}});
        QCOMPARE(calls(store), found);
    }

    // A fresh log has no rows, score 0 and current row -1; each append makes the new contact the
    // current row.
    void appendDeleteAndScore()
    {
        QsoStore store(path());
        QCOMPARE(store.recordCount(), 0);
        QCOMPARE(store.score(), 0);
        QCOMPARE(store.currentRow(), -1);
        store.append(qso("UA1AAA", "UA2BBB", "14", "CW", "001"));
        store.append(qso("UA1BBB", "UA2CCC", "14", "CW", ""));
        QCOMPARE(store.recordCount(), 2);
        QCOMPARE(store.currentRow(), 1);
        // Deleting the second contact, whose received number is empty, leaves 3, so here that
        // contact counts 1 and the first counts 3.
        QCOMPARE(store.score(), 4);
        QCOMPARE(store.currentRecord().call1, QString("UA1BBB"));
        // Ids grow with each append, so the later contact has the larger id.
        QVERIFY(store.currentRecord().id.toLongLong() > store.table().record(0).id.toLongLong());

        store.deleteCurrent();
        QCOMPARE(store.recordCount(), 1);
        // Deleting the last row moves the current row to the one before it.
        QCOMPARE(store.currentRow(), 0);
        QCOMPARE(store.score(), 3);
        store.deleteAll();
        QCOMPARE(store.recordCount(), 0);
        QCOMPARE(store.score(), 0);
        // With no rows there is no current contact, and deleting it throws; deleteAll() on an
        // empty log does not throw.
        QVERIFY_THROWS_EXCEPTION(StoreError, store.deleteCurrent());
        store.deleteAll();   // nothing to delete, no error
    }

    // Writes 700 contacts, reopens the file and reads rows out of order: neighbours 255 and 256,
    // the last row, then back to 300 and 1. Each is checked by its zero-padded call, such as
    // UA1A255.
    void rowsAreReadPageByPage()
    {
        {
            QsoStore store(path());
            for (int i = 0; i < 700; ++i)
                store.append(qso(QString("UA1A%1").arg(i, 3, 10, QChar('0')), "X"));
        }
        QsoStore store(path());
        QCOMPARE(store.recordCount(), 700);
        for (int row : {0, 255, 256, 699, 300, 1})
            QCOMPARE(store.table().record(row).call1, QString("UA1A%1").arg(row, 3, 10, QChar('0')));
    }

    // Column 4 is the mode. setData() changes what the model shows and marks the row, while
    // record() keeps the stored CW until submitRow(); revertRow() drops the edit. The second store
    // reopens the file to prove that the submitted value was written.
    void pendingEditsReachTheFileOnlyOnSubmit()
    {
        QsoStore store(path());
        store.append(qso("UA1AAA", "UA2BBB"));
        QsoTableModel &t = store.table();
        const QModelIndex mode = t.index(0, 4);
        QVERIFY(!t.isModified(0));
        QVERIFY(t.setData(mode, "SSB"));
        QVERIFY(t.isModified(0));
        QCOMPARE(t.data(mode).toString(), QString("SSB"));
        QCOMPARE(t.record(0).mode, QString("CW"));
        t.revertRow(0);
        QVERIFY(!t.isModified(0));
        QCOMPARE(t.data(mode).toString(), QString("CW"));
        t.setData(mode, "SSB");
        t.submitRow(0);
        QsoStore again(path());
        QCOMPARE(again.table().record(0).mode, QString("SSB"));
    }

    // Under en_US both the dotted and the ISO form of one date show as 12/13/2026, in the table
    // and in the search. Text that is no date is refused without marking the row, and an accepted
    // edit is stored as yyyy-MM-dd.
    void datesShownReadableAndStoredInOneForm()
    {
        QLocale::setDefault(QLocale("en_US"));
        QsoStore store(path());
        QsoRecord older = qso("UA1AAA", "UA2BBB");
        older.data = "13.12.2026";   // as a log written before under a Russian locale holds it
        QsoRecord newer = qso("UA1AAA", "UA3CCC");
        newer.data = "2026-12-13";
        store.append(older);
        store.append(newer);
        QsoTableModel &t = store.table();
        const QModelIndex date = t.index(0, 0);
        QCOMPARE(t.data(date).toString(), QString("12/13/2026"));
        QCOMPARE(t.data(t.index(1, 0)).toString(), QString("12/13/2026"));
        store.runSearch(statements::S3, {{"heard", "UA1AAA"}, {"mode", "CW"}, {"band", "14"}});
        QCOMPARE(store.search().data(store.search().index(0, 0)).toString(), QString("12/13/2026"));

        QVERIFY(!t.setData(date, "yesterday"));
        QVERIFY(!t.isModified(0));
        QVERIFY(t.setData(date, "12/14/2026"));
        t.submitRow(0);
        QCOMPARE(t.record(0).data, QString("2026-12-14"));
        // The default locale is set back so that later tests see the system one.
        QLocale::setDefault(QLocale::system());
    }

    // A call with quotes, SQL text, a tab, a control character, 10000 letters and a Cyrillic
    // letter must come back unchanged and be found exactly once by an exact search.
    void anyTextIsStoredVerbatim()
    {
        QsoStore store(path());
        const QString odd = QString("A'B\"C;DROP TABLE qso;--\t\x01") + QString(10000, 'Z') + QString::fromUtf8("Ж");
        store.append(qso(odd, odd));
        QCOMPARE(store.table().record(0).call1, odd);
        store.runSearch(statements::S3, {{"heard", odd}, {"mode", "CW"}, {"band", "14"}});
        QCOMPARE(store.searchCount(), 1);
    }

    // A child process saves a contact and is killed with SIGKILL, which runs no destructor, so the
    // contact must already be in the file when append() returns.
    void savedContactSurvivesAKilledProcess()
    {
        // The pipe lets the parent wait until append() has returned before it kills the child.
        int ready[2];
        QVERIFY(pipe(ready) == 0);
        const pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            {
                QsoStore store(path());
                store.append(qso("UA9KILL", "UA1SAFE"));
                const char done = 1;
                (void)!write(ready[1], &done, 1);
                pause();   // killed here, the store still open
            }
            // _exit() ends the forked child without running the test framework's or Qt's exit
            // handlers.
            _exit(0);
        }
        close(ready[1]);
        char done = 0;
        // The read blocks until the child has written its byte, so the kill cannot come before the
        // save.
        QCOMPARE(read(ready[0], &done, 1), ssize_t(1));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Confirms that the child died from the signal and did not exit normally.
        QVERIFY(WIFSIGNALED(status));
        QsoStore store(path());
        QCOMPARE(store.recordCount(), 1);
        QCOMPARE(store.table().record(0).call1, QString("UA9KILL"));
    }
};

// Runs the test class without a GUI application.
QTEST_GUILESS_MAIN(QsoStoreTest)
#include "tst_QsoStore.moc"
