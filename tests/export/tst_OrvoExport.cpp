// orvo-export on a small log: the files it writes, its header values and its exit statuses.
#include "DamagedLog.h"
#include "LogExport.h"
#include "QsoStore.h"
#include "SmallLog.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Result of one run of the tool. status is the exit code, or -1 when the tool did not finish
// within the wait or did not exit normally. err holds standard error, or "did not finish" after a
// timeout. out holds standard output.
struct Run {
    int status;
    QByteArray err;
    QByteArray out;
};

// Starts orvo-export from the dist directory and waits up to 30 seconds for it. A non-empty locale
// sets LC_ALL in a copy of the system environment, so only that child sees it. An empty locale
// leaves the inherited environment as it is.
Run run(const QStringList &arguments, const QString &locale = {})
{
    QProcess p;
    if (!locale.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), locale);
        p.setProcessEnvironment(env);
    }
    p.start(QStringLiteral(ORVO_DIST_DIR "/orvo-export"), arguments);
    // On a timeout nothing is read from the process. The -1 status and the text "did not finish"
    // then show up in the QVERIFY2 and QCOMPARE messages.
    if (!p.waitForFinished(30000))
        return {-1, "did not finish", {}};
    // After a crash, exitCode carries no meaning. Mapping that case to -1 keeps it apart from the
    // statuses 0, 1 and 2 that the tests expect.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError(),
            p.readAllStandardOutput()};
}

// A file that cannot be opened reads as "(missing)", so a QCOMPARE against the expected bytes
// fails with a readable value instead of an empty one.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

} // namespace

// Every slot works in the one temporary directory dir_. initTestCase fills it with the small log
// and Options.ini, and later slots reuse those files. The slots also share never.cbr, which none
// of them may create.
class OrvoExportTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cabrillo();
    void cabrilloDefaults();
    void adif();
    void help();
    void badArguments_data();
    void badArguments();
    void unreadableLog();
    void damagedLog();
    void anyLocale_data();
    void anyLocale();
    void refusedWithoutWriting_data();
    void refusedWithoutWriting();

private:
    // Paths inside dir_. The directory and everything in it go away when the test object is
    // destroyed.
    QString file(const QString &name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

// Every Cabrillo header value in Options.ini sits under [Directories]. cabrillo, cabrilloDefaults,
// adif and the "CALLSIGN emptied by --set" row all read it.
void OrvoExportTest::initTestCase()
{
    smalllog::create(file("orvocontestlog.mdb"));
    QFile ini(file("Options.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // ini is closed when it goes out of scope at the end of this function, so the data is on disk
    // before any slot starts the tool.
    ini.write("[Directories]\nCALLSIGN=R1-123\nNAME=Ivan Petrov\nADDRESS1=Nevsky 1\nADDRESS2=St Petersburg\n"
              "EMAIL=swl@example.org\nSOAPBOX=TNX\n");
}

void OrvoExportTest::cabrillo()
{
    // The --set values override or add to the ini: ADDRESS3 follows the ini's two address lines,
    // and CLAIMED-SCORE replaces the computed score.
    const Run r = run({"cabrillo", "--log", file("orvocontestlog.mdb"), "--out", file("out.cbr"), "--options",
                       file("Options.ini"), "--set", "CONTEST=RDXC", "--set", "CATEGORY-OPERATOR=SINGLE-OP",
                       "--set", "CLAIMED-SCORE=123", "--set", "ADDRESS3=Russia", "--set", "LOCATION=RU"});
    QVERIFY2(r.status == 0, r.err.constData());
    const QByteArray cbr = contents(file("out.cbr"));

    // The same bytes as the window's writer gives for these values.
    cabrillo::Header h;
    // The header is rebuilt by hand from the ini plus the --set values. Its address has four
    // lines: ADDRESS1, ADDRESS2, the ADDRESS3 given by --set, and an empty fourth. Equality with
    // cabrilloFile shows the tool and the library writer agree byte for byte.
    h.contest = "RDXC";
    h.callsign = "R1-123";
    h.categoryOperator = "SINGLE-OP";
    h.claimedScore = "123";
    h.location = "RU";
    h.email = "swl@example.org";
    h.name = "Ivan Petrov";
    h.address = QStringList{"Nevsky 1", "St Petersburg", "Russia", ""};
    h.soapbox = "TNX";
    QsoStore store(file("orvocontestlog.mdb"));
    QCOMPARE(cbr, logexport::cabrilloFile(h, store));
    // Header lines end in CRLF, and LOCATION follows CLAIMED-SCORE directly.
    QVERIFY(cbr.contains("\r\nCLAIMED-SCORE: 123\r\nLOCATION: RU\r\n"));
    // Calls are padded with blanks to a fixed width, and the trailing blanks of the QSO line are
    // kept before CRLF.
    QVERIFY(cbr.contains("\r\nQSO: 28000 CW 2008-09-23 0711 UA1XYZ        599 001    UA2XYZ        599 001   \r\n"));
}

// With no --set, the claimed score is computed from the log and CATEGORY-TRANSMITTER defaults to
// SWL. An unset CONTEST is still written as an empty line, while an unset LOCATION is left out
// entirely.
void OrvoExportTest::cabrilloDefaults()
{
    const Run r = run({"cabrillo", "--log", file("orvocontestlog.mdb"), "--out", file("plain.cbr"), "--options",
                       file("Options.ini")});
    QVERIFY2(r.status == 0, r.err.constData());
    const QByteArray cbr = contents(file("plain.cbr"));
    // Two contacts with a number and one without: 3 + 1 + 3.
    QVERIFY2(cbr.contains("\r\nCLAIMED-SCORE: 7\r\n"), cbr.constData());
    QVERIFY(cbr.contains("\r\nCATEGORY-TRANSMITTER: SWL\r\n"));
    QVERIFY(cbr.contains("\r\nCONTEST: \r\n"));
    QVERIFY(!cbr.contains("LOCATION:"));
}

void OrvoExportTest::adif()
{
    // The callsign comes from the ini's CALLSIGN, R1-123.
    const Run fromIni = run({"adif", "--log", file("orvocontestlog.mdb"), "--out", file("out.adi"), "--options",
                             file("Options.ini")});
    QVERIFY2(fromIni.status == 0, fromIni.err.constData());
    QsoStore store(file("orvocontestlog.mdb"));
    QCOMPARE(contents(file("out.adi")), logexport::adifFile("R1-123", store));

    // This run writes over the out.adi of the first run. The trailing blank is passed on
    // unchanged: the expected bytes are built from the same "UA1ABC " string. A value of blanks
    // only is refused instead (see "CALLSIGN emptied by --set").
    const Run overridden = run({"adif", "--log", file("orvocontestlog.mdb"), "--out", file("out.adi"),
                                "--options", file("Options.ini"), "--set", "CALLSIGN=UA1ABC "});
    QVERIFY2(overridden.status == 0, overridden.err.constData());
    QCOMPARE(contents(file("out.adi")), logexport::adifFile("UA1ABC ", store));
}

void OrvoExportTest::help()
{
    // --help needs no format and no other options. It exits 0 and prints the usage, naming the
    // formats and --set, on standard output.
    const Run r = run({"--help"});
    QCOMPARE(r.status, 0);
    QVERIFY(r.out.contains("cabrillo") && r.out.contains("--set"));
}

// Each row gives arguments and a fragment that standard error must contain. Every row names
// never.cbr as --out, and badArguments checks that the file never appears.
void OrvoExportTest::badArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("complaint");
    const QString log = file("orvocontestlog.mdb");
    const QString out = file("never.cbr");
    QTest::newRow("no format") << QStringList{"--log", log, "--out", out} << QByteArray("cabrillo or adif");
    QTest::newRow("unknown format") << QStringList{"csv", "--log", log, "--out", out}
                                    << QByteArray("cabrillo or adif");
    QTest::newRow("no log") << QStringList{"cabrillo", "--out", out} << QByteArray("--log");
    QTest::newRow("no out") << QStringList{"cabrillo", "--log", log} << QByteArray("--out");
    QTest::newRow("unknown option") << QStringList{"cabrillo", "--log", log, "--out", out, "--frobnicate"}
                                    << QByteArray("frobnicate");
    QTest::newRow("set without =") << QStringList{"cabrillo", "--log", log, "--out", out, "--set", "CONTEST"}
                                   << QByteArray("TAG=VALUE");
    QTest::newRow("unknown tag") << QStringList{"cabrillo", "--log", log, "--out", out, "--set", "BAND=40M"}
                                 << QByteArray("unknown tag BAND");
    // For ADIF, any tag other than CALLSIGN counts as unknown, even one that Cabrillo accepts.
    QTest::newRow("ADIF takes only CALLSIGN")
        << QStringList{"adif", "--log", log, "--out", out, "--set", "CONTEST=RDXC"} << QByteArray("unknown tag");
    // A settings file that does not exist is a usage error, status 2. A settings path that exists
    // but cannot be read gives status 1 (see refusedWithoutWriting).
    QTest::newRow("missing settings file")
        << QStringList{"cabrillo", "--log", log, "--out", out, "--options", file("none.ini")}
        << QByteArray("none.ini");
}

// Status 2 marks bad usage. never.cbr is shared by all rows, so a row that wrote it would make
// this row and every later row fail.
void OrvoExportTest::badArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, complaint);
    const Run r = run(arguments);
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains(complaint), r.err.constData());
    QVERIFY(!QFile::exists(file("never.cbr")));
}

// A log that does not exist gives status 1, a message naming the path, and no output file.
void OrvoExportTest::unreadableLog()
{
    const Run r = run({"cabrillo", "--log", file("nolog.mdb"), "--out", file("never.cbr")});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("nolog.mdb"), r.err.constData());
    QVERIFY(!QFile::exists(file("never.cbr")));
}

// A log is built, then garble is called with the number indexRoot gives for "qso_nr2". The tool
// must refuse that log with status 1, name the file and point to orvo --repair-log.
void OrvoExportTest::damagedLog()
{
    damagedlog::make(file("damaged.mdb"));
    damagedlog::garble(file("damaged.mdb"), damagedlog::indexRoot(file("damaged.mdb"), "qso_nr2").number);
    const Run r = run({"cabrillo", "--log", file("damaged.mdb"), "--out", file("never.cbr")});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("damaged.mdb") && r.err.contains("orvo --repair-log"), r.err.constData());
    QVERIFY(!QFile::exists(file("never.cbr")));
}

// Rows are named by the locale itself. "C" is included alongside the UTF-8 locales.
void OrvoExportTest::anyLocale_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *locale : {"C", "en_US.UTF-8", "de_DE.UTF-8", "ru_RU.UTF-8"})
        QTest::newRow(locale) << locale;
}

// The same log must export identically whichever LC_ALL the tool runs under.
void OrvoExportTest::anyLocale()
{
    QFETCH(QString, locale);
    // A log that holds the stored form and, from before, a Russian short date.
    const QString log = file("mixed.mdb");
    // mixed.mdb is built on the first row only; later rows reuse it from dir_. The second
    // contact's date is given in day.month.year form.
    if (!QFile::exists(log)) {
        QList<QsoRecord> contacts = smalllog::contacts();
        contacts[1].data = "24.09.2008";
        smalllog::create(log, contacts);
    }
    // Both date forms must come out as ISO dates in Cabrillo, with all three contacts present.
    const Run cbr = run({"cabrillo", "--log", log, "--out", file("locale.cbr"), "--options", file("Options.ini")}, locale);
    QVERIFY2(cbr.status == 0, cbr.err.constData());
    const QByteArray cabrillo = contents(file("locale.cbr"));
    QVERIFY2(cabrillo.contains(" CW 2008-09-23 0711 ") && cabrillo.contains(" PH 2008-09-24 0715 ")
                 && cabrillo.contains(" DG 2008-09-24 2359 "),
             cabrillo.constData());
    // This ADIF run gives no --options and is still expected to succeed.
    const Run adi = run({"adif", "--log", log, "--out", file("locale.adi")}, locale);
    QVERIFY2(adi.status == 0, adi.err.constData());
    // "2008092" is a prefix of both 20080923 and 20080924, so a count of 3 means all three
    // contacts have eight-digit year-month-day dates.
    QCOMPARE(contents(file("locale.adi")).count("<QSO_DATE:8>2008092"), 3);
}

// Each row pairs arguments with text that the decoded standard error must contain: a file path or
// "CALLSIGN is empty".
void OrvoExportTest::refusedWithoutWriting_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");   // what the message names
    const QStringList cabrillo{"cabrillo", "--log", file("orvocontestlog.mdb"), "--out", file("never.cbr")};
    // folder.ini is a directory, so opening it as a settings file fails.
    QVERIFY(QDir(dir_.path()).mkpath("folder.ini"));
    // loop.ini becomes a symbolic link that points to itself, so resolving it never reaches a
    // file.
    QVERIFY(QFile::link(file("loop.ini"), file("loop.ini")));
    QTest::newRow("settings file is a folder") << cabrillo + QStringList{"--options", file("folder.ini")}
                                               << file("folder.ini");
    QTest::newRow("settings file is a link to itself") << cabrillo + QStringList{"--options", file("loop.ini")}
                                                       << file("loop.ini");
    QTest::newRow("unreadable settings, ADIF too")
        << QStringList{"adif", "--log", file("orvocontestlog.mdb"), "--out", file("never.cbr"), "--options",
                       file("folder.ini")}
        << file("folder.ini");
    // nocall.ini is written only further down this function. That is early enough, because no row
    // runs until this data function has returned.
    QTest::newRow("CALLSIGN empty in the settings")
        << cabrillo + QStringList{"--options", file("nocall.ini")} << "CALLSIGN is empty";
    // A CALLSIGN of a single blank, set over the ini's non-empty value, counts as empty.
    QTest::newRow("CALLSIGN emptied by --set")
        << cabrillo + QStringList{"--options", file("Options.ini"), "--set", "CALLSIGN= "} << "CALLSIGN is empty";
    QFile ini(file("nocall.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Directories]\nCALLSIGN=\nNAME=Ivan Petrov\n");
}

// Status 1 marks a refusal of the input, as opposed to status 2 for bad usage. The error is
// decoded as UTF-8 before matching, because named holds a path as a QString.
void OrvoExportTest::refusedWithoutWriting()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    const Run r = run(arguments);
    QCOMPARE(r.status, 1);
    QVERIFY2(QString::fromUtf8(r.err).contains(named), r.err.constData());
    QVERIFY(!QFile::exists(file("never.cbr")));
}

QTEST_GUILESS_MAIN(OrvoExportTest)
#include "tst_OrvoExport.moc"
