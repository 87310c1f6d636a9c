// The poller on its thread over hamlib's dummy rig: what it reads, a rig that does not open
// tried again each second, a network rig (rigctld) that goes away and comes back, a new rig
// replacing the old one's readings, hamlib's model list.
#include "DummyRig.h"
#include "RigModels.h"
#include "RigPoller.h"
#include "Rigctld.h"

#include <QSignalSpy>
#include <QTest>

// Each test owns its RigPoller, and QSignalSpy collects the reading, lost and off signals emitted
// across threads.
class RigPollerTest : public QObject {
    Q_OBJECT
private slots:
    void readsTheRig_data()
    {
        QTest::addColumn<double>("frequencyHz");
        QTest::addColumn<QString>("mode");
        QTest::newRow("40 m CW") << 7'030'000.0 << "CW";
        QTest::newRow("20 m USB") << 14'200'000.0 << "USB";
        QTest::newRow("80 m data") << 3'580'000.0 << "PKTUSB";
        QTest::newRow("2 m FM") << 145'500'000.0 << "FM";
    }
    void readsTheRig()
    {
        QFETCH(double, frequencyHz);
        QFETCH(QString, mode);
        RigPoller poller;
        QSignalSpy readings(&poller, &RigPoller::reading);
        // start() takes a factory that builds the rig on the poller's thread. The lambda captures
        // by value because it outlives this frame's use of the data.
        poller.start([=] { return dummyrig::tunedTo(frequencyHz, mode.toLatin1().constData()); });
        QVERIFY(readings.wait(5000));
        // A reading carries the frequency in Hz, then hamlib's mode name.
        QCOMPARE(readings.first().at(0).toDouble(), frequencyHz);
        QCOMPARE(readings.first().at(1).toString(), mode);
        QVERIFY(poller.isRunning());
    }

    void aRigThatDoesNotOpenIsTriedAgain()
    {
        RigPoller poller;
        QSignalSpy readings(&poller, &RigPoller::reading);
        QSignalSpy lost(&poller, &RigPoller::lost);
        // The counter is touched only on the poller's thread, never read by the test.
        int tries = 0; // on the poller's thread only
        poller.start([&tries]() -> std::unique_ptr<Rig> {
            if (++tries <= 2)
                throw RigError(QStringLiteral("the rig is off"));
            return dummyrig::tunedTo(21'050'000, "CW");
        });
        // Two failed tries at about one second apart, then a reading: the 10 s wait covers that.
        QVERIFY(readings.wait(10'000));
        QCOMPARE(lost.count(), 2);
        QCOMPARE(lost.at(0).at(0).toString(), QString("the rig is off"));
        QCOMPARE(readings.first().at(0).toDouble(), 21'050'000.0);
    }

    void aNetworkRigThatGoesAwayIsLostAndTakenUpAgain()
    {
        Rigctld rigctld;
        QVERIFY(rigctld.start());
        QCOMPARE(rigctld.command("F 7030000"), QByteArray("RPRT 0"));
        RigPoller poller;
        QSignalSpy readings(&poller, &RigPoller::reading);
        QSignalSpy lost(&poller, &RigPoller::lost);
        // Model 2 is hamlib's network rig, pointed at the daemon's host:port with the default rate
        // 0.
        poller.configure({2, rigctld.address(), 0});
        // QTRY turns the event loop so that queued signals from the poller's thread reach the
        // spies.
        QTRY_VERIFY_WITH_TIMEOUT(!readings.isEmpty(), 5000);
        QCOMPARE(readings.last().at(0).toDouble(), 7'030'000.0);
        QCOMPARE(lost.count(), 0);

        rigctld.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!lost.isEmpty(), 5000);
        const QString why = lost.first().at(0).toString();
        // The lost text names hamlib's network rig and the address it could not reach.
        QVERIFY2(why.startsWith("Hamlib NET rigctl on " + rigctld.address()), qPrintable(why));

        // The daemon restarts on the same port, and the new frequency proves that the poller reads
        // the new process.
        QVERIFY(rigctld.start());
        QCOMPARE(rigctld.command("F 14020000"), QByteArray("RPRT 0"));
        readings.clear();
        QTRY_VERIFY_WITH_TIMEOUT(!readings.isEmpty() && readings.last().at(0).toDouble() == 14'020'000.0, 5000);
    }

    void anUnknownModelIsLost()
    {
        RigPoller poller;
        QSignalSpy lost(&poller, &RigPoller::lost);
        // An unknown model number is reported through lost with a message naming it.
        poller.configure({987654, QString(), 0});
        QVERIFY(lost.wait(5000));
        QVERIFY2(lost.first().at(0).toString().contains("no rig model 987654"), qPrintable(lost.first().at(0).toString()));
    }

    void noModelIsNoRadio()
    {
        RigPoller poller;
        QSignalSpy readings(&poller, &RigPoller::reading);
        QSignalSpy off(&poller, &RigPoller::off);
        poller.start([] { return dummyrig::tunedTo(7'030'000, "CW"); });
        poller.configure({0, "/dev/ttyUSB0", 9600});
        // off is counted straight after configure, without waiting, so model 0 stops the poller at
        // once; the port and rate are ignored.
        QCOMPARE(off.count(), 1);
        QVERIFY(!poller.isRunning());
        // What the stopped rig read is not told any more.
        QVERIFY(!readings.wait(2 * RigPoller::kIntervalMs));
    }

    void aNewRigReplacesTheOld()
    {
        RigPoller poller;
        QSignalSpy readings(&poller, &RigPoller::reading);
        poller.start([] { return dummyrig::tunedTo(7'030'000, "CW"); });
        poller.start([] { return dummyrig::tunedTo(14'020'000, "CW"); });
        QVERIFY(readings.wait(5000));
        // After the first reading, one more interval plus 200 ms gives any reading from the first
        // rig time to arrive; every reading must come from the second rig.
        QTest::qWait(RigPoller::kIntervalMs + 200);
        for (const QList<QVariant> &r : readings)
            QCOMPARE(r.at(0).toDouble(), 14'020'000.0);
    }

    void hamlibsModelList()
    {
        const QList<RigModel> &models = rigmodels::all();
        // Besides the count and the two Hamlib models, only the order by maker, ignoring case, is
        // checked; the order of names within a maker is not.
        QVERIFY(models.size() > 100);
        auto find = [&models](int number) {
            for (const RigModel &m : models)
                if (m.number == number)
                    return m.maker + '|' + m.name;
            return QString();
        };
        QCOMPARE(find(1), QString("Hamlib|Dummy"));
        QCOMPARE(find(2), QString("Hamlib|NET rigctl"));
        for (qsizetype i = 1; i < models.size(); ++i)
            QVERIFY(QString::compare(models[i - 1].maker, models[i].maker, Qt::CaseInsensitive) <= 0);
    }
};

QTEST_GUILESS_MAIN(RigPollerTest)
#include "tst_RigPoller.moc"
