// The check partial's calls over a log: the log's calls join those of the file, a missing file
// is told and the log's calls still listed, and the duplicate mark follows the heard-call
// search's rule (heard here on this band and mode, or worked anywhere).
#include "CheckPartial.h"
#include "QsoStore.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kExcerpt = QStringLiteral(ORVO_SOURCE_DIR "/tests/lookup/fixtures/master-excerpt.scp");

QsoRecord contact(const QString &heard, const QString &worked, const QString &band, const QString &mode)
{
    QsoRecord r;
    r.call1 = heard;
    r.call2 = worked;
    r.QSOBand = band;
    r.mode = mode;
    r.nr1 = "1";
    return r;
}

QStringList marked(const CheckPartial::Matches &m)
{
    QStringList calls;
    for (const CheckPartial::Match &c : m.calls)
        calls << c.call + (c.duplicate ? "*" : "");
    return calls;
}

} // namespace

class CheckPartialTest : public QObject {
    Q_OBJECT
private slots:
    void logCallsAndDuplicates()
    {
        QTemporaryDir dir;
        QsoStore::createLog(dir.filePath("orvocontestlog.mdb"));
        QsoStore store(dir.filePath("orvocontestlog.mdb"));
        store.append(contact("UA1CBA", "UA1WRK", "14", "CW"));
        store.append(contact("UA1ZZ", "DL1ABC", "7", "CW"));
        store.append(contact("UA1AAA", "DL1ABC", "14", "SSB"));
        CheckPartial partial(kExcerpt, store);
        QVERIFY2(partial.source().contains("12 calls of"), qPrintable(partial.source()));
        // UA1CBA heard here; UA1WRK worked (anywhere counts); UA1ZZ heard on 7 only, UA1AAA
        // in SSB only: no duplicates on 14 CW.
        QCOMPARE(marked(partial.find("UA1", "14", "CW", 40)),
                 (QStringList{"UA1AAA", "UA1CBA*", "UA1WRK*", "UA1ZZ", "EA1UA1", "RUA1AB"}));
        QCOMPARE(marked(partial.find("UA1", "7", "CW", 40)),
                 (QStringList{"UA1AAA", "UA1CBA", "UA1WRK*", "UA1ZZ*", "EA1UA1", "RUA1AB"}));
        // A contact stored later brings its calls.
        partial.logged(contact("UA1NEW", "UA1OTH", "14", "CW"));
        QCOMPARE(partial.find("UA1N", "14", "CW", 40).calls.size(), 1);
        QCOMPARE(partial.find("UA1O", "14", "CW", 40).calls.size(), 1);
    }

    void missingFileIsSaidAndTheLogStillServes()
    {
        QTemporaryDir dir;
        QsoStore::createLog(dir.filePath("orvocontestlog.mdb"));
        QsoStore store(dir.filePath("orvocontestlog.mdb"));
        store.append(contact("UA1LOG", "DL1ABC", "14", "CW"));
        CheckPartial partial(dir.filePath("MASTER.SCP"), store);
        QVERIFY2(partial.source().contains("MASTER.SCP is missing"), qPrintable(partial.source()));
        QVERIFY2(partial.source().contains("/usr/share/hamradio-files"), qPrintable(partial.source()));
        QCOMPARE(marked(partial.find("UA1", "14", "CW", 40)), QStringList{"UA1LOG*"});
    }
};

QTEST_GUILESS_MAIN(CheckPartialTest)
#include "tst_CheckPartial.moc"
