// MFSK8, MFSK16 and MFSK32 as an independent transmitter sends them: each recording decodes
// to the text it carries, every character and line end, read as it is in "mfsk-U" and with
// its spectrum turned over in "mfsk-L", with the carrier set anywhere on the signal's trace.
#include "Demodulator.h"
#include "Receiver.h"
#include "SpectrumMirror.h"
#include "WaveReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>


#include <string>
#include <vector>

using digimode::Sideband;

namespace {

const QString kRecordings = QStringLiteral(ORVO_SOURCE_DIR "/tests/digimode/recordings/");

// The transmitter frames every transmission as CR, STX, CR, the text, CR, EOT, CR.
constexpr char kStx = 2;
constexpr char kEot = 4;

// Line ends as one '\n' each, whether sent as CR, LF or CR LF; the framing's STX and EOT
// left out. Nothing else is forgiven.
std::string comparable(const std::string &text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == kStx || c == kEot)
            continue;
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += c == '\r' ? '\n' : c;
    }
    return out;
}

std::string sentText()
{
    QFile file(kRecordings + QStringLiteral("text-ascii.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const std::string text = file.readAll().toStdString();
    return comparable(std::string{'\r', kStx, '\r'} + text + std::string{'\r', kEot, '\r'});
}

// The recording at its own rate, turned over around its centre, saved beside the test.
QString mirroredCopy(const QString &name, double centreHz, const QTemporaryDir &dir)
{
    const QString path = dir.filePath(name);
    const bool written = testsignal::writeMirroredWave(QFile::encodeName(kRecordings + name).toStdString(),
                                                       QFile::encodeName(path).toStdString(), centreHz);
    return written ? path : QString();
}

// Through the WAV reader that orvo-decode uses, into the demodulator, raw bytes out; then
// silence, as orvo-decode plays it for the decoder's lag after a recording's end.
std::string decoded(const QString &path, Sideband sideband, double baud, double carrier)
{
    digimode::WaveReader reader;
    QString error;
    if (!reader.open(path, &error))
        return error.toStdString();
    auto rx = digimode::makeMfskDemodulator(sideband);
    rx->setSpeed(baud);
    rx->setCarrier(carrier);
    rx->setAfc(true);
    std::string text;
    rx->setCharSink([&text](unsigned char c) { text += char(c); });
    std::vector<float> audio;
    bool more = true;
    while (more) {
        audio.clear();
        more = reader.read(4096, audio);
        rx->process(audio.data(), audio.size());
    }
    const std::vector<float> quiet(std::size_t(digimode::Receiver::kDrainSeconds * digimode::kSampleRate), 0.0f);
    rx->process(quiet.data(), quiet.size());
    return text;
}

} // namespace

class MfskRecordingTest : public QObject {
    Q_OBJECT
private slots:
    void decodesExactly_data();
    void decodesExactly();
};

void MfskRecordingTest::decodesExactly_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("baud");
    QTest::addColumn<double>("centre");
    QTest::addColumn<Sideband>("sideband");
    QTest::addColumn<double>("offset"); // where the operator clicked, in signal widths from the centre
    struct Recording {
        const char *file;
        double baud;
        double centre;
    };
    const Recording recordings[] = {
        {"MFSK16_1500Hz_8000.wav", 15.625, 1500.0},
        {"MFSK16_900Hz_11025.wav", 15.625, 900.0},
        {"MFSK8_1500Hz_8000.wav", 7.8125, 1500.0},
        {"MFSK32_1500Hz_8000.wav", 31.25, 1500.0},
    };
    // The lower sideband differs only in the mirror: fewer clicks suffice there.
    struct Tuning {
        Sideband sideband;
        std::vector<double> offsets;
    };
    const Tuning tunings[] = {{Sideband::Upper, {0.0, 0.15, 0.4, -0.4}}, {Sideband::Lower, {0.15, -0.4}}};
    for (const auto &r : recordings)
        for (const auto &tuning : tunings)
            for (double offset : tuning.offsets) {
                const QByteArray row = QByteArray(r.file) + (tuning.sideband == Sideband::Upper ? " U" : " L mirrored")
                    + " at centre " + QByteArray::number(offset, 'f', 2) + " width";
                QTest::newRow(row.constData())
                    << QString::fromLatin1(r.file) << r.baud << r.centre << tuning.sideband << offset;
            }
}

void MfskRecordingTest::decodesExactly()
{
    QFETCH(QString, file);
    QFETCH(double, baud);
    QFETCH(double, centre);
    QFETCH(Sideband, sideband);
    QFETCH(double, offset);
    QTemporaryDir dir;
    const QString path = sideband == Sideband::Upper ? kRecordings + file : mirroredCopy(file, centre, dir);
    QVERIFY2(!path.isEmpty(), qPrintable(file));
    const std::string expected = sentText();
    QVERIFY(!expected.empty());
    // The tones fill one spacing (the baud) each: MFSK16 and MFSK8 250 Hz, MFSK32 500 Hz.
    const double width = (baud == 7.8125 ? 32 : 16) * baud;
    const std::string text = comparable(decoded(path, sideband, baud, centre + offset * width));
    QCOMPARE(QString::fromLatin1(text.data(), qsizetype(text.size())),
             QString::fromLatin1(expected.data(), qsizetype(expected.size())));
}

QTEST_APPLESS_MAIN(MfskRecordingTest)
#include "MfskRecordingTest.moc"
