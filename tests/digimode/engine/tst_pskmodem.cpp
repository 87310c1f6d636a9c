// Round trips through the PSK modems: test transmitter, channel, demodulator.
#include "Channel.h"
#include "Demodulator.h"
#include "PskModulator.h"

#include <QTest>

#include <cmath>
#include <random>

namespace {

std::string receive(digimode::Demodulator &demodulator, const std::vector<float> &audio)
{
    std::string text;
    demodulator.setCharSink([&](unsigned char c) { text.push_back(char(c)); });
    for (std::size_t i = 0; i < audio.size(); i += 512)
        demodulator.process(audio.data() + i, std::min<std::size_t>(512, audio.size() - i));
    // Silence after the signal lets the decoders' delay run out.
    const auto quiet = testsignal::silence(4.0);
    demodulator.process(quiet.data(), quiet.size());
    return text;
}

const std::string kMessage = "\rCQ TEST UA1ABC UA1ABC 599 001 de RN3XYZ k\r";

} // namespace

class PskModemTest : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void afcPullsCarrier_data();
    void afcPullsCarrier();
    void qpskHoldsItsCarrier();
};

void PskModemTest::roundTrip_data()
{
    QTest::addColumn<bool>("quadrature");
    QTest::addColumn<double>("baud");
    QTest::addColumn<double>("snrDb");
    QTest::addColumn<double>("offsetHz");
    QTest::addColumn<double>("ppm");
    QTest::addColumn<double>("maxCer");
    QTest::addColumn<bool>("quarterTurnsReversed");
    // Comfortable signals must come out exact.
    QTest::newRow("bpsk31 clean") << false << 31.25 << 20.0 << 0.0 << 0.0 << 0.0 << false;
    QTest::newRow("bpsk63 +10dB, 4 Hz off, +200ppm") << false << 62.5 << 10.0 << 4.0 << 200.0 << 0.0 << false;
    QTest::newRow("bpsk125 +5dB, -3 Hz off, -200ppm") << false << 125.0 << 5.0 << -3.0 << -200.0 << 0.0 << false;
    QTest::newRow("bpsk250 +10dB") << false << 250.0 << 10.0 << 0.0 << 100.0 << 0.0 << false;
    QTest::newRow("qpsk31 +10dB, 2 Hz off") << true << 31.25 << 10.0 << 2.0 << 150.0 << 0.0 << false;
    QTest::newRow("qpsk63 +10dB") << true << 62.5 << 10.0 << 0.0 << -150.0 << 0.0 << false;
    QTest::newRow("qpsk125 +10dB") << true << 125.0 << 10.0 << -2.0 << 0.0 << 0.0 << false;
    QTest::newRow("qpsk250 +10dB") << true << 250.0 << 10.0 << 0.0 << 0.0 << 0.0 << false;
    // QPSK from a sender whose quarter turns go the other way (the other sideband).
    QTest::newRow("qpsk31 +10dB, turns reversed") << true << 31.25 << 10.0 << 1.0 << 100.0 << 0.0 << true;
    QTest::newRow("qpsk125 +10dB, turns reversed") << true << 125.0 << 10.0 << 0.0 << -100.0 << 0.0 << true;
    // Hard signals: a few errors allowed.
    QTest::newRow("bpsk31 -10dB") << false << 31.25 << -10.0 << 1.0 << 200.0 << 0.05 << false;
    QTest::newRow("qpsk31 -10dB") << true << 31.25 << -10.0 << -1.0 << -200.0 << 0.05 << false;
    QTest::newRow("qpsk31 -10dB, turns reversed") << true << 31.25 << -10.0 << 1.0 << 200.0 << 0.05 << true;
}

void PskModemTest::roundTrip()
{
    QFETCH(bool, quadrature);
    QFETCH(double, baud);
    QFETCH(double, snrDb);
    QFETCH(double, offsetHz);
    QFETCH(double, ppm);
    QFETCH(double, maxCer);
    QFETCH(bool, quarterTurnsReversed);

    testsignal::PskSignal signal;
    signal.carrierHz = 1500.0 + offsetHz;
    signal.baud = baud;
    signal.quadrature = quadrature;
    signal.quarterTurnsReversed = quarterTurnsReversed;
    signal.idleSeconds = 2.0;
    auto audio = testsignal::modulatePsk(kMessage, signal);
    testsignal::addNoise(audio, snrDb, 7);
    audio = testsignal::withClockError(audio, ppm);

    auto demodulator = digimode::makePskDemodulator(quadrature);
    demodulator->setSpeed(baud);
    demodulator->setCarrier(1500.0);
    demodulator->setAfc(true);
    const std::string received = receive(*demodulator, audio);
    const double cer = testsignal::characterErrorRate(kMessage, received);
    if (maxCer == 0.0)
        QCOMPARE(QString::fromStdString(received), QString::fromStdString(kMessage));
    else
        QVERIFY2(cer <= maxCer, qPrintable(QStringLiteral("CER %1, got \"%2\"").arg(cer).arg(QString::fromStdString(received))));
}

void PskModemTest::afcPullsCarrier_data()
{
    QTest::addColumn<bool>("quadrature");
    QTest::addColumn<double>("offsetHz");
    // The search reaches most of a symbol rate (25 Hz at 31.25 baud), no further: the
    // next station on a crowded band may be 60 Hz away.
    QTest::newRow("bpsk +22 Hz") << false << 22.0;
    QTest::newRow("bpsk -20 Hz") << false << -20.0;
    QTest::newRow("qpsk +20 Hz") << true << 20.0;
}

void PskModemTest::afcPullsCarrier()
{
    QFETCH(bool, quadrature);
    QFETCH(double, offsetHz);
    testsignal::PskSignal signal;
    signal.carrierHz = 1200.0 + offsetHz;
    signal.quadrature = quadrature;
    signal.idleSeconds = 3.0;
    auto audio = testsignal::modulatePsk(kMessage, signal);
    testsignal::addNoise(audio, 0.0, 3);

    auto demodulator = digimode::makePskDemodulator(quadrature);
    demodulator->setCarrier(1200.0);
    demodulator->setAfc(true);
    const std::string received = receive(*demodulator, audio);
    QVERIFY2(std::abs(demodulator->carrier() - signal.carrierHz) < 1.0,
             qPrintable(QString::number(demodulator->carrier())));
    QCOMPARE(QString::fromStdString(received), QString::fromStdString(kMessage));
}

// Keyed at the symbol rate, QPSK's fourth power shows beside its line weaker side lines a
// quarter of the symbol rate off, where a false lock would put the line. The search that
// pulls the carrier off a false lock must not take one for it: on this strong signal (a
// draw of the CER bench) it once moved the locked carrier there in the middle of the
// over, and a third of the text came out as garbage.
void PskModemTest::qpskHoldsItsCarrier()
{
    const std::string message = testsignal::mixedText();
    testsignal::PskSignal signal;
    signal.carrierHz = 894.813185592678;
    signal.baud = 125.0;
    signal.quadrature = true;
    signal.idleSeconds = 64.0 / signal.baud;
    auto audio = testsignal::modulatePsk(message, signal);
    testsignal::addNoise(audio, -2.0, 3974050036u);
    audio = testsignal::withClockError(audio, 100.94832992669524);

    auto demodulator = digimode::makePskDemodulator(true);
    demodulator->setSpeed(signal.baud);
    demodulator->setCarrier(892.91199729235348);
    demodulator->setAfc(true);
    const std::string received = receive(*demodulator, audio);
    QVERIFY2(testsignal::characterErrorRate(message, received) <= 0.005,
             qPrintable(QStringLiteral("got \"%1\"").arg(QString::fromStdString(received))));
}

QTEST_GUILESS_MAIN(PskModemTest)
#include "tst_pskmodem.moc"
