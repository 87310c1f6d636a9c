/*
 * Builds lookup tables from cty excerpts and an oblast table, writes them to a temporary directory
 * and loads them back through CountryLookup. It checks FindCountry's answers against given rows
 * and against cty::Reading's longest-prefix placement. Further checks cover the Russia.dom keys,
 * the converted fields, refusal of broken cty.dat text with messages naming the line, and a write
 * that fails partway without touching old files. The orvo-tables tool is run as a separate process
 * for its exit statuses and messages.
 */
#include "CountryLookup.h"
#include "CtyFile.h"
#include "FileSizeLimit.h"
#include "OblastTable.h"
#include "TableGenerator.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Fixtures are read from the source tree's tests/lookup/fixtures directory.
QString fixture(const char *name)
{
    return QStringLiteral(ORVO_SOURCE_DIR "/tests/lookup/fixtures/") + QLatin1String(name);
}

// An unreadable file reads as "(missing)", so a comparison with "old" fails and shows it.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// FindCountry fills six outputs in this order: DXCC prefix, name, CQ zone, ITU zone, continent and
// prefix, the same order as the row lambda. A call it cannot place leaves all six empty, which is
// what the ZZ1ABC row expects.
QStringList find(CountryLookup &lookup, const QString &call)
{
    QStringList o(6);
    lookup.FindCountry(call, o[0], o[1], o[2], o[3], o[4], o[5]);
    return o;
}

} // namespace

// entities, tables, dir and lookup are filled once by initTestCase and shared by the slots. The
// write-failure and tool slots use their own temporary directories instead.
class TableGeneratorTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void placesCalls_data();
    void placesCalls();
    void agreesWithTheLongestPrefixReading();
    void writesRussiaDom();
    void convertsPositionsAndNumbers();
    void refusesBrokenInput_data();
    void refusesBrokenInput();
    void failedWriteKeepsEveryOldFile();
    void toolRefusesACutFile();
    void toolReportsAShortWrite();
    void toolHelp();

private:
    QList<cty::Entity> entities;
    GeneratedTables tables;
    QTemporaryDir dir;
    CountryLookup lookup;
};

// The steps must run in this order: reading feeds generation, writing puts the files where load
// reads them, and an empty problem list means every table was read.
void TableGeneratorTest::initTestCase()
{
    entities = cty::readCtyFiles(fixture("cty-excerpt.dat"), fixture("cty-excerpt.csv"));
    tables = generateTables(entities, readOblastTable(fixture("oblasts-excerpt.csv")));
    writeTables(tables, dir.path());
    QCOMPARE(lookup.load(dir.path()), QStringList());
}

void TableGeneratorTest::placesCalls_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QStringList>("outputs");
    const auto row = [](const char *dxcc, const char *name, const char *cq, const char *itu, const char *cont,
                        const char *prefix) { return QStringList{dxcc, name, cq, itu, cont, prefix}; };
    QTest::newRow("oblast key") << "UA1ABC" << row("UA1", "Saint Petersburg (city)", "16", "29", "EU", "UA1A");
    // R and RA starts take the UA keys, as these rows show: RA1BCD gets UA1B, R1AB gets UA1A, and
    // R2AB gets UA2A (Moscow). R2FAB has no UA2F key and falls back to UA2 (Kaliningrad).
    QTest::newRow("oblast, RA prefix, second key") << "RA1BCD" << row("UA1", "Saint Petersburg (city)", "16", "29", "EU", "UA1B");
    QTest::newRow("oblast, R prefix") << "R1AB" << row("UA1", "Saint Petersburg (city)", "16", "29", "EU", "UA1A");
    QTest::newRow("Kaliningrad, any suffix") << "UA2ABC" << row("UA2", "Kaliningrad Oblast", "15", "29", "EU", "UA2");
    QTest::newRow("Kaliningrad, RA2") << "RA2AB" << row("UA2", "Kaliningrad Oblast", "15", "29", "EU", "UA2");
    QTest::newRow("Kaliningrad, R2F") << "R2FAB" << row("UA2", "Kaliningrad Oblast", "15", "29", "EU", "UA2");
    QTest::newRow("R2A is Moscow") << "R2AB" << row("UA1", "Moscow (city)", "16", "29", "EU", "UA2A");
    QTest::newRow("no key for the call") << "RN2FA" << row("UA1", "European Russia", "16", "29", "EU", "UA1");
    // The oblast row's ITU zone 19 replaces the entity's 29.
    QTest::newRow("oblast with zone override") << "UA1NAB" << row("UA1", "Republic of Karelia", "16", "19", "EU", "UA1N");
    QTest::newRow("European oblast in area 9") << "UA9XAB" << row("UA1", "Komi Republic", "17", "20", "EU", "UA9X");
    QTest::newRow("Asiatic oblast") << "UA9AAB" << row("UA9", "Chelyabinsk Oblast", "17", "30", "AS", "UA9A");
    QTest::newRow("longer prefix wins: UA9 over U") << "UA9BAB" << row("UA9", "Asiatic Russia", "17", "30", "AS", "UA9");
    QTest::newRow("zone override row") << "UA0ABC" << row("UA9", "Asiatic Russia", "19", "34", "AS", "UA9");
    QTest::newRow("R prefix, no key") << "R100RK" << row("UA1", "European Russia", "16", "29", "EU", "UA1");
    // A longer prefix of another entity (CE9) beats the oblast key that also matches. RI1AB, which
    // that prefix does not cover, keeps the key.
    QTest::newRow("longer prefix of another entity inside an oblast key") << "RI1ANA" << row("CE9", "Antarctica", "13", "74", "SA", "CE9");
    QTest::newRow("oblast key beside the longer prefix") << "RI1AB" << row("UA1", "Saint Petersburg (city)", "16", "29", "EU", "UA1A");
    QTest::newRow("exact call with zones") << "R1ANC" << row("CE9", "Antarctica", "38", "67", "SA", "CE9");
    // The whole call, listed with its suffixes, carries zones 17 and 20 of its own instead of the
    // entity's 16 and 29.
    QTest::newRow("exact call with suffixes") << "RA3CQ/9/M" << row("UA1", "European Russia", "17", "20", "EU", "UA1");
    QTest::newRow("exact call beats its prefix") << "K1ABC" << row("KH6", "Hawaii", "31", "61", "OC", "KH6");
    QTest::newRow("plain US call") << "K1ABD" << row("K", "United States", "5", "8", "NA", "K");
    QTest::newRow("US zone override") << "W6XYZ" << row("K", "United States", "3", "6", "NA", "K");
    QTest::newRow("two-letter prefix") << "KH6ABC" << row("KH6", "Hawaii", "31", "61", "OC", "KH6");
    QTest::newRow("Germany") << "DL1ABC" << row("DL", "Fed. Rep. of Germany", "14", "28", "EU", "DL");
    // For an entity that lists only whole calls, both the DXCC prefix and the prefix column hold
    // its "3D2/c" form.
    QTest::newRow("entity of whole calls only") << "3D2C" << row("3D2/c", "Conway Reef", "32", "56", "OC", "3D2/c");
    QTest::newRow("call listed twice: first entity") << "4U1A" << row("4U1V", "Vienna Intl Ctr", "15", "28", "EU", "4U1V");
    QTest::newRow("unknown prefix") << "ZZ1ABC" << QStringList(6);
}

void TableGeneratorTest::placesCalls()
{
    QFETCH(QString, call);
    QFETCH(QStringList, outputs);
    QCOMPARE(find(lookup, call), outputs);
}

// Every listed prefix, and every start the oblast keys use, with a few endings: the tables give
// the entity and zones of the longest-prefix reading. (The excerpt lists the zone overrides of
// Karelia and Komi for R and UA only, so the other starts of their keys UA1N and UA9X, where the
// oblast's zones are meant to differ from the excerpt's, are left out here.)
void TableGeneratorTest::agreesWithTheLongestPrefixReading()
{
    // The reading is built from the same entities the tables came from. Every entry text of every
    // entity serves as a start.
    const cty::Reading reading(entities);
    QStringList starts;
    for (const cty::Entity &e : entities)
        for (const cty::Entry &x : e.entries)
            starts << x.text;
    // 7 letter groups × 10 rests add 70 starts. Each start gives 6 calls, one per ending.
    for (const char *letters : {"R", "RA", "RI", "RN", "U", "UA", "UB"})
        for (const char *rest : {"1A", "1B", "1C", "2", "2A", "2F", "3A", "8A", "9A", "0A"})
            starts << QLatin1String(letters) + QLatin1String(rest);
    int checked = 0;
    for (const QString &s : std::as_const(starts)) {
        for (const char *ending : {"", "A", "AB", "1AB", "NA", "/P"}) {
            const QString call = s + QLatin1String(ending);
            const cty::Placement p = reading.place(call);
            const QStringList o = find(lookup, call);
            // A negative entity means the reading places nothing, so FindCountry must leave these
            // three outputs empty.
            const QStringList expected = p.entity < 0
                ? QStringList(3)
                : QStringList{dxccPrefixOf(entities[p.entity]), QString::number(p.zones.cqZone),
                              QString::number(p.zones.ituZone)};
            // Only the DXCC prefix and the CQ and ITU zones are compared (o[0], o[2], o[3]). Name,
            // continent and prefix are not.
            QVERIFY2(QStringList({o[0], o[2], o[3]}) == expected,
                     qPrintable(call + ": " + o.join(' ') + " instead of " + expected.join(' ')));
            ++checked;
        }
    }
    // The 70 added starts give 420 calls. Passing > 500 therefore needs at least 14 entry starts
    // from the excerpt (14 × 6 = 84, for 504 in all), so an excerpt read as nearly empty fails.
    QVERIFY(checked > 500);
}

void TableGeneratorTest::writesRussiaDom()
{
    // The short key comes last: the oblast fill takes the last line that contains its prefix,
    // and "UA2" is inside "UA2A MA".
    QCOMPARE(tables.russiaDom, QStringLiteral("UA1A SP\nUA1B SP\nUA2A MA\nUA3A MA\nUA1N KL\nUA9X KO\nUA9A CB\n"
                                              "UA8A CB\nUA2 KA\n"));
    // The file on disk must match tables.russiaDom exactly, read as UTF-8.
    QFile f(dir.filePath("Russia.dom"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), tables.russiaDom);
    // Exactly one warning is expected, and it must name UA1C.
    QCOMPARE(tables.warnings.size(), 1);
    QVERIFY2(tables.warnings[0].contains("UA1C"), qPrintable(tables.warnings[0]));
}

void TableGeneratorTest::convertsPositionsAndNumbers()
{
    // Row 0 of the country table is European Russia. Numbers come out as text: TimeDiff as "4"
    // with no decimal part, and an empty EndDate as an empty string rather than a zero.
    QCOMPARE(lookup.value(PrefixTable::Country, 0, "Country"), QStringLiteral("European Russia"));
    QCOMPARE(lookup.value(PrefixTable::Country, 0, "ARRLPrefix"), QStringLiteral("UA1"));
    QCOMPARE(lookup.value(PrefixTable::Country, 0, "DXCC"), QStringLiteral("54"));
    QCOMPARE(lookup.value(PrefixTable::Country, 0, "Latitude"), QStringLiteral("53.65"));
    QCOMPARE(lookup.value(PrefixTable::Country, 0, "Longitude"), QStringLiteral("41.37"));
    QCOMPARE(lookup.value(PrefixTable::Country, 0, "TimeDiff"), QStringLiteral("4"));
    QCOMPARE(lookup.value(PrefixTable::Country, 0, "Status"), QStringLiteral("Active"));
    QCOMPARE(lookup.value(PrefixTable::Country, 0, "EndDate"), QString());
    const adoxml::Recordset &s = lookup.table(PrefixTable::Subdivision);
    // The comment's embedded quotes survive the round trip through CSV quoting.
    QCOMPARE(s.text(0, s.columnIndex("Comment")), QStringLiteral("two keys, a \"quoted\" note"));
    QCOMPARE(s.text(0, s.columnIndex("DXCC")), QStringLiteral("54"));
    const adoxml::Recordset &u = lookup.table(PrefixTable::UniqueCall);
    // The unique-call table holds 9 rows. Whole calls are stored anchored between ^ and $, the
    // same form the LookupCall test writes into its tiny table.
    QCOMPARE(u.rows.size(), 9);
    QCOMPARE(u.text(0, u.columnIndex("Callsign")), QStringLiteral("^R7AB/M$"));
}

// Each row is a piece of cty.dat text and a fragment the error message must contain. good is a
// well-formed two-line record, so records placed after it have known line numbers.
void TableGeneratorTest::refusesBrokenInput_data()
{
    QTest::addColumn<QByteArray>("dat");
    QTest::addColumn<QString>("complaint");
    // A record header needs eight colon-ended fields. This one has seven.
    QTest::newRow("too few fields") << QByteArray("Nowhere: 1: 2: EU: 0: 0:\n  X;") << "eight fields";
    QTest::newRow("bad zone") << QByteArray("Nowhere: x: 2: EU: 0: 0: 0: X:\n  X;") << "CQ zone";
    QTest::newRow("bad entry") << QByteArray("Nowhere: 1: 2: EU: 0: 0: 0: X:\n  X-1;") << "X-1";
    QTest::newRow("no entries") << QByteArray("Nowhere: 1: 2: EU: 0: 0: 0: X:\n  ;") << "lists no prefix";
    const QByteArray good = "Austria: 15: 28: EU: 47.33: -13.33: -1.0: OE:\n    OE,=4U1A;\n";
    QTest::newRow("last record not closed")
        << good + "Nowhere: 1: 2: EU: 0: 0: 0: X:\n    X,XA,XB" << "line 3: the record \"Nowhere";
    QTest::newRow("last record cut in its fields") << good + "\nNowhere: 1: 2: E" << "line 4: the record";
    QTest::newRow("record cut short, the next run into it")
        << good + "Nowhere: 1: 2: EU: 0: 0\n" + good << "line 3: the record \"Nowhere";
    QTest::newRow("bad zone, named by its line") << good + good + "Nowhere: x: 2: EU: 0: 0: 0: X:\n  X;"
                                                 << "line 5: Nowhere: CQ zone";
}

// readCtyDat must throw cty::Error. The message must start with the name passed in, "cty.dat", and
// contain the row's fragment. Returning normally fails the test.
void TableGeneratorTest::refusesBrokenInput()
{
    QFETCH(QByteArray, dat);
    QFETCH(QString, complaint);
    try {
        cty::readCtyDat(dat, "cty.dat");
        QFAIL("broken input was read");
    } catch (const cty::Error &e) {
        QVERIFY2(e.message().startsWith("cty.dat") && e.message().contains(complaint), qPrintable(e.message()));
    }
}

// Four files are pre-filled with "old". Under a 2000-byte limit, writeTables must throw, leave all
// four unchanged and leave nothing else behind. Hidden entries are counted too, so a leftover
// dot-file fails the size check.
void TableGeneratorTest::failedWriteKeepsEveryOldFile()
{
    QTemporaryDir out;
    const QStringList names{"CountryDataEx.xml", "Province.xml", "UniqueCalls.xml", "Russia.dom"};
    for (const QString &name : names) {
        QFile f(out.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    {
        // Room for the small files, not for the country table.
        FileSizeLimit limit(2000);
        QVERIFY_THROWS_EXCEPTION(adoxml::Error, writeTables(tables, out.path()));
    }
    for (const QString &name : names)
        QCOMPARE(contents(out.filePath(name)), QByteArray("old"));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), names.size());
}

void TableGeneratorTest::toolRefusesACutFile()
{
    QTemporaryDir out;
    QByteArray dat = contents(fixture("cty-excerpt.dat"));
    // chop removes everything from the last ';' to the end. For example, size 100 with the last
    // ';' at 90 chops 10 bytes, the ';' included.
    dat.chop(dat.size() - dat.lastIndexOf(';'));   // the last record loses its ";"
    QFile cut(out.filePath("cty.dat"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    cut.write(dat);
    cut.close();
    QVERIFY(QDir(out.path()).mkdir("tables"));
    QProcess p;
    p.start(QStringLiteral(ORVO_DIST_DIR "/orvo-tables"),
            {"--cty", cut.fileName(), "--cty-csv", fixture("cty-excerpt.csv"), "--oblasts",
             fixture("oblasts-excerpt.csv"), "--out", out.filePath("tables")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 1);
    const QByteArray err = p.readAllStandardError();
    QVERIFY2(err.contains("line 20: the record \"Austria") && err.contains("not closed"), err.constData());
    QCOMPARE(QDir(out.filePath("tables")).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TableGeneratorTest::toolReportsAShortWrite()
{
    QTemporaryDir out;
    QProcess p;
    // What `ulimit -f` does in a shell: room for the small files, not for the country table,
    // and the signal that ends a process writing past the limit left at its default.
    p.setChildProcessModifier([] {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 2000;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    p.start(QStringLiteral(ORVO_DIST_DIR "/orvo-tables"),
            {"--cty", fixture("cty-excerpt.dat"), "--cty-csv", fixture("cty-excerpt.csv"), "--oblasts",
             fixture("oblasts-excerpt.csv"), "--out", out.path()});
    QVERIFY(p.waitForFinished(30000));
    const QByteArray err = p.readAllStandardError();
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    // The message must name the table that did not fit, and the output directory must stay empty,
    // hidden files included.
    QVERIFY2(err.contains("Cannot write the tables") && err.contains("CountryDataEx.xml"), err.constData());
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TableGeneratorTest::toolHelp()
{
    QProcess p;
    p.start(QStringLiteral(ORVO_DIST_DIR "/orvo-tables"), {"--help"});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QByteArray out = p.readAllStandardOutput();
    // The usage shown on standard output must contain the default cty.dat path and no "%1"
    // placeholder left unfilled.
    QVERIFY2(out.contains("/usr/share/hamradio-files/cty.dat)"), out.constData());
    QVERIFY2(!out.contains("%1"), out.constData());
}

QTEST_APPLESS_MAIN(TableGeneratorTest)
#include "tst_TableGenerator.moc"
