// The band and mode following the radio: the band of a frequency by the amateur allocations,
// the log's mode of a radio's mode, the operator's own choice holding until the radio changes,
// and the whole way from hamlib's dummy rig, read on the poller's thread, to the core's band.
#include "ContactFields.h"
#include "Contest.h"
#include "DummyRig.h"
#include "QsoStore.h"
#include "RigPoller.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A core over an empty log; the band and mode need nothing else.
struct LogFolder {
    QTemporaryDir dir;
    LogFolder() { QsoStore::createLog(dir.filePath("orvocontestlog.mdb")); }
    Contest::Files files() const { return {dir.filePath("orvocontestlog.mdb"), dir.path(), dir.filePath("Russia.dom"), dir.filePath("MASTER.SCP")}; }
};

} // namespace

class RadioFollowTest : public QObject {
    Q_OBJECT
private slots:
    // The edges of the ITU Region 1-3 amateur allocations, and the bands the log has none for.
    void bandOfFrequency_data()
    {
        QTest::addColumn<double>("hz");
        QTest::addColumn<QString>("band");
        const std::pair<double, const char *> cases[] = {
            {1'799'999, ""},    {1'800'000, "1.8"}, {1'840'000, "1.8"}, {2'000'000, "1.8"}, {2'000'001, ""},
            {3'499'999, ""},    {3'500'000, "3.5"}, {3'799'000, "3.5"}, {4'000'000, "3.5"}, {5'357'000, ""},
            {6'999'999, ""},    {7'000'000, "7"},   {7'030'000, "7"},   {7'300'000, "7"},   {7'300'001, ""},
            {10'120'000, ""},   {14'000'000, "14"}, {14'074'000, "14"}, {14'350'000, "14"}, {14'350'001, ""},
            {18'100'000, ""},   {21'000'000, "21"}, {21'450'000, "21"}, {21'450'001, ""},   {24'915'000, ""},
            {27'999'999, ""},   {28'000'000, "28"}, {29'700'000, "28"}, {29'700'001, ""},   {145'000'000, ""},
            {0, ""},
        };
        for (const auto &[hz, band] : cases)
            QTest::addRow("%.0f Hz", hz) << hz << QString::fromLatin1(band);
    }
    void bandOfFrequency()
    {
        QFETCH(double, hz);
        QFETCH(QString, band);
        QCOMPARE(contactfields::bandAt(hz), band);
        QVERIFY(band.isEmpty() || contactfields::bands().contains(band));
    }

    void modeOfRig_data()
    {
        QTest::addColumn<QString>("rigMode");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("logged"); // "-": the log's mode stays
        QTest::newRow("CW") << "CW" << "SSB" << "CW";
        QTest::newRow("CW reverse") << "CWR" << "BPSK31" << "CW";
        QTest::newRow("USB") << "USB" << "CW" << "SSB";
        QTest::newRow("LSB") << "LSB" << "RTTY" << "SSB";
        QTest::newRow("AM") << "AM" << "CW" << "SSB";
        QTest::newRow("FM") << "FM" << "CW" << "SSB";
        QTest::newRow("RTTY from CW") << "RTTY" << "CW" << "RTTY";
        QTest::newRow("RTTY reverse from SSB") << "RTTYR" << "SSB" << "RTTY";
        QTest::newRow("RTTY keeps a PSK mode") << "RTTY" << "BPSK63" << "-";
        QTest::newRow("data keeps a digital mode") << "PKTUSB" << "MFSK16" << "-";
        QTest::newRow("data from CW says nothing") << "PKTUSB" << "CW" << "-";
        QTest::newRow("data LSB") << "PKTLSB" << "RTTY" << "-";
        QTest::newRow("no mode told") << "" << "CW" << "-";
    }
    void modeOfRig()
    {
        QFETCH(QString, rigMode);
        QFETCH(QString, current);
        QFETCH(QString, logged);
        const std::optional<QString> mode = contactfields::modeForRig(rigMode, current);
        QCOMPARE(mode.value_or("-"), logged);
    }

    void theOperatorsChoiceHoldsUntilTheRadioChanges()
    {
        LogFolder folder;
        Contest contest(folder.files());
        QSignalSpy modes(&contest, &Contest::modeChanged);
        contest.followRadio(7'030'000, "CW");
        QCOMPARE(contest.band(), QString("7"));
        QCOMPARE(contest.mode(), QString("CW")); // the log's start mode: nothing to change
        contest.followRadio(14'200'000, "USB");
        QCOMPARE(contest.band(), QString("14"));
        QCOMPARE(modes.count(), 1);
        QCOMPARE(modes.last(), (QList<QVariant>{"SSB", Contest::kRadio}));

        // The operator picks 21 and CW in the windows; the radio still on 14 MHz USB.
        contest.setBand("21");
        contest.setMode("CW");
        contest.followRadio(14'210'000, "USB");
        QCOMPARE(contest.band(), QString("21"));
        QCOMPARE(contest.mode(), QString("CW"));
        // Out of the log's bands: the band stays.
        contest.followRadio(10'120'000, "USB");
        QCOMPARE(contest.band(), QString("21"));
        contest.followRadio(28'400'000, "LSB");
        QCOMPARE(contest.band(), QString("28"));
        QCOMPARE(contest.mode(), QString("SSB"));
    }

    void hamlibsDummyRigSetsTheBand()
    {
        LogFolder folder;
        Contest contest(folder.files());
        contest.setMode("SSB");
        QSignalSpy bands(&contest, &Contest::bandChanged);
        contest.radio().start([] { return dummyrig::tunedTo(7'030'000, "CW"); });
        QVERIFY(bands.wait(5000));
        QCOMPARE(contest.band(), QString("7"));
        QCOMPARE(contest.mode(), QString("CW"));
        // The next readings are the same: nothing more is announced.
        QVERIFY(!bands.wait(RigPoller::kIntervalMs + 500));
        QCOMPARE(bands.count(), 1);
    }
};

QTEST_GUILESS_MAIN(RadioFollowTest)
#include "tst_RadioFollow.moc"
