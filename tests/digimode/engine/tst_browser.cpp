// The signal browser's parts on signals of known make: the probe tells mode, speed and
// carrier of a PSK signal in noise and takes nothing else for one; the browser invents no
// signal in a minute of noise or clicks, and forgets a station some time after it stopped.
// (Real stations: the recordings' tests, through orvo-decode --all.)
#include "Channel.h"
#include "PskModulator.h"
#include "PskProbe.h"
#include "SignalBrowser.h"

#include <QTest>

#include <cmath>
#include <numbers>
#include <random>
#include <set>

namespace {

// What the browser reported while it listened.
struct Report {
    std::set<int> found;   // signals, by id (one is found again when its mode was misjudged)
    int gone = 0;
    int characters = 0;
    double lastGoneAt = -1.0;   // seconds into the audio
};

Report browse(digimode::SignalBrowser &browser, const std::vector<float> &audio)
{
    Report report;
    double at = 0.0;
    digimode::SignalBrowser::Sinks sinks;
    sinks.found = [&](const digimode::BrowsedSignal &s) { report.found.insert(s.id); };
    sinks.character = [&](const digimode::BrowsedSignal &, unsigned char) { ++report.characters; };
    sinks.gone = [&](const digimode::BrowsedSignal &) {
        ++report.gone;
        report.lastGoneAt = at;
    };
    browser.setSinks(sinks);
    const std::size_t step = 4096;
    for (std::size_t i = 0; i < audio.size(); i += step) {
        browser.listen(audio.data() + i, std::min(step, audio.size() - i));
        at = double(i) / digimode::kSampleRate;
    }
    return report;
}

} // namespace

class BrowserTest : public QObject {
    Q_OBJECT
private slots:
    void probeReadsPsk_data();
    void probeReadsPsk();
    void probeRefusesOthers_data();
    void probeRefusesOthers();
    void noiseShowsNoSignal_data();
    void noiseShowsNoSignal();
    void forgetsAStationThatStopped();
};

// Three seconds of a station's text, as weak as PSK31 at -8 dB S/N (2500 Hz): the same
// symbol energy over the noise at every speed. The search 7 Hz off.
void BrowserTest::probeReadsPsk_data()
{
    QTest::addColumn<double>("baud");
    QTest::addColumn<bool>("quadrature");
    for (const double baud : {31.25, 62.5, 125.0})
        QTest::addRow("bpsk %g", baud) << baud << false;
    for (const double baud : {31.25, 62.5})
        QTest::addRow("qpsk %g", baud) << baud << true;
}

void BrowserTest::probeReadsPsk()
{
    QFETCH(double, baud);
    QFETCH(bool, quadrature);
    testsignal::PskSignal signal;
    signal.carrierHz = 1234.5;
    signal.baud = baud;
    signal.quadrature = quadrature;
    signal.idleSeconds = 0.5;
    std::vector<float> audio = testsignal::modulatePsk(
        "CQ TEST DE UA3QAA UA3QAA K  TU DE SP5XYZ 599 0456 QRZ? CQ CQ DE R9UAG R9UAG TEST K", signal);
    testsignal::addNoise(audio, -8.0 + 10.0 * std::log10(baud / 31.25), 5);
    const std::size_t start = std::size_t(1.0 * digimode::kSampleRate);
    QVERIFY(audio.size() >= start + digimode::PskProbe::kSamples);

    digimode::PskProbe probe;
    digimode::PskReading reading;
    const bool found = probe.read(audio.data() + start, digimode::PskProbe::kSamples, 1241.5, reading);
    const auto &l = probe.lines();
    qInfo("envelope %.1f %.1f %.1f, depth %.2f %.2f %.2f, square %.1f, fourth %.1f", l.envelope[0], l.envelope[1],
          l.envelope[2], l.depth[0], l.depth[1], l.depth[2], l.square, l.fourth);
    QVERIFY(found);
    QCOMPARE(reading.baud, baud);
    QCOMPARE(reading.quadrature, quadrature);
    QVERIFY2(std::abs(reading.carrierHz - 1234.5) < 0.5, qPrintable(QString::number(reading.carrierHz)));
}

void BrowserTest::probeRefusesOthers_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("noise") << "noise";
    QTest::newRow("steady carrier") << "carrier";
    QTest::newRow("clicks") << "clicks";
}

void BrowserTest::probeRefusesOthers()
{
    QFETCH(QString, what);
    std::vector<float> audio = testsignal::whiteNoise(3.0, 0.05, 3);
    if (what == QLatin1String("carrier")) {
        // An unkeyed carrier (a tuning station, a birdie) 20 dB over the noise in 100 Hz.
        for (std::size_t i = 0; i < audio.size(); ++i)
            audio[i] += float(0.1 * std::sin(2.0 * std::numbers::pi * 1000.0 * double(i) / digimode::kSampleRate));
    } else if (what == QLatin1String("clicks")) {
        audio = testsignal::clicks(3.0, 8.0, 4);
    }
    digimode::PskProbe probe;
    digimode::PskReading reading;
    for (double hz : {500.0, 1000.0, 1003.0, 2000.0})
        QVERIFY2(!probe.read(audio.data(), audio.size(), hz, reading), qPrintable(QString::number(hz)));
}

void BrowserTest::noiseShowsNoSignal_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<double>("rms");
    // A busy band's noise, a quiet band's few steps of a 16-bit converter, and clicks.
    QTest::newRow("loud noise") << "noise" << 0.1;
    QTest::newRow("faint noise") << "noise" << 1e-4;
    QTest::newRow("clicks") << "clicks" << 0.0;
}

// A minute of it: no signal with text, whatever the browser may look at for a moment.
void BrowserTest::noiseShowsNoSignal()
{
    QFETCH(QString, what);
    QFETCH(double, rms);
    const std::vector<float> audio = what == QLatin1String("noise") ? testsignal::whiteNoise(60.0, rms, 7)
                                                                    : testsignal::clicks(60.0, 5.0, 11);
    digimode::SignalBrowser browser;
    const Report report = browse(browser, audio);
    browser.drain();
    qInfo("%d signals found, %d characters", int(report.found.size()), report.characters);
    QCOMPARE(report.characters, 0);
    for (const digimode::BrowsedSignal &s : browser.followed())
        QVERIFY2(s.text.empty(), s.text.c_str());
}

// A station sends for a few seconds, then the band is quiet: it is found, reads, and is
// forgotten some 20 s after it stopped, not before.
void BrowserTest::forgetsAStationThatStopped()
{
    testsignal::PskSignal signal;
    signal.carrierHz = 1500.0;
    std::vector<float> audio = testsignal::modulatePsk("CQ CQ DE R9UAG R9UAG K", signal);
    testsignal::addNoise(audio, 0.0, 9);
    const double sent = double(audio.size()) / digimode::kSampleRate;
    std::vector<float> quiet = testsignal::whiteNoise(40.0, 0.003, 10);
    audio.insert(audio.end(), quiet.begin(), quiet.end());

    digimode::SignalBrowser browser;
    const Report report = browse(browser, audio);
    QCOMPARE(report.found.size(), std::size_t(1));
    QVERIFY(report.characters >= 20);
    QCOMPARE(report.gone, 1);
    QVERIFY2(report.lastGoneAt > sent + digimode::SignalBrowser::kForgetSeconds - 1.0
                 && report.lastGoneAt < sent + digimode::SignalBrowser::kForgetSeconds + 3.0,
             qPrintable(QString::number(report.lastGoneAt - sent)));
    QVERIFY(browser.followed().empty());
}

QTEST_GUILESS_MAIN(BrowserTest)
#include "tst_browser.moc"
