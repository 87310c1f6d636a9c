// The program's state without a window: what Save stores, what the duplicate searches find on
// the current band and mode, the score, the country data and the oblast code of a typed call,
// and which changes are announced.
#include "Contest.h"
#include "QsoColumns.h"
#include "QsoStore.h"
#include "QsoTableModel.h"
#include "StoreError.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

// Registers Contest::Field with Qt's meta-type system so QVariant can hold it in data-driven test
// rows.
Q_DECLARE_METATYPE(Contest::Field)

namespace {

// The generated lookup tables; with Russia.dom they are the four files the default folder copies
// in, and the names that loadProblems must mention when they are absent.
const QStringList kTables{"CountryDataEx.xml", "Province.xml", "UniqueCalls.xml"};

// A folder with an empty log, the tables the build generated from the Big CTY file, and
// Russia.dom as the program ships it.
struct ContestFolder {
    QTemporaryDir dir;
    // With withData false only the empty log is made, so the contest starts without country tables
    // or Russia.dom; tests that need no lookups use this.
    ContestFolder(bool withData = true)
    {
        // The log is created in both cases, because a Contest over a missing log throws
        // StoreError, as aMissingLogStopsTheStart shows.
        QsoStore::createLog(dir.filePath("orvocontestlog.mdb"));
        if (!withData)
            return;
        // Each table and Russia.dom is copied under its own name from ORVO_DIST_DIR into the
        // temporary folder.
        for (const QString &name : kTables + QStringList{"Russia.dom"})
            QFile::copy(QStringLiteral(ORVO_DIST_DIR "/") + name, dir.filePath(name));
    }
    Contest::Files files() const
    {
        // The log path, the data folder, the Russia.dom path, and a fourth value left
        // default-constructed.
        return {dir.filePath("orvocontestlog.mdb"), dir.path(), dir.filePath("Russia.dom"), {}};
    }
};

// Reports are fixed at 599 and the heard number at 001. Passing "" as workedNumber gives a contact
// with no number sent, which scores 1 instead of 3.
ContactEntry entry(const QString &heard, const QString &worked, const QString &workedNumber = "002")
{
    // The field order is heard call, heard report, heard number, worked call, worked report,
    // worked number, the same as call1, rst1, nr1, call2, rst2, nr2 in the stored record.
    return {heard, "599", "001", worked, "599", workedNumber};
}

} // namespace

class ContestTest : public QObject {
    Q_OBJECT
private slots:
    void saveStoresTheEntryOnTheCurrentBandAndMode()
    {
        ContestFolder folder;
        Contest contest(folder.files());
        contest.setBand("7");
        contest.setMode("RTTY");
        // 23:30 at UTC+3 is 20:30 UTC of the same day; 01:10 at UTC+3 is the day before.
        contest.setClock([] { return QDateTime(QDate(2026, 12, 13), QTime(1, 10, 59), QTimeZone(3 * 3600)); });
        QSignalSpy changed(&contest, &Contest::logChanged);
        // Surrounding blanks are trimmed, but case and leading zeros stay: " ua1aaa " is stored as
        // "ua1aaa" and " 034 " as "034".
        contest.save({" ua1aaa ", " 579 ", " 12 ", "UA3BBB ", "589", " 034 "});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(contest.recordCount(), 1);
        // The saved contact becomes the current row.
        QCOMPARE(contest.store().currentRow(), 0);
        const QsoRecord r = contest.store().table().record(0);
        QCOMPARE((QStringList{r.call1, r.rst1, r.nr1, r.call2, r.rst2, r.nr2}),
                 (QStringList{"ua1aaa", "579", "12", "UA3BBB", "589", "034"}));
        // Worked example: 01:10:59 at UTC+3 on 13 December is 22:10:59 UTC on 12 December. The
        // date is stored as "2026-12-12" and the time as "22:10", with the seconds dropped.
        QCOMPARE((QStringList{r.data, r.time, r.QSOBand, r.mode}),
                 (QStringList{"2026-12-12", "22:10", "7", "RTTY"}));
    }

    void requiredFields_data()
    {
        QTest::addColumn<ContactEntry>("typed");
        // An empty optional means save must succeed.
        QTest::addColumn<std::optional<Contest::Field>>("missing");
        QTest::newRow("complete") << entry("UA1AAA", "UA3BBB") << std::optional<Contest::Field>();
        QTest::newRow("no worked number is allowed") << entry("UA1AAA", "UA3BBB", "")
                                                     << std::optional<Contest::Field>();
        QTest::newRow("heard call blanks")
            << ContactEntry{"  ", "599", "001", "UA3BBB", "599", "2"} << std::optional(Contest::Field::HeardCall);
        QTest::newRow("heard number empty")
            << ContactEntry{"UA1AAA", "599", "", "UA3BBB", "599", "2"} << std::optional(Contest::Field::HeardNumber);
        QTest::newRow("worked call empty")
            << ContactEntry{"UA1AAA", "599", "1", "", "599", "2"} << std::optional(Contest::Field::WorkedCall);
        // With every field empty the heard call is reported, so missingField checks it before the
        // heard number and the worked call.
        QTest::newRow("all empty: the heard call first") << ContactEntry{} << std::optional(Contest::Field::HeardCall);
    }
    void requiredFields()
    {
        QFETCH(ContactEntry, typed);
        QFETCH(std::optional<Contest::Field>, missing);
        // The static check must agree with save: a reported field makes save throw StoreError and
        // store nothing.
        QCOMPARE(Contest::missingField(typed), missing);
        ContestFolder folder(false);
        Contest contest(folder.files());
        if (missing) {
            QVERIFY_THROWS_EXCEPTION(StoreError, contest.save(typed));
            QCOMPARE(contest.recordCount(), 0);
        } else {
            contest.save(typed);
            QCOMPARE(contest.recordCount(), 1);
        }
    }

    void duplicateSearches_data()
    {
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("heardCount");
        QTest::addColumn<bool>("heardDuplicate");
        QTest::addColumn<int>("workedCount");
        QTest::addColumn<bool>("workedDuplicate");
        // The log: UA1AAA heard working UA3BBB on 14 CW, and UA3BBB heard working UA1AAA on 7 CW.
        // The heard search finds the call as heard here, and as worked anywhere.
        QTest::newRow("heard again, same band and mode") << "14" << "CW" << "UA1AAA" << 2 << true << 2 << true;
        // Worked example: on 21 CW, UA1AAA was not heard here, but the second contact worked it on
        // 7 CW, so the count is 1 and it is still a duplicate. On 14 CW it is heard here and
        // worked, so the count is 2.
        QTest::newRow("heard call on another band") << "21" << "CW" << "UA1AAA" << 1 << true << 1 << true;
        QTest::newRow("heard call in another mode") << "14" << "SSB" << "UA1AAA" << 1 << true << 1 << true;
        // UA3BBB was heard only on 7 CW, and was worked on 14 CW, so the count is 1 on any band
        // and mode.
        QTest::newRow("a worked call anywhere") << "28" << "SSB" << "UA3BBB" << 1 << true << 1 << true;
        QTest::newRow("a new call") << "14" << "CW" << "DL1ABC" << 0 << false << 0 << false;
        // Only whole calls match, so UA1AA finds nothing although UA1AAA is logged.
        QTest::newRow("part of a call is no duplicate") << "14" << "CW" << "UA1AA" << 0 << false << 0 << false;
        QTest::newRow("empty") << "14" << "CW" << "" << 0 << false << 0 << false;
    }
    void duplicateSearches()
    {
        QFETCH(QString, band);
        QFETCH(QString, mode);
        QFETCH(QString, call);
        ContestFolder folder(false);
        Contest contest(folder.files());
        contest.setMode("CW");
        contest.setBand("14");
        // Each save takes the band and mode current at that moment, so the two contacts land on 14
        // CW and 7 CW.
        contest.save(entry("UA1AAA", "UA3BBB"));
        contest.setBand("7");
        contest.save(entry("UA3BBB", "UA1AAA"));
        // The searches judge against the band and mode set last, not those of the saved contacts.
        contest.setBand(band);
        contest.setMode(mode);
        const DuplicateSearch heard = contest.searchHeard(call);
        QTEST(heard.count, "heardCount");
        QTEST(heard.duplicate, "heardDuplicate");
        const DuplicateSearch worked = contest.searchWorked(call);
        QTEST(worked.count, "workedCount");
        QTEST(worked.duplicate, "workedDuplicate");
    }

    void scoreFollowsEveryStoredChange()
    {
        ContestFolder folder(false);
        Contest contest(folder.files());
        QSignalSpy changed(&contest, &Contest::logChanged);
        contest.save(entry("UA1AAA", "UA3BBB"));
        contest.save(entry("UA1CCC", "UA3DDD", ""));
        // 3 for a contact with a number sent to the worked station, 1 without.
        QCOMPARE(contest.score(), 4);

        // Edits made through the table model are pending until submitRow, so the score must follow
        // only stored changes.
        QsoTableModel &table = contest.store().table();
        changed.clear();
        // Worked example: giving row 1 a worked number turns its 1 point into 3, so the score goes
        // from 3 + 1 = 4 to 3 + 3 = 6.
        QVERIFY(table.setData(table.index(1, qsocolumns::ofField("nr2")), "005"));
        QCOMPARE(changed.count(), 0); // pending, not stored
        table.submitRow(1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(contest.score(), 6);

        // deleteCurrent acts on the current row, so row 0 (UA1AAA, 3 points) is chosen first,
        // leaving 3.
        contest.store().setCurrentRow(0);
        contest.store().deleteCurrent();
        QCOMPARE(changed.count(), 2);
        QCOMPARE(contest.score(), 3);
        contest.store().deleteAll();
        QCOMPARE(changed.count(), 3);
        QCOMPARE(contest.score(), 0);
    }

    void bandAndModeAnnounceOnlyAChange()
    {
        ContestFolder folder(false);
        Contest contest(folder.files());
        // A new contest starts on 14 and CW.
        QCOMPARE(contest.band(), QString("14"));
        QCOMPARE(contest.mode(), QString("CW"));
        QSignalSpy bands(&contest, &Contest::bandChanged);
        QSignalSpy modes(&contest, &Contest::modeChanged);
        contest.setBand("14");
        contest.setMode("CW");
        // Setting the current value emits nothing. A real change emits once, with the new value as
        // the first argument.
        QCOMPARE(bands.count() + modes.count(), 0);
        contest.setBand("3.5");
        contest.setMode("BPSK31");
        QCOMPARE(bands.takeFirst().at(0).toString(), QString("3.5"));
        QCOMPARE(modes.takeFirst().at(0).toString(), QString("BPSK31"));
    }

    void countryAndOblast_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("country");
        QTest::addColumn<std::optional<QString>>("oblast");
        // An empty optional means oblastCode gives no value at all, which differs from the ""
        // given for a Russian area without an oblast.
        const std::optional<QString> none;
        QTest::newRow("St. Petersburg") << "UA1AAA" << QStringList{"UA1", "Saint Petersburg (city)", "16", "29", "EU", "UA1A"}
                                        << std::optional<QString>("SP");
        QTest::newRow("Chelyabinsk") << "UA9AAA" << QStringList{"UA9", "Chelyabinsk Oblast", "17", "30", "AS", "UA9A"}
                                     << std::optional<QString>("CB");
        // The call area alone names no oblast: the fill empties the number.
        QTest::newRow("portable: the area decides") << "UA1AAA/9"
                                                    << QStringList{"UA9", "Asiatic Russia", "17", "30", "AS", "UA9"}
                                                    << std::optional<QString>("");
        QTest::newRow("outside Russia") << "DL1ABC" << QStringList{"DL", "Fed. Rep. of Germany", "14", "28", "EU", "DL"}
                                        << none;
        // QStringList(6) is six empty strings: no country matched.
        QTest::newRow("maritime mobile: no country") << "UA1AAA/MM" << QStringList(6) << none;
        QTest::newRow("nothing typed") << "" << QStringList(6) << none;
    }
    void countryAndOblast()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, country);
        QFETCH(std::optional<QString>, oblast);
        ContestFolder folder;
        Contest contest(folder.files());
        // An empty problem list confirms that the copied tables and Russia.dom all loaded.
        QVERIFY2(contest.loadProblems().isEmpty(), qPrintable(contest.loadProblems().join('\n')));
        QSignalSpy moved(&contest, &Contest::lookupMoved);
        const CountryData data = contest.countryOf(typed);
        QCOMPARE(data.texts(), country);
        // lookupMoved is emitted once only when a country is found.
        QCOMPARE(moved.count(), country.first().isEmpty() ? 0 : 1);
        // For nothing typed, only the empty country is checked, not oblastCode.
        if (!typed.isEmpty())
            QCOMPARE(contest.oblastCode(data), oblast);
    }

    void missingDataIsReportedAndTheRestWorks()
    {
        ContestFolder folder(false);
        Contest contest(folder.files());
        const QString problems = contest.loadProblems().join('\n');
        // Every one of the four data files must be named in the joined problem text.
        for (const QString &name : kTables + QStringList{"Russia.dom"})
            QVERIFY2(problems.contains(name), qPrintable(problems));
        // Without tables the lookup yields six empty texts, yet saving still stores the contact.
        QCOMPARE(contest.countryOf("DL1ABC").texts(), QStringList(6));
        contest.save(entry("DL1ABC", "UA3BBB"));
        QCOMPARE(contest.recordCount(), 1);
    }

    void aMissingLogStopsTheStart()
    {
        QTemporaryDir dir;
        // Russia.dom's path is empty too. The constructor must throw, and must not create the
        // missing log.
        QVERIFY_THROWS_EXCEPTION(StoreError, Contest({dir.filePath("orvocontestlog.mdb"), dir.path(), {}, {}}));
        QVERIFY(!QFile::exists(dir.filePath("orvocontestlog.mdb")));
    }

    // A received word is marked as a callsign when the check passes and the lookup knows
    // its country; the DXCC window's cursors stay with the typed call.
    void receivedCallsigns_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("callsign");
        QTest::newRow("plain") << "UA3QAA" << true;
        QTest::newRow("lower case, as sent") << "rk3aw" << true;
        QTest::newRow("portable") << "DL/UR5ABC" << true;
        QTest::newRow("report") << "599" << false;
        QTest::newRow("serial") << "0123" << false;
        QTest::newRow("word") << "TEST" << false;
        QTest::newRow("q-code") << "QRZ" << false;
        // QQ1ABC has a call's shape, but the lookup knows no such prefix, so it is rejected.
        QTest::newRow("no such prefix") << "QQ1ABC" << false;
    }
    void receivedCallsigns()
    {
        QFETCH(QString, word);
        QFETCH(bool, callsign);
        ContestFolder folder;
        Contest contest(folder.files());
        // Looking up JA1ABC first moves the country cursor, so the test can see that isCallsign
        // leaves it where it was.
        contest.countryOf("JA1ABC");
        const int cursor = contest.lookup().cursor(PrefixTable::Country);
        QCOMPARE(contest.isCallsign(word), callsign);
        QCOMPARE(contest.lookup().cursor(PrefixTable::Country), cursor);
    }

    // As the duplicate search judges a typed call, without moving its grid: heard here, or
    // worked anywhere, is a duplicate; heard on another band or mode is elsewhere.
    void callStanding_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("standing");
        QTest::newRow("heard here") << "UA1AAA" << int(CallStanding::Duplicate);
        QTest::newRow("worked, other band") << "UA3BBB" << int(CallStanding::Duplicate);
        QTest::newRow("heard, other band") << "DL1ABC" << int(CallStanding::Elsewhere);
        QTest::newRow("never logged") << "JA1ABC" << int(CallStanding::New);
        QTest::newRow("part of a logged call") << "UA1AA" << int(CallStanding::New);
    }
    void callStanding()
    {
        QFETCH(QString, call);
        QFETCH(int, standing);
        ContestFolder folder;
        Contest contest(folder.files());
        contest.setBand("7");
        contest.setMode("BPSK31");
        // Both saves use BPSK31. UA1AAA is heard on 7, and DL1ABC is heard on 14 working UA3BBB.
        contest.save(entry("UA1AAA", "OH2BH"));
        contest.setBand("14");
        contest.save(entry("DL1ABC", "UA3BBB"));
        // Back on 7: UA1AAA is heard here and UA3BBB is worked elsewhere, both duplicates. DL1ABC
        // was heard only on 14, so it is Elsewhere.
        contest.setBand("7");
        // The heard search fills the store's result grid; standingOf must leave its searchCount
        // unchanged.
        contest.searchHeard("UA1AAA");
        const int shown = contest.store().searchCount();
        QCOMPARE(int(contest.standingOf(call)), standing);
        QCOMPARE(contest.store().searchCount(), shown);
    }
};

// Runs the tests with a core application's event loop and no window system, which is enough for
// the signal spies.
QTEST_GUILESS_MAIN(ContestTest)
#include "tst_Contest.moc"
