// QPSK as an independent transmitter sends it: each reference recording, read through the
// same WAV path as orvo-decode at the file's own rate, comes out as the text that was
// sent, every character; tuned a little off with AFC on, and from a station on the
// lower sideband (the recording's spectrum mirrored) too.
#include "Receiver.h"
#include "WaveReader.h"

#include <QFile>
#include <QTest>

#include <string>
#include <vector>

namespace {

const QString kRecordings = QStringLiteral(ORVO_SOURCE_DIR "/tests/digimode/recordings/");

// A line end may be sent as CR, LF or CR LF: each becomes one LF. The transmitter's
// framing characters (STX, EOT) are not text.
std::string normalised(const std::string &text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c != '\x02' && c != '\x04') {
            out.push_back(c);
        }
    }
    return out;
}

// The spectrum turned over around a quarter of the sample rate: what a station on the
// other sideband sends.
void mirror(std::vector<float> &audio)
{
    for (std::size_t i = 1; i < audio.size(); i += 2)
        audio[i] = -audio[i];
}

} // namespace

class QpskRecordingsTest : public QObject {
    Q_OBJECT
private slots:
    void decodesExactly_data();
    void decodesExactly();
};

void QpskRecordingsTest::decodesExactly_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("baud");
    QTest::addColumn<double>("carrierHz");
    QTest::addColumn<double>("tuningErrorHz");
    QTest::addColumn<bool>("mirrored");
    struct Recording {
        const char *file;
        double baud, carrierHz;
    };
    const Recording recordings[] = {{"QPSK31_1500Hz_8000.wav", 31.25, 1500.0},
                                    {"QPSK63_1500Hz_8000.wav", 62.5, 1500.0},
                                    {"QPSK125_1500Hz_8000.wav", 125.0, 1500.0},
                                    {"QPSK31_2100Hz_11025.wav", 31.25, 2100.0}};
    for (const Recording &r : recordings)
        for (bool mirrored : {false, true})
            for (double error : {0.0, -15.0, -7.0, 8.0, 15.0})
                QTest::addRow("%s %+g Hz%s", r.file, error, mirrored ? " mirrored" : "")
                    << QString::fromLatin1(r.file) << r.baud << r.carrierHz << error << mirrored;
}

void QpskRecordingsTest::decodesExactly()
{
    QFETCH(QString, file);
    QFETCH(double, baud);
    QFETCH(double, carrierHz);
    QFETCH(double, tuningErrorHz);
    QFETCH(bool, mirrored);

    QFile sent(kRecordings + QStringLiteral("text-ascii.txt"));
    QVERIFY2(sent.open(QIODevice::ReadOnly), qPrintable(sent.fileName()));
    const std::string expected = normalised(sent.readAll().toStdString());

    digimode::WaveReader reader;
    QString error;
    QVERIFY2(reader.open(kRecordings + file, &error), qPrintable(error));
    std::vector<float> audio;
    while (reader.read(4096, audio)) {
    }
    if (mirrored) {
        mirror(audio);
        carrierHz = digimode::kSampleRate / 2.0 - carrierHz;
    }
    digimode::Receiver receiver;
    receiver.setMode("qpsk");
    receiver.demodulator().setSpeed(baud);
    receiver.setAfc(true);
    receiver.demodulator().setCarrier(carrierHz + tuningErrorHz);
    std::string received;
    receiver.setCharSink([&](unsigned char c) { received.push_back(char(c)); });
    receiver.process(audio.data(), audio.size());
    receiver.drain();
    QCOMPARE(QString::fromStdString(normalised(received)), QString::fromStdString(expected));
}

QTEST_GUILESS_MAIN(QpskRecordingsTest)
#include "tst_qpskrecordings.moc"
