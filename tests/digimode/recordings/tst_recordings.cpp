// Acceptance of the receive engine on recordings from an independent transmitter: each
// recording, run through orvo-decode as a person runs it, prints exactly the text that was
// sent. One CTest entry per recording (ORVO_RECORDING names it, the argument decodesExactly
// picks the test), one for the multi-signal recording (sixSignals); the rows are the ways an
// operator meets the signal: tuned on the dot, tuned a little off, and (FSK modes) the
// lower-sideband station, made here by mirroring the recording's spectrum. The same
// recordings through orvo-decode --all (findsEverySignal, allSixSignals): every PSK signal
// is found on its own, with its mode, speed and text, and nothing else is.
#include "RecordingText.h"
#include "SpectrumMirror.h"


#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QString kTool = QStringLiteral(ORVO_DIST_DIR "/orvo-decode");
const QString kFolder = QStringLiteral(ORVO_SOURCE_DIR "/tests/digimode/recordings");

// What a recording's name says: "QPSK63_1500Hz_8000.wav" is QPSK at 62.5 baud, the
// carrier (for FSK the centre of the tone set) at 1500 Hz, sampled at 8000 Hz.
struct Recording {
    QString path;
    QString family;      // "bpsk", "qpsk", "rtty", "mfsk"
    QString speed;       // baud, as orvo-decode takes it
    double carrierHz = 0;
    double traceHalfWidthHz = 0;   // FSK: from the centre to the outermost tone
    QString textFile;
};

bool describe(const QString &path, Recording &r)
{
    static const QRegularExpression name(QStringLiteral("^(BPSK|QPSK|MFSK|RTTY)(\\d+)_(\\d+)Hz_\\d+$"));
    const auto m = name.match(QFileInfo(path).completeBaseName());
    if (!m.hasMatch())
        return false;
    r.path = path;
    r.family = m.captured(1).toLower();
    r.carrierHz = m.captured(3).toDouble();
    const int n = m.captured(2).toInt();
    r.textFile = QStringLiteral("text-ascii.txt");
    if (r.family == QLatin1String("rtty")) {
        r.speed = QStringLiteral("45.45");
        r.traceHalfWidthHz = 85.0;          // mark and space, 170 Hz apart
        r.textFile = QStringLiteral("text-baudot.txt");
    } else if (r.family == QLatin1String("mfsk")) {
        // MFSK8 has 32 tones a baud apart, MFSK16 and MFSK32 have 16.
        const double baud = n == 8 ? 7.8125 : n == 16 ? 15.625 : 31.25;
        const int tones = n == 8 ? 32 : 16;
        r.speed = QString::number(baud);
        r.traceHalfWidthHz = baud * (tones - 1) / 2.0;
    } else {
        r.speed = n == 31 ? QStringLiteral("31.25") : n == 63 ? QStringLiteral("62.5") : QString::number(n);
    }
    return true;
}

// As the receiver is judged: line ends as one, the transmitter's framing dropped.
QString normalised(const QString &text)
{
    return QString::fromLatin1(testsignal::comparableText(text.toLatin1().toStdString()));
}

QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(f.readAll());
}

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run decode(const QStringList &arguments)
{
    QProcess p;
    p.start(kTool, arguments);
    if (!p.waitForFinished(120000))
        return {-1, {}, QStringLiteral("timed out")};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// One block of orvo-decode --all: "<carrier> Hz <mode> <baud>", then the text, then a
// blank line.
struct Found {
    double carrierHz = 0;
    QString mode;
    QString speed;
    QString text;
};

QList<Found> foundSignals(const QString &out)
{
    QList<Found> found;
    static const QRegularExpression head(QStringLiteral("^(\\d+) Hz (bpsk|qpsk) ([\\d.]+)$"));
    const QStringList lines = out.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const auto m = head.match(lines[i]);
        if (!m.hasMatch())
            continue;
        Found f{m.captured(1).toDouble(), m.captured(2), m.captured(3), {}};
        QStringList text;
        while (i + 1 < lines.size() && !head.match(lines[i + 1]).hasMatch())
            text << lines[++i];
        f.text = text.join(QLatin1Char('\n'));
        found << f;
    }
    return found;
}

} // namespace

class RecordingsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void decodesExactly_data();
    void decodesExactly();
    void sixSignals_data();
    void sixSignals();
    void findsEverySignal();
    void allSixSignals_data() { sixSignals_data(); }
    void allSixSignals();

private:
    Recording recording_;
    bool single_ = false;
    QTemporaryDir dir_;
};

void RecordingsTest::initTestCase()
{
    QVERIFY2(QFile::exists(kTool), qPrintable(kTool));
    const QString named = qEnvironmentVariable("ORVO_RECORDING");
    single_ = !named.isEmpty();
    if (single_)
        QVERIFY2(describe(named, recording_), qPrintable(named + " is not named like MODE_CARRIERHz_RATE.wav"));
}

void RecordingsTest::decodesExactly_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<double>("carrierOffsetHz");
    QTest::addColumn<bool>("mirrored");
    if (!single_)
        return;
    const Recording &r = recording_;
    if (r.family == QLatin1String("bpsk") || r.family == QLatin1String("qpsk")) {
        // An operator's click lands within a few hertz; AFC pulls in the rest.
        for (double off : {0.0, -15.0, -7.0, 8.0, 15.0})
            QTest::addRow("%+.0f Hz", off) << r.family << off << false;
        return;
    }
    // FSK: the click may land anywhere on the signal's trace, outermost tones included.
    const double edge = r.traceHalfWidthHz;
    for (bool mirrored : {false, true}) {
        const QString mode = r.family + (mirrored ? QStringLiteral("-L") : QStringLiteral("-U"));
        for (double off : {0.0, -edge, edge / 2.0, edge})
            QTest::addRow("%s %+.0f Hz", qPrintable(mode), off) << mode << off << mirrored;
    }
}

void RecordingsTest::decodesExactly()
{
    if (!single_)
        QSKIP("run through CTest, which names one recording in ORVO_RECORDING");
    QFETCH(QString, mode);
    QFETCH(double, carrierOffsetHz);
    QFETCH(bool, mirrored);
    const Recording &r = recording_;
    QString file = r.path;
    if (mirrored) {
        file = dir_.filePath(QFileInfo(r.path).completeBaseName() + QStringLiteral("-mirrored.wav"));
        if (!QFile::exists(file))
            QVERIFY2(testsignal::writeMirroredWave(QFile::encodeName(r.path).toStdString(), QFile::encodeName(file).toStdString(),
                                                     r.carrierHz),
                     "cannot write the mirrored recording");
    }
    const Run run = decode({file, QStringLiteral("--mode"), mode, QStringLiteral("--speed"), r.speed,
                            QStringLiteral("--carrier"), QString::number(r.carrierHz + carrierOffsetHz)});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QString sent = readText(kFolder + QLatin1Char('/') + r.textFile);
    QVERIFY(!sent.isEmpty());
    QCOMPARE(normalised(run.out), normalised(sent));
}

// Six stations at once, two of them 60 Hz apart, the weakest near -10 dB: tuned to each in
// turn, each text comes out with at most two characters wrong. The stations are those of
// the folder's README table.
void RecordingsTest::sixSignals_data()
{
    QTest::addColumn<QString>("carrier");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("text");
    const QString table = readText(kFolder + QStringLiteral("/multi/README.md"));
    static const QRegularExpression row(
        QStringLiteral("^\\| (\\d+) Hz \\| BPSK, ([\\d.]+) baud \\|[^|]*\\|[^|]*\\| ([^|]+?) \\|$"),
        QRegularExpression::MultilineOption);
    int stations = 0;
    for (auto it = row.globalMatch(table); it.hasNext(); ++stations) {
        const auto m = it.next();
        QTest::addRow("%s Hz", qPrintable(m.captured(1))) << m.captured(1) << m.captured(2) << m.captured(3);
    }
    QCOMPARE(stations, 6);
}

void RecordingsTest::sixSignals()
{
    QFETCH(QString, carrier);
    QFETCH(QString, speed);
    QFETCH(QString, text);
    // The narrowest filter keeps the 60 Hz neighbour out.
    const Run run = decode({kFolder + QStringLiteral("/multi/six-signals.wav"), QStringLiteral("--mode"),
                            QStringLiteral("bpsk"), QStringLiteral("--speed"), speed, QStringLiteral("--carrier"),
                            carrier, QStringLiteral("--filter"), QStringLiteral("3")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QString got = normalised(run.out).trimmed();
    QVERIFY2(testsignal::editDistance(got, text) <= 2, qPrintable(QStringLiteral("got \"%1\"").arg(got)));
}

// Each recording holds one station: a PSK one is found once, at its carrier, with its
// mode and speed, and reads exactly; an FSK one is no PSK signal at all.
void RecordingsTest::findsEverySignal()
{
    if (!single_)
        QSKIP("run through CTest, which names one recording in ORVO_RECORDING");
    const Recording &r = recording_;
    const Run run = decode({QStringLiteral("--all"), r.path});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QList<Found> found = foundSignals(run.out);
    if (r.family != QLatin1String("bpsk") && r.family != QLatin1String("qpsk")) {
        QVERIFY2(found.isEmpty(), qPrintable(run.out));
        return;
    }
    QVERIFY2(found.size() == 1, qPrintable(run.out));
    QVERIFY2(std::abs(found[0].carrierHz - r.carrierHz) <= 3.0, qPrintable(run.out));
    QCOMPARE(found[0].mode, r.family);
    QCOMPARE(found[0].speed, r.speed);
    QCOMPARE(normalised(found[0].text), normalised(readText(kFolder + QLatin1Char('/') + r.textFile)));
}

// All six stations at once, without being told where, how fast or in which mode: each
// within 3 Hz of its carrier with at most two characters wrong, and no other signal.
void RecordingsTest::allSixSignals()
{
    QFETCH(QString, carrier);
    QFETCH(QString, speed);
    QFETCH(QString, text);
    const Run run = decode({QStringLiteral("--all"), kFolder + QStringLiteral("/multi/six-signals.wav")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QList<Found> found = foundSignals(run.out);
    QVERIFY2(found.size() == 6, qPrintable(run.out));
    const auto it = std::find_if(found.begin(), found.end(),
                                 [&](const Found &f) { return std::abs(f.carrierHz - carrier.toDouble()) <= 3.0; });
    QVERIFY2(it != found.end(), qPrintable(run.out));
    QCOMPARE(it->mode, QStringLiteral("bpsk"));
    QCOMPARE(it->speed, speed);
    const QString got = normalised(it->text).trimmed();
    QVERIFY2(testsignal::editDistance(got, text) <= 2, qPrintable(QStringLiteral("got \"%1\"").arg(got)));
}

QTEST_GUILESS_MAIN(RecordingsTest)
#include "tst_recordings.moc"
