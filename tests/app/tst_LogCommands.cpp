// orvo --check-log and --repair-log on a sound, a damaged and a missing log, run where no
// display is: a platform plugin that does not exist would stop any program that opens a window.
#include "DamagedLog.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// status holds the exit code, or -1 when the program crashed or did not finish. out and err hold
// its decoded standard output and standard error.
struct Run {
    int status;
    QString out;
    QString err;
};

} // namespace

class LogCommandsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    // The log file's name, inside the temporary folder that the program is run in.
    QString log() const { return dir->filePath("orvocontestlog.mdb"); }

    Run orvo(const QString &option) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // No such platform plugin exists, so any attempt to open a window would end the run.
        env.insert("QT_QPA_PLATFORM", "no-such-display");
        p.setProcessEnvironment(env);
        // The program looks for the log in its working folder, here the test's temporary one.
        p.setWorkingDirectory(dir->path());
        p.start(ORVO_DIST_DIR "/orvo", {option});
        if (!p.waitForFinished(30000))
            return {-1, {}, "did not finish"};
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
    }

private slots:
    // Runs before each test, so no log or backup copy carries over from the one before.
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    void soundLog()
    {
        damagedlog::make(log());
        const Run check = orvo("--check-log");
        QCOMPARE(check.status, 0);
        QVERIFY2(check.out.contains("is sound: 40 contacts"), qPrintable(check.out + check.err));
        const Run repair = orvo("--repair-log");
        QCOMPARE(repair.status, 0);
        QVERIFY2(repair.out.contains("nothing to repair"), qPrintable(repair.out + repair.err));
        // Repairing a sound log leaves no backup copy beside it.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"orvocontestlog.mdb"});
    }

    void damagedLogIsRepaired()
    {
        damagedlog::make(log());
        // Damages the log at the block that indexRoot gives for the qso_call1 index. The bytes are
        // kept so the backup can be compared with them.
        damagedlog::garble(log(), damagedlog::indexRoot(log(), "qso_call1").number);
        const QByteArray damaged = damagedlog::contents(log());

        const Run check = orvo("--check-log");
        QCOMPARE(check.status, 1);
        QVERIFY2(check.out.contains("is damaged") && check.out.contains("orvo --repair-log"),
                 qPrintable(check.out + check.err));

        const Run repair = orvo("--repair-log");
        QCOMPARE(repair.status, 0);
        QVERIFY2(repair.out.contains("40 contacts saved"), qPrintable(repair.out + repair.err));
        const QStringList kept = QDir(dir->path()).entryList({"orvocontestlog.mdb.damaged-*"}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        // The backup's name ends in a UTC stamp of eight digits, "T", six digits and "Z", and its
        // bytes equal the damaged log.
        QVERIFY2(QRegularExpression("^orvocontestlog\\.mdb\\.damaged-\\d{8}T\\d{6}Z$").match(kept[0]).hasMatch(),
                 qPrintable(kept[0]));
        QVERIFY2(repair.out.contains(kept[0]), qPrintable(repair.out));
        QCOMPARE(damagedlog::contents(dir->filePath(kept[0])), damaged);

        const Run again = orvo("--check-log");
        QCOMPARE(again.status, 0);
        QVERIFY2(again.out.contains("is sound: 40 contacts"), qPrintable(again.out + again.err));
    }

    void missingLog()
    {
        // Both commands exit with 1 on a missing log, name the file and folder on standard error,
        // and create no log.
        for (const char *option : {"--check-log", "--repair-log"}) {
            const Run r = orvo(option);
            QCOMPARE(r.status, 1);
            QVERIFY2(r.err.contains("orvocontestlog.mdb in " + QDir::toNativeSeparators(dir->path()))
                         && r.err.contains("file not found"),
                     qPrintable(r.err));
            QVERIFY(!QFile::exists(log()));
        }
    }
};

QTEST_GUILESS_MAIN(LogCommandsTest)
#include "tst_LogCommands.moc"
