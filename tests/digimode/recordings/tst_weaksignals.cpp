// Weak signals from the independent transmitter: a reference recording with seeded white
// noise (S/N in 2500 Hz), the receiver tuned 10 Hz off with AFC on, as an operator's click
// leaves it. The rows are noise draws on which the receiver once lost a whole over: a
// QPSK preamble the frequency search missed, or a line in the data that tuned it off after
// the squelch shut for a moment; or an RTTY over ended in garbage framed from the noise
// after it; or an MFSK over lost the characters whose own few bits read faintly.
#include "Channel.h"
#include "NoisyRecording.h"
#include "RecordingText.h"

#include <QTest>

namespace {

const std::string kFolder = ORVO_SOURCE_DIR "/tests/digimode/recordings/";

} // namespace

class WeakSignalsTest : public QObject {
    Q_OBJECT
private slots:
    void readsThroughNoise_data();
    void readsThroughNoise();
};

void WeakSignalsTest::readsThroughNoise_data()
{
    QTest::addColumn<QString>("stem");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<double>("baud");
    QTest::addColumn<double>("snrDb");
    QTest::addColumn<double>("tuningOffHz");
    QTest::addColumn<uint>("seed");
    QTest::addColumn<double>("maxCer");
    QTest::addColumn<QString>("textFile");
    const QString ascii = QStringLiteral("text-ascii.txt"), baudot = QStringLiteral("text-baudot.txt");
    // At -10 dB the QPSK31 preamble is found late: the first words may be lost, the rest
    // is read (the lost over read 60 to 90 % wrong).
    QTest::newRow("QPSK31 -10 dB, squelch shut after the preamble")
        << "QPSK31_1500Hz_8000" << "qpsk" << 31.25 << -10.0 << 10.0 << 7u << 0.05 << ascii;
    QTest::newRow("QPSK31 -10 dB, preamble in one search block")
        << "QPSK31_1500Hz_8000" << "qpsk" << 31.25 << -10.0 << -10.0 << 5007u << 0.05 << ascii;
    QTest::newRow("QPSK63 -9 dB, preamble in one search block")
        << "QPSK63_1500Hz_8000" << "qpsk" << 62.5 << -9.0 << 10.0 << 2007u << 0.02 << ascii;
    // A weak MFSK32 over: its short codes (the blanks above all) were dropped as if noise.
    QTest::newRow("MFSK32 -11 dB, short codes kept")
        << "MFSK32_1500Hz_8000" << "mfsk-U" << 31.25 << -11.0 << 10.0 << 2007u << 0.005 << ascii;
    // Strong enough for no bit errors at all: the text, and nothing after it.
    QTest::newRow("RTTY45 -3 dB, the noise after the over")
        << "RTTY45_1500Hz_8000" << "rtty-U" << 45.45 << -3.0 << 10.0 << 7u << 0.0 << baudot;
}

void WeakSignalsTest::readsThroughNoise()
{
    QFETCH(QString, stem);
    QFETCH(QString, mode);
    QFETCH(double, baud);
    QFETCH(double, snrDb);
    QFETCH(double, tuningOffHz);
    QFETCH(uint, seed);
    QFETCH(double, maxCer);
    QFETCH(QString, textFile);
    testsignal::Recording recording;
    std::string error;
    QVERIFY2(testsignal::readRecording(kFolder + stem.toStdString() + ".wav", recording, error), error.c_str());
    const std::string sent = testsignal::comparableText(testsignal::readTextFile(kFolder + textFile.toStdString()));
    QVERIFY(!sent.empty());
    const auto decoded = testsignal::decodeRecording(testsignal::withNoise(recording, snrDb, seed), mode.toStdString(),
                                                     baud, 1500.0 + tuningOffHz);
    const std::string got = testsignal::comparableText(decoded.text);
    const double cer = testsignal::characterErrorRate(sent, got);
    QVERIFY2(cer <= maxCer, qPrintable(QStringLiteral("CER %1 %, read:\n%2").arg(100.0 * cer).arg(QString::fromStdString(got))));
}

QTEST_GUILESS_MAIN(WeakSignalsTest)
#include "tst_weaksignals.moc"
