// RTTY through the channel: text, tuning, clock and the receiver's estimates.
#include "Reception.h"
#include "RttyModulator.h"

#include <QTest>

using digimode::Sideband;

namespace {

const std::string kText = "CQ TEST DE UA1XYZ UA1XYZ K 599 017 RR TU 5NN 73 -?/ THE QUICK BROWN FOX JUMPS ";

struct Run {
    std::string text;
    double snrEstimate;
    double clockPpm;
    double carrier;
};

// Passes the keyed audio through the channel, then decodes it with a receiver always started at
// 1500 Hz, whatever carrier the sender used. The estimates are read only after every sample has
// been decoded, so they are the receiver's final readings, not its first ones.
Run receive(const std::vector<float> &keyed, double baud, Sideband sideband, const fsktest::Channel &channel,
            int filter = 0, bool afc = true)
{
    const auto samples = fsktest::through(keyed, channel);
    auto rx = digimode::makeRttyDemodulator(sideband);
    rx->setSpeed(baud);
    // Fixed on purpose: the sender's offset from 1500 Hz is what AFC has to find, and with AFC off
    // the carrier must stay here.
    rx->setCarrier(1500.0);
    rx->setAfc(afc);
    rx->setFilter(filter);
    Run r;
    r.text = fsktest::receive(*rx, samples);
    r.snrEstimate = rx->signalToNoiseDb();
    r.clockPpm = rx->clockErrorPpm();
    r.carrier = rx->carrier();
    return r;
}

// Builds the RTTY signal at 1500 Hz plus offsetHz and decodes it at the same baud and sideband.
// For example, an offset of -40 keys the signal at 1460 Hz while the receiver still starts at
// 1500.
Run run(const std::string &text, double baud, Sideband sideband, double offsetHz, const fsktest::Channel &channel,
        int filter = 0, bool afc = true, double stopBits = 1.5)
{
    testsignal::RttySettings tx;
    tx.baud = baud;
    tx.sideband = sideband;
    tx.carrier = 1500.0 + offsetHz;
    tx.stopBits = stopBits;
    return receive(testsignal::rttySignal(text, tx), baud, sideband, channel, filter, afc);
}

} // namespace

class RttyReceiveTest : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void resumesAfterAPause();
    void squelchLetsTheStartThrough_data();
    void squelchLetsTheStartThrough();
    void lineEndsAndFigures();
    void measuresTheClock_data();
    void measuresTheClock();
    void estimatesSignalToNoise_data();
    void estimatesSignalToNoise();
    void afcOffHoldsTheCarrier();
};

// Offset is in hertz from 1500 and ppm is the channel's clock error. Filter is the receiver's
// filter setting, with 0 as the default. A maxCer of 0 demands the exact text; any other value is
// an upper bound on the character error rate.
void RttyReceiveTest::roundTrip_data()
{
    QTest::addColumn<double>("baud");
    QTest::addColumn<Sideband>("sideband");
    QTest::addColumn<double>("snr");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("ppm");
    QTest::addColumn<int>("filter");
    QTest::addColumn<double>("maxCer");
    QTest::addColumn<double>("stopBits");
    QTest::newRow("45.45 upper") << 45.45 << Sideband::Upper << 15.0 << 0.0 << 0.0 << 0 << 0.0 << 1.5;
    QTest::newRow("45.45 lower") << 45.45 << Sideband::Lower << 15.0 << 0.0 << 0.0 << 0 << 0.0 << 1.5;
    QTest::newRow("50 upper") << 50.0 << Sideband::Upper << 15.0 << 0.0 << 0.0 << 0 << 0.0 << 1.5;
    QTest::newRow("75 lower") << 75.0 << Sideband::Lower << 15.0 << 0.0 << 0.0 << 0 << 0.0 << 1.5;
    QTest::newRow("40 Hz high, AFC") << 45.45 << Sideband::Upper << 10.0 << 40.0 << 0.0 << 0 << 0.0 << 1.5;
    QTest::newRow("40 Hz low, AFC") << 45.45 << Sideband::Lower << 10.0 << -40.0 << 0.0 << 0 << 0.0 << 1.5;
    QTest::newRow("75 baud 40 Hz off") << 75.0 << Sideband::Upper << 10.0 << -40.0 << 0.0 << 0 << 0.0 << 1.5;
    // A negative clock error squeezes the signal (positive stretches it), so the sender here
    // sounds fast.
    QTest::newRow("sender fast") << 45.45 << Sideband::Upper << 10.0 << 0.0 << -200.0 << 0 << 0.0 << 1.5;
    QTest::newRow("sender slow") << 50.0 << Sideband::Lower << 10.0 << 0.0 << 200.0 << 0 << 0.0 << 1.5;
    QTest::newRow("narrow filter 1") << 45.45 << Sideband::Upper << 10.0 << 10.0 << 0.0 << 1 << 0.0 << 1.5;
    QTest::newRow("narrow filter 2") << 75.0 << Sideband::Upper << 10.0 << 0.0 << 0.0 << 2 << 0.0 << 1.5;
    QTest::newRow("narrowest filter") << 45.45 << Sideband::Lower << 10.0 << -10.0 << 0.0 << 3 << 0.0 << 1.5;
    // Weak: S/N in 2500 Hz, a few errors allowed.
    QTest::newRow("45.45 at -5 dB") << 45.45 << Sideband::Upper << -5.0 << 15.0 << 100.0 << 0 << 0.05 << 1.5;
    QTest::newRow("75 at -3 dB") << 75.0 << Sideband::Lower << -3.0 << -15.0 << -100.0 << 0 << 0.06 << 1.5;
    // Senders with other stop lengths: the rhythm is learnt.
    QTest::newRow("one stop bit") << 45.45 << Sideband::Upper << 10.0 << 0.0 << 0.0 << 0 << 0.0 << 1.0;
    QTest::newRow("two stop bits") << 50.0 << Sideband::Lower << 10.0 << 0.0 << 0.0 << 0 << 0.0 << 2.0;
    QTest::newRow("one stop bit at -5 dB") << 45.45 << Sideband::Upper << -5.0 << 0.0 << 0.0 << 0 << 0.05 << 1.0;
}

// The text is sent twice so that the receiver's settling time falls in the first copy, while the
// whole of both copies is still scored.
void RttyReceiveTest::roundTrip()
{
    QFETCH(double, baud);
    QFETCH(Sideband, sideband);
    QFETCH(double, snr);
    QFETCH(double, offset);
    QFETCH(double, ppm);
    QFETCH(int, filter);
    QFETCH(double, maxCer);
    QFETCH(double, stopBits);
    fsktest::Channel channel;
    channel.snrDb = snr;
    channel.clockPpm = ppm;
    const std::string text = kText + kText;
    const Run r = run(text, baud, sideband, offset, channel, filter, true, stopBits);
    const double cer = testsignal::characterErrorRate(text, r.text);
    // A bound of zero switches to a full string comparison, so the failure message shows the exact
    // difference rather than a rate.
    if (maxCer == 0.0)
        QCOMPARE(QString::fromStdString(r.text), QString::fromStdString(text));
    else
        QVERIFY2(cer <= maxCer, qPrintable(QStringLiteral("CER %1: %2").arg(cer).arg(QString::fromStdString(r.text))));
    // AFC must end within 3 Hz of the transmitted carrier on every row. For example, an offset of
    // 40 passes only for a final carrier between 1537 and 1543 Hz.
    QVERIFY2(std::abs(r.carrier - (1500.0 + offset)) < 3.0, qPrintable(QString::number(r.carrier)));
}

void RttyReceiveTest::resumesAfterAPause()
{
    // A sender pauses on mark, then goes on at its own time: the receiver's rhythm must
    // not carry over the pause.
    testsignal::RttySettings tx;
    // With no idle after its text, the first part ends on its last character, and the pause
    // follows at once.
    tx.idleAfter = 0;
    std::vector<float> keyed = testsignal::rttySignal("CQ CQ DE UA1XYZ ", tx);
    // At 45.45 baud, 0.37 / baud is 0.37 of a bit. The restart therefore lands off the old bit
    // grid, so a rhythm carried over from before the pause would sample at the wrong times.
    const double seconds = 1.3 + 0.37 / tx.baud; // not a whole number of bits
    double phase = 0.0;
    // A steady tone at the carrier plus 85 Hz is the mark held during the pause; the phase
    // accumulates sample by sample.
    for (int n = 0; n < int(seconds * testsignal::kSampleRate); ++n) {
        keyed.push_back(tx.amplitude * float(std::sin(phase)));
        phase += 2.0 * M_PI * (tx.carrier + 85.0) / testsignal::kSampleRate;
    }
    // Keying starts right after the pause, and the second part gets idle after its text.
    tx.idleBefore = 0;
    tx.idleAfter = 3;
    const auto rest = testsignal::rttySignal("UA1XYZ K", tx);
    keyed.insert(keyed.end(), rest.begin(), rest.end());
    fsktest::Channel channel;
    channel.snrDb = 10.0;
    const Run r = receive(keyed, tx.baud, Sideband::Upper, channel);
    // The expected text is simply both parts joined: "CQ CQ DE UA1XYZ " followed by "UA1XYZ K".
    QCOMPARE(QString::fromStdString(r.text), QStringLiteral("CQ CQ DE UA1XYZ UA1XYZ K"));
}

void RttyReceiveTest::squelchLetsTheStartThrough_data()
{
    QTest::addColumn<double>("snr");
    QTest::addColumn<double>("maxCer");
    QTest::newRow("0 dB") << 0.0 << 0.05;
    QTest::newRow("-6 dB") << -6.0 << 0.05;
}

// A station that keys up with a single idle character, after ten seconds of noise: the
// noise prints (almost) nothing, and the characters decoded while the S/N reading still
// rises are not lost. Without a squelch the noise alone makes a CER of 30 %. (The bound
// is the squelch's: what the noise decodes to in the last moment before the S/N reading
// opens it still shows, a few characters.)
void RttyReceiveTest::squelchLetsTheStartThrough()
{
    QFETCH(double, snr);
    QFETCH(double, maxCer);
    testsignal::RttySettings tx;
    tx.idleBefore = 1;
    const std::string text = kText + kText;
    fsktest::Channel channel;
    channel.snrDb = snr;
    // Ten seconds of noise alone reach the receiver before the signal does.
    channel.leadInSeconds = 10.0;
    const Run r = receive(testsignal::rttySignal(text, tx), tx.baud, Sideband::Upper, channel);
    const double cer = testsignal::characterErrorRate(text, r.text);
    QVERIFY2(cer <= maxCer, qPrintable(QStringLiteral("CER %1: %2").arg(cer).arg(QString::fromStdString(r.text))));
}

void RttyReceiveTest::lineEndsAndFigures()
{
    // CR and LF come through as themselves; figures survive a line end, not a space.
    const std::string text = "RST 599\r\nNR 001\r\n";
    // A default-constructed channel, with its default settings, so the test exercises only
    // carriage returns, line feeds and figures.
    const Run r = run(text, 45.45, Sideband::Upper, 0.0, fsktest::Channel{});
    QCOMPARE(QString::fromStdString(r.text), QString::fromStdString(text));
}

void RttyReceiveTest::measuresTheClock_data()
{
    QTest::addColumn<double>("ppm");
    QTest::newRow("stretched 200 ppm") << 200.0;
    QTest::newRow("squeezed 200 ppm") << -200.0;
    QTest::newRow("exact") << 0.0;
}

// Three copies give a long run over which to measure the clock. The tolerance of 60 ppm is small
// beside the ±200 ppm rows, so a wrong sign fails.
void RttyReceiveTest::measuresTheClock()
{
    QFETCH(double, ppm);
    fsktest::Channel channel;
    channel.snrDb = 20.0;
    channel.clockPpm = ppm;
    const Run r = run(kText + kText + kText, 45.45, Sideband::Upper, 0.0, channel);
    // The channel's clock error comes back with its sign: positive, stretched.
    QVERIFY2(std::abs(r.clockPpm - ppm) < 60.0, qPrintable(QString::number(r.clockPpm)));
}

void RttyReceiveTest::estimatesSignalToNoise_data()
{
    QTest::addColumn<double>("snr");
    QTest::newRow("-6 dB") << -6.0;
    QTest::newRow("0 dB") << 0.0;
    QTest::newRow("10 dB") << 10.0;
}

// A single copy of the text on the lower sideband; the S/N estimate must come within 1.5 dB of the
// channel's setting.
void RttyReceiveTest::estimatesSignalToNoise()
{
    QFETCH(double, snr);
    fsktest::Channel channel;
    channel.snrDb = snr;
    const Run r = run(kText, 45.45, Sideband::Lower, 0.0, channel);
    QVERIFY2(std::abs(r.snrEstimate - snr) < 1.5, qPrintable(QString::number(r.snrEstimate)));
}

void RttyReceiveTest::afcOffHoldsTheCarrier()
{
    fsktest::Channel channel;
    channel.snrDb = 10.0;
    // The sender sits 30 Hz off with AFC turned off. Only the carrier is checked here, not the
    // text.
    const Run r = run(kText, 45.45, Sideband::Upper, 30.0, channel, 0, false);
    // For doubles, QCOMPARE uses a fuzzy comparison, so any real drift from 1500 Hz fails.
    QCOMPARE(r.carrier, 1500.0);
}

// Runs the tests without creating a QApplication.
QTEST_APPLESS_MAIN(RttyReceiveTest)
#include "RttyReceiveTest.moc"
