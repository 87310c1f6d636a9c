// What the receiver makes of no signal: a minute of white noise, loud or barely above
// the sound card's floor, prints (almost) nothing in any mode with the default squelch,
// and neither noise nor impulses show as a clock error.
#include "Channel.h"
#include "Receiver.h"

#include <QTest>

#include <cmath>
#include <random>

namespace {

constexpr double kMinute = 60.0;
// A sound card's clock is off by a few hundred ppm at most; a readout beyond this is
// the measurement of something that is no signal.
constexpr double kPlausiblePpm = 2000.0;

struct Listening {
    int characters = 0;
    double worstPpm = 0.0;   // the readout farthest from zero, as the window would show it
    double lastPpm = 0.0;
};

Listening listen(const QString &mode, double baud, const std::vector<float> &audio)
{
    digimode::Receiver receiver;
    receiver.setMode(mode.toStdString());
    receiver.demodulator().setSpeed(baud);
    receiver.demodulator().setCarrier(1500.0);
    Listening heard;
    receiver.setCharSink([&heard](unsigned char) { ++heard.characters; });
    // Half a second at a time, as the window reads the clock at every few frames.
    const std::size_t step = std::size_t(digimode::kSampleRate / 2);
    for (std::size_t i = 0; i < audio.size(); i += step) {
        receiver.process(audio.data() + i, std::min(step, audio.size() - i));
        heard.lastPpm = receiver.clockErrorPpm();
        if (std::abs(heard.lastPpm) > std::abs(heard.worstPpm))
            heard.worstPpm = heard.lastPpm;
    }
    return heard;
}

void modes()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<double>("baud");
    QTest::newRow("bpsk31") << "bpsk" << 31.25;
    QTest::newRow("bpsk63") << "bpsk" << 62.5;
    QTest::newRow("bpsk125") << "bpsk" << 125.0;
    QTest::newRow("qpsk31") << "qpsk" << 31.25;
    QTest::newRow("rtty45 upper") << "rtty-U" << 45.45;
    QTest::newRow("mfsk8 upper") << "mfsk-U" << 7.8125;
    QTest::newRow("mfsk16 upper") << "mfsk-U" << 15.625;
    QTest::newRow("mfsk32 upper") << "mfsk-U" << 31.25;
}

} // namespace

class NoiseTest : public QObject {
    Q_OBJECT
private slots:
    void noisePrintsNothing_data();
    void noisePrintsNothing();
    void impulsesShowNoClockError_data() { modes(); }
    void impulsesShowNoClockError();
};

void NoiseTest::noisePrintsNothing_data()
{
    modes();
}

void NoiseTest::noisePrintsNothing()
{
    QFETCH(QString, mode);
    QFETCH(double, baud);
    // A busy band's noise, and a quiet band's three steps of a 16-bit converter.
    for (const double rms : {0.1, 1e-4}) {
        const Listening heard = listen(mode, baud, testsignal::whiteNoise(kMinute, rms, rms > 0.01 ? 7 : 8));
        qInfo("%s, noise at %g rms: %d characters, clock readout up to %+.0f ppm", QTest::currentDataTag(), rms,
              heard.characters, heard.worstPpm);
        QVERIFY2(heard.characters <= 5, qPrintable(QString::number(heard.characters)));
        QVERIFY2(std::abs(heard.worstPpm) <= kPlausiblePpm, qPrintable(QString::number(heard.worstPpm)));
        QCOMPARE(heard.lastPpm, 0.0);
    }
}

void NoiseTest::impulsesShowNoClockError()
{
    QFETCH(QString, mode);
    QFETCH(double, baud);
    const Listening heard = listen(mode, baud, testsignal::clicks(20.0, 5.0, 11));
    qInfo("%s, impulses: %d characters, clock readout up to %+.0f ppm", QTest::currentDataTag(), heard.characters,
          heard.worstPpm);
    QVERIFY2(std::abs(heard.worstPpm) <= kPlausiblePpm, qPrintable(QString::number(heard.worstPpm)));
    QCOMPARE(heard.lastPpm, 0.0);
}

QTEST_GUILESS_MAIN(NoiseTest)
#include "tst_noise.moc"
