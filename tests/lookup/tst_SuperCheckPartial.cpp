// The check partial's calls: read from an excerpt of MASTER.SCP, those starting with the
// fragment first and each group in order, the limit, calls added later, and a missing file.
#include "SuperCheckPartial.h"

#include <QTest>

namespace {

// The fixture is read from the source tree, not from the build directory.
const QString kExcerpt = QStringLiteral(ORVO_SOURCE_DIR "/tests/lookup/fixtures/master-excerpt.scp");

// Each call returns a freshly loaded object, so no test sees another test's added calls. load
// returns an empty string on success; any problem aborts the whole test run through qFatal.
SuperCheckPartial excerpt()
{
    SuperCheckPartial scp;
    const QString problem = scp.load(kExcerpt);
    if (!problem.isEmpty())
        qFatal("%s", qPrintable(problem));
    return scp;
}

} // namespace

class SuperCheckPartialTest : public QObject {
    Q_OBJECT
private slots:
    void readsEveryCallOnce()
    {
        // Comments are left out, blanks dropped, a call listed twice kept once.
        QCOMPARE(excerpt().size(), 12);
    }

    // limit caps the number of calls returned. more is true only when matches were cut off: with
    // exactly 5 matches, a limit of 5 gives false.
    void find_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("more");
        // Calls that begin with the fragment come first in sorted order. Calls that contain it
        // further in follow, also sorted.
        QTest::newRow("starting ones first, then the others")
            << "UA1" << 20 << QStringList{"UA1AAA", "UA1CBA", "UA1ZZ", "EA1UA1", "RUA1AB"} << false;
        QTest::newRow("typed in lower case") << "ua1" << 20 << QStringList{"UA1AAA", "UA1CBA", "UA1ZZ", "EA1UA1", "RUA1AB"} << false;
        QTest::newRow("limit within the starting ones") << "UA1" << 2 << QStringList{"UA1AAA", "UA1CBA"} << true;
        QTest::newRow("limit within the others") << "UA1" << 4 << QStringList{"UA1AAA", "UA1CBA", "UA1ZZ", "EA1UA1"} << true;
        QTest::newRow("limit just reached") << "UA1" << 5 << QStringList{"UA1AAA", "UA1CBA", "UA1ZZ", "EA1UA1", "RUA1AB"} << false;
        // A one-character fragment finds nothing, while two characters ("1A") already do.
        QTest::newRow("one character finds nothing") << "U" << 20 << QStringList{} << false;
        QTest::newRow("whole call") << "W1AW" << 20 << QStringList{"W1AW"} << false;
        // The fragment occurs only inside these calls, never at their start, so all five fall in
        // the second group.
        QTest::newRow("only inside calls") << "1A" << 20 << QStringList{"9A1A", "DL1ABC", "RUA1AB", "UA1AAA", "W1AW"} << false;
        QTest::newRow("the line read without its blanks") << "A3L" << 20 << QStringList{"UA3LOW"} << false;
        QTest::newRow("found nowhere") << "ZZZ" << 20 << QStringList{} << false;
        QTest::newRow("no call spans two lines") << "ZUA" << 20 << QStringList{} << false;
    }
    void find()
    {
        QFETCH(QString, typed);
        QFETCH(int, limit);
        QFETCH(QStringList, calls);
        QFETCH(bool, more);
        const SuperCheckPartial::Found found = excerpt().find(typed, limit);
        QCOMPARE(found.calls, calls);
        QCOMPARE(found.more, more);
    }

    // add trims blanks and upper-cases, so " ua1bbb " becomes UA1BBB. UA1AAA is already present
    // and is not counted again: 12 + 3 new calls = 15. In the second group, "0A0UA1" sorts before
    // "EA1UA1" because digits sort before letters.
    void addedCallsTakeTheirPlace()
    {
        SuperCheckPartial scp = excerpt();
        scp.add(" ua1bbb ");
        scp.add("UA1AAA");
        scp.add("ZZ1UA1");
        scp.add("0A0UA1");
        QCOMPARE(scp.size(), 15);
        QCOMPARE(scp.find("UA1", 20).calls,
                 (QStringList{"UA1AAA", "UA1BBB", "UA1CBA", "UA1ZZ", "0A0UA1", "EA1UA1", "RUA1AB", "ZZ1UA1"}));
        // A file read after the log's calls keeps them.
        SuperCheckPartial fromLog;
        // The empty string is dropped, and the duplicate UA1LOG is kept once.
        fromLog.add(QStringList{"UA1LOG", " ua1key", "UA1LOG", ""});
        QCOMPARE(fromLog.find("UA1", 20).calls, (QStringList{"UA1KEY", "UA1LOG"}));
        QVERIFY(fromLog.load(kExcerpt).isEmpty());
        // Loading the file merges its calls with those added before, in one sorted order. With a
        // limit of 3, the result is UA1AAA and UA1CBA from the file, then UA1KEY from the log.
        QCOMPARE(fromLog.find("UA1", 3).calls, (QStringList{"UA1AAA", "UA1CBA", "UA1KEY"}));
    }

    void missingFileIsTold()
    {
        SuperCheckPartial scp;
        scp.add("UA1LOG");
        // A failed load returns a message naming the path and keeps the calls that were already
        // added.
        const QString problem = scp.load("/nonexistent/MASTER.SCP");
        QVERIFY2(problem.contains("/nonexistent/MASTER.SCP"), qPrintable(problem));
        QCOMPARE(scp.find("UA1", 20).calls, QStringList{"UA1LOG"});
    }
};

QTEST_GUILESS_MAIN(SuperCheckPartialTest)
#include "tst_SuperCheckPartial.moc"
