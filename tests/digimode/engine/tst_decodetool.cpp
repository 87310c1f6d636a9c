// orvo-decode as a person runs it: a recording in, the text out, bad arguments refused.
#include "PskModulator.h"

#include <sndfile.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Assembled at compile time by pasting the ORVO_DIST_DIR macro in front of the file name;
// initTestCase fails the whole run if nothing exists there.
const QString kTool = QStringLiteral(ORVO_DIST_DIR "/orvo-decode");

// A run that did not finish in time has exitCode -1 and "timed out" in err, so every exit-code
// comparison then fails visibly instead of hanging.
struct Run {
    int exitCode;
    QString out;
    QString err;
};

// Starts the tool directly with the argument list (no shell, so no quoting) and reads both streams
// only after it has finished, decoding them as UTF-8.
Run run(const QStringList &arguments)
{
    QProcess p;
    p.start(kTool, arguments);
    if (!p.waitForFinished(30000))
        return {-1, {}, QStringLiteral("timed out")};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Writes one channel of 16-bit PCM; a QVERIFY failure here returns from this helper only, and
// QTest records it against the calling test.
void writeWave(const QString &path, const std::vector<float> &audio, int rate)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // encodeName turns the path into the file system's 8-bit encoding, which libsndfile's C
    // interface expects.
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    QVERIFY(file);
    // With one channel, the sample count passed here is also the frame count.
    sf_write_float(file, audio.data(), sf_count_t(audio.size()));
    sf_close(file);
}

} // namespace

class DecodeToolTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void decodes_data();
    void decodes();
    void readouts();
    void help();
    void badArguments_data();
    void badArguments();
    void unreadableRecording();

private:
    // Lives as long as the test object, so both recordings made in initTestCase stay on disk for
    // every later test.
    QTemporaryDir dir_;
    QString bpsk_;   // BPSK63 at 1733 Hz, 44100 Hz file
    QString qpsk_;   // QPSK31 at 870 Hz, 8000 Hz file
};

// Runs once before the other slots. It builds two recordings that differ in mode, speed, carrier
// and file rate, so the tool must handle more than one input format.
void DecodeToolTest::initTestCase()
{
    QVERIFY(QFile::exists(kTool));
    testsignal::PskSignal s;
    s.carrierHz = 1733.0;
    s.baud = 62.5;
    s.sampleRate = 44100.0;
    bpsk_ = dir_.filePath(QStringLiteral("bpsk63.wav"));
    // The message is framed by \r; decodes_data expects each \r back as \n, plus one closing \n
    // from the tool.
    writeWave(bpsk_, testsignal::modulatePsk("\rCQ CQ de DL2XYZ DL2XYZ k\r", s), 44100);
    // The same PskSignal is reused, so any field not set again (idleSeconds, for example) keeps
    // its earlier value.
    s.carrierHz = 870.0;
    s.baud = 31.25;
    s.quadrature = true;
    s.sampleRate = 8000.0;
    qpsk_ = dir_.filePath(QStringLiteral("qpsk31.wav"));
    writeWave(qpsk_, testsignal::modulatePsk("\rUA1ABC 599 014\r", s), 8000);
}

void DecodeToolTest::decodes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("text");
    // "\rCQ ... k\r" comes out as "\nCQ ... k\n\n": two carriage returns become newlines, and the
    // tool adds a final one.
    const QString bpskText = QStringLiteral("\nCQ CQ de DL2XYZ DL2XYZ k\n\n");
    QTest::newRow("strongest signal found") << "bpsk" << QStringList{"--mode", "bpsk", "--speed", "62.5"} << bpskText;
    QTest::newRow("carrier given, AFC off")
        << "bpsk" << QStringList{"--mode", "bpsk", "--speed", "62.5", "--carrier", "1733", "--afc", "off"} << bpskText;
    // No --afc is given here, so the tool's default must pull a carrier given 20 Hz low (1713)
    // onto 1733 and still produce the exact text.
    QTest::newRow("carrier 20 Hz off, AFC on")
        << "bpsk" << QStringList{"--mode", "bpsk", "--speed", "62.5", "--carrier", "1713"} << bpskText;
    QTest::newRow("qpsk, narrowest filter")
        << "qpsk" << QStringList{"--mode", "qpsk", "--speed", "31.25", "--filter", "3"} << QStringLiteral("\nUA1ABC 599 014\n\n");
}

void DecodeToolTest::decodes()
{
    QFETCH(QString, file);
    QFETCH(QStringList, options);
    QFETCH(QString, text);
    // The file comes first and the row's options follow it; rows name "bpsk" or "qpsk" to pick one
    // of the two recordings.
    const Run r = run(QStringList{file == QLatin1String("bpsk") ? bpsk_ : qpsk_} + options);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, text);
}

void DecodeToolTest::readouts()
{
    const Run r = run({bpsk_, QStringLiteral("--mode"), QStringLiteral("bpsk"), QStringLiteral("--speed"),
                       QStringLiteral("62.5"), QStringLiteral("--readouts")});
    QCOMPARE(r.exitCode, 0);
    // SkipEmptyParts drops the empty pieces left by trailing newlines, so last() is the readout
    // line and not "".
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The readout line follows the decoded text, with the carrier rounded to whole hertz.
    QVERIFY2(lines.last().startsWith(QStringLiteral("carrier 1733 Hz, S/N ")), qPrintable(lines.last()));
    QVERIFY(lines.last().contains(QStringLiteral(" dB, clock ")));
    QVERIFY(lines.last().endsWith(QStringLiteral(" ppm")));
}

void DecodeToolTest::help()
{
    const Run r = run({QStringLiteral("--help")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.contains(QStringLiteral("--carrier")));
    // Help must cover all the modes, not only PSK: it names rtty-U as well as --carrier.
    QVERIFY(r.out.contains(QStringLiteral("rtty-U")));
}

void DecodeToolTest::badArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("complaint");
    // The nonexistent x.wav files show that arguments are checked before any recording is opened;
    // otherwise these rows would get exit code 1 instead of 2.
    QTest::newRow("no file") << QStringList{"--mode", "bpsk"} << "name one recording";
    QTest::newRow("two files") << QStringList{"a.wav", "b.wav"} << "only one";
    QTest::newRow("unknown mode") << QStringList{"x.wav", "--mode", "olivia"} << "unknown mode 'olivia'";
    QTest::newRow("speed not a number") << QStringList{"x.wav", "--speed", "fast"} << "'fast' is no speed";
    QTest::newRow("negative speed") << QStringList{"x.wav", "--speed", "-5"} << "'-5' is no speed";
    QTest::newRow("carrier out of range") << QStringList{"x.wav", "--carrier", "9000"} << "'9000' is no carrier";
    QTest::newRow("afc maybe") << QStringList{"x.wav", "--afc", "maybe"} << "on or off";
    QTest::newRow("filter 4") << QStringList{"x.wav", "--filter", "4"} << "0, 1, 2 or 3";
    QTest::newRow("unknown option") << QStringList{"x.wav", "--volume", "3"} << "volume";
    // With --all, the tool finds and tunes signals itself, so a mode or a carrier given alongside
    // it is refused.
    QTest::newRow("all with a mode") << QStringList{"--all", "x.wav", "--mode", "qpsk"} << "--all finds and tunes";
    QTest::newRow("all with a carrier") << QStringList{"--all", "x.wav", "--carrier", "900"} << "leave out";
}

void DecodeToolTest::badArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, complaint);
    const Run r = run(arguments);
    // Exit code 2 marks bad arguments, as against 1 for a recording that cannot be read. Nothing
    // may reach stdout, so scripts reading the output get no stray text.
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(complaint), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
}

void DecodeToolTest::unreadableRecording()
{
    const QString notes = dir_.filePath(QStringLiteral("notes.wav"));
    QFile f(notes);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not audio at all");
    f.close();
    // It runs once without and once with a carrier, so both the search path and the fixed-carrier
    // path must report the same unreadable file with exit code 1.
    for (const QStringList &extra : {QStringList{}, QStringList{"--carrier", "1500"}}) {
        const Run r = run(QStringList{notes} + extra);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("Cannot read the recording")) && r.err.contains(QStringLiteral("notes.wav")),
                 qPrintable(r.err));
    }
}

QTEST_GUILESS_MAIN(DecodeToolTest)
#include "tst_decodetool.moc"
