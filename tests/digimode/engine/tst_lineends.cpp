// Line ends and control characters of received text: every way a sender ends a line
// reaches the window as one CR, and nothing else unprintable reaches it, for every mode
// (the rule sits in the Receiver, between the demodulator and the character sink).
#include "LineEnds.h"
#include "PskModulator.h"
#include "Receiver.h"
#include "WaveReader.h"

#include <QFile>
#include <QTest>

namespace {

const QString kRecordings = QStringLiteral(ORVO_SOURCE_DIR "/tests/digimode/recordings/");

QByteArray throughLineEnds(const QByteArray &bytes)
{
    digimode::LineEnds lineEnds;
    QByteArray shown;
    for (char c : bytes)
        lineEnds.push(static_cast<unsigned char>(c), [&shown](unsigned char out) { shown += char(out); });
    return shown;
}

// The text file as the window should show it: CR LF, LF and CR each one CR.
QByteArray expectedText(const QString &name)
{
    QFile file(kRecordings + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = file.readAll();
    text.replace("\r\n", "\r");
    text.replace('\n', '\r');
    return text;
}

QByteArray decodeRecording(const QString &name, const std::string &mode, double carrierHz)
{
    digimode::WaveReader reader;
    QString error;
    if (!reader.open(kRecordings + name, &error)) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    digimode::Receiver receiver;
    receiver.setMode(mode);
    receiver.demodulator().setCarrier(carrierHz);
    QByteArray text;
    receiver.setCharSink([&text](unsigned char c) { text += char(c); });
    std::vector<float> audio;
    for (bool more = true; more;) {
        audio.clear();
        more = reader.read(4096, audio);
        receiver.process(audio.data(), audio.size());
    }
    receiver.drain();
    return text;
}

} // namespace

class LineEndsTest : public QObject {
    Q_OBJECT
private slots:
    void bytes_data();
    void bytes();
    void receiverCleansEveryChunk();
    void recordings_data();
    void recordings();
};

void LineEndsTest::bytes_data()
{
    QTest::addColumn<QByteArray>("decoded");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("CR") << QByteArray("A\rB") << QByteArray("A\rB");
    QTest::newRow("LF") << QByteArray("A\nB") << QByteArray("A\rB");
    QTest::newRow("CR LF") << QByteArray("A\r\nB") << QByteArray("A\rB");
    QTest::newRow("LF CR") << QByteArray("A\n\rB") << QByteArray("A\rB");
    QTest::newRow("CR CR: a blank line") << QByteArray("A\r\rB") << QByteArray("A\r\rB");
    QTest::newRow("LF LF: a blank line") << QByteArray("A\n\nB") << QByteArray("A\r\rB");
    QTest::newRow("CR LF CR LF") << QByteArray("A\r\n\r\nB") << QByteArray("A\r\rB");
    QTest::newRow("LF CR LF") << QByteArray("A\n\r\nB") << QByteArray("A\r\rB");
    QTest::newRow("CR LF at the start") << QByteArray("\r\nCQ") << QByteArray("\rCQ");
    QTest::newRow("LF after a letter is a new line end") << QByteArray("\rA\nB") << QByteArray("\rA\rB");
    QTest::newRow("MFSK framing") << QByteArray("\r\x02\rCQ\r\x04\r") << QByteArray("\r\rCQ\r\r");
    QTest::newRow("a control between CR and LF") << QByteArray("A\r\x07\nB") << QByteArray("A\rB");
    QTest::newRow("erase passes") << QByteArray("AB\bC") << QByteArray("AB\bC");
    QTest::newRow("erase parts CR from LF") << QByteArray("A\r\b\nB") << QByteArray("A\r\b\rB");
    QTest::newRow("tab parts words") << QByteArray("UA1ABC\tDL2XYZ") << QByteArray("UA1ABC DL2XYZ");
    QTest::newRow("controls dropped") << QByteArray("\x01U\x1b" "A\x7f" "1\x0c\x0b\x1f", 9) << QByteArray("UA1");
    QTest::newRow("NUL dropped") << QByteArray("K\0K", 3) << QByteArray("KK");
    QTest::newRow("Windows-1251 letters pass") << QByteArray("\xc0\xff\x80\x9f") << QByteArray("\xc0\xff\x80\x9f");
}

void LineEndsTest::bytes()
{
    QFETCH(QByteArray, decoded);
    QFETCH(QByteArray, shown);
    QCOMPARE(throughLineEnds(decoded), shown);
}

// A real signal through the Receiver, fed in chunks far shorter than a character, so a
// CR and its LF arrive in different calls; a new mode forgets a line end waiting for
// its partner.
void LineEndsTest::receiverCleansEveryChunk()
{
    testsignal::PskSignal s;
    s.carrierHz = 1200.0;
    s.baud = 62.5;
    const auto audio = testsignal::modulatePsk("CQ\r\nDE\n\rUA1ABC\n\nK\x02\x04\r", s);
    digimode::Receiver receiver;
    receiver.demodulator().setSpeed(62.5);
    receiver.demodulator().setCarrier(1200.0);
    QByteArray text;
    receiver.setCharSink([&text](unsigned char c) { text += char(c); });
    for (std::size_t i = 0; i < audio.size(); i += 64)
        receiver.process(audio.data() + i, std::min<std::size_t>(64, audio.size() - i));
    receiver.drain();
    QCOMPARE(text, QByteArray("CQ\rDE\rUA1ABC\r\rK\r"));

    const auto lf = testsignal::modulatePsk("\nX", s);
    receiver.setMode("qpsk");
    receiver.setMode("bpsk");
    receiver.demodulator().setCarrier(1200.0);
    text.clear();
    receiver.process(lf.data(), lf.size());
    receiver.drain();
    QCOMPARE(text, QByteArray("\rX"));
}

void LineEndsTest::recordings_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<double>("carrier");
    QTest::addColumn<QString>("text");
    QTest::newRow("BPSK31 8000 Hz") << "BPSK31_1500Hz_8000.wav" << "bpsk" << 1500.0 << "text-ascii.txt";
    QTest::newRow("BPSK31 48000 Hz") << "BPSK31_700Hz_48000.wav" << "bpsk" << 700.0 << "text-ascii.txt";
    QTest::newRow("RTTY45 8000 Hz") << "RTTY45_1500Hz_8000.wav" << "rtty-U" << 1500.0 << "text-baudot.txt";
    QTest::newRow("RTTY45 48000 Hz") << "RTTY45_1000Hz_48000.wav" << "rtty-U" << 1000.0 << "text-baudot.txt";
}

// The independent transmitter ends its lines with LF. Every character and every line
// end of the text must come out; its RTTY closes the transmission with a CR LF of its own,
// so only line ends may follow the text.
void LineEndsTest::recordings()
{
    QFETCH(QString, file);
    QFETCH(QString, mode);
    QFETCH(double, carrier);
    QFETCH(QString, text);
    const QByteArray expected = expectedText(text);
    QVERIFY(expected.count('\r') >= 6);
    const QByteArray decoded = decodeRecording(file, mode.toStdString(), carrier);
    QCOMPARE(decoded.left(expected.size()), expected);
    const QByteArray after = decoded.mid(expected.size());
    QVERIFY2(after.count('\r') == after.size(), after.constData());
}

QTEST_GUILESS_MAIN(LineEndsTest)
#include "tst_lineends.moc"
