// The PSK receiver's blocks on known inputs: symbol timing and its clock readout, the
// coarse frequency search, and the signal-quality measures behind the squelch.
#include "CoarseAfc.h"
#include "SignalQuality.h"
#include "SymbolTiming.h"
#include "Synthetic.h"

#include <QTest>

#include <optional>

using synthetic::kPi;

namespace {

constexpr int kSamplesPerSymbol = 16;
constexpr double kBaud = 31.25;
constexpr double kSearchRate = kSamplesPerSymbol * kBaud;
constexpr std::size_t kAcquiredBy = 64;   // symbols

struct TimingRun {
    double ppm = 0.0;
    // The symbols taken between two reversals read cos(pi * timing error) along the
    // carrier's phase: their mean over the whole run, and the worst of its means over two
    // seconds at a time (too noisy a measure itself unless the signal is clean).
    double eye = 0.0;
    double worstEye = 0.0;
};

constexpr double kCarrierPhase = 0.5;

TimingRun runTiming(double ppm, double firstCentre, double noiseDb, std::size_t symbols)
{
    const double period = kSamplesPerSymbol * (1.0 + ppm * 1e-6);
    const synthetic::ShapedPsk psk(synthetic::randomSymbols(symbols, false, 7), period, firstCentre);
    synthetic::Noise noise(synthetic::fromDb(noiseDb), 3);
    const std::complex<double> carrierPhase = std::polar(1.0, kCarrierPhase);
    digimode::SymbolTiming timing(kSamplesPerSymbol);
    std::vector<std::complex<float>> taken;
    const auto samples = std::size_t(double(symbols) * period);
    for (std::size_t i = 0; i < samples; ++i) {
        const auto x = std::complex<float>(psk.at(double(i)) * carrierPhase) + noise();
        std::complex<float> symbol;
        if (timing.push(x, symbol))
            taken.push_back(symbol);
    }
    TimingRun run;
    run.ppm = timing.clockErrorPpm();
    // Judge the timing from two seconds in: acquisition (a run of 16 symbols, then 32 with
    // the fast loop gain) is over by then.
    const auto eye = [&](std::size_t from, std::size_t to) {
        double sum = 0.0;
        int count = 0;
        for (std::size_t k = from; k < to; ++k) {
            const bool reversedBefore = (taken[k] * std::conj(taken[k - 1])).real() < 0.0f;
            const bool reversedAfter = (taken[k + 1] * std::conj(taken[k])).real() < 0.0f;
            if (reversedBefore && reversedAfter) {
                sum += std::abs((std::complex<double>(taken[k]) * std::polar(1.0, -kCarrierPhase)).real());
                ++count;
            }
        }
        return count > 0 ? sum / count : 0.0;
    };
    run.eye = eye(kAcquiredBy, taken.size() - 1);
    run.worstEye = run.eye;
    for (std::size_t from = kAcquiredBy; from + kAcquiredBy < taken.size(); from += kAcquiredBy)
        run.worstEye = std::min(run.worstEye, eye(from, from + kAcquiredBy));
    return run;
}

// The first frequency the search reports within a number of blocks, if any.
std::optional<double> firstReport(int power, double offsetHz, double rangeHz, double noiseDb, int blocks, int &atBlock)
{
    const auto count = std::size_t(blocks) * digimode::CoarseAfc::blockSize();
    const synthetic::ShapedPsk psk(synthetic::randomSymbols(count / kSamplesPerSymbol + 2, power == 4, 11),
                                   kSamplesPerSymbol, 0.0);
    synthetic::Noise noise(synthetic::fromDb(noiseDb), 5);
    digimode::CoarseAfc search(power, kSearchRate);
    search.setRange(-rangeHz, rangeHz);
    for (std::size_t i = 0; i < count; ++i) {
        const std::complex<double> turn = std::polar(1.0, 2.0 * kPi * offsetHz * double(i) / kSearchRate + 1.0);
        double found = 0.0;
        if (search.push(std::complex<float>(psk.at(double(i)) * turn) + noise(), found)) {
            atBlock = int(i / digimode::CoarseAfc::blockSize()) + 1;
            return found;
        }
    }
    return std::nullopt;
}

// Symbols at the symbol centres as the receiver takes them: unit constellation points
// turned by a frequency error (rad per symbol), plus noise at the given symbol S/N.
std::vector<std::complex<float>> receivedSymbols(bool quadrature, std::size_t count, double snrDb, double radPerSymbol,
                                                 unsigned seed)
{
    const auto points = synthetic::randomSymbols(count, quadrature, seed);
    synthetic::Noise noise(1.0 / synthetic::fromDb(snrDb), seed + 1);
    std::vector<std::complex<float>> symbols;
    for (std::size_t k = 0; k < count; ++k)
        symbols.push_back(std::complex<float>(points[k] * std::polar(1.0, radPerSymbol * double(k))) + noise());
    return symbols;
}

} // namespace

class PskBlocksTest : public QObject {
    Q_OBJECT
private slots:
    void symbolTiming_data();
    void symbolTiming();
    void coarseAfc_data();
    void coarseAfc();
    void snrReadout_data();
    void snrReadout();
    void squelch_data();
    void squelch();
    void stepFrequency_data();
    void stepFrequency();
};

void PskBlocksTest::symbolTiming_data()
{
    QTest::addColumn<double>("ppm");
    QTest::addColumn<double>("firstCentre");   // samples; the receiver starts out expecting 20
    QTest::addColumn<double>("noiseDb");        // per sample, against the carrier
    QTest::newRow("on time") << 0.0 << 20.0 << -40.0;
    QTest::newRow("half a symbol off") << 0.0 << 28.0 << -40.0;
    QTest::newRow("quarter symbol off") << 0.0 << 16.3 << -40.0;
    QTest::newRow("+300 ppm") << 300.0 << 23.0 << -40.0;
    QTest::newRow("-300 ppm") << -300.0 << 25.0 << -40.0;
    QTest::newRow("+1000 ppm") << 1000.0 << 20.0 << -40.0;
    QTest::newRow("-200 ppm in noise") << -200.0 << 30.0 << -12.0;
    QTest::newRow("+500 ppm in noise") << 500.0 << 21.0 << -12.0;
}

// From two seconds in, symbols are taken within a tenth of a symbol of their centres
// whatever the start, and the clock readout tells a sound card's error within 20 ppm,
// closely enough to correct it by.
void PskBlocksTest::symbolTiming()
{
    QFETCH(double, ppm);
    QFETCH(double, firstCentre);
    QFETCH(double, noiseDb);
    const TimingRun run = runTiming(ppm, firstCentre, noiseDb, 4000);
    qInfo("clock readout %+.1f ppm, eye %.3f, worst %.3f", run.ppm, run.eye, run.worstEye);
    QVERIFY2(std::abs(run.ppm - ppm) <= 20.0, qPrintable(QString::number(run.ppm)));
    const double tenthOff = std::cos(kPi * 0.1);
    QVERIFY2(run.eye >= tenthOff, qPrintable(QString::number(run.eye)));
    if (noiseDb <= -30.0)
        QVERIFY2(run.worstEye >= tenthOff, qPrintable(QString::number(run.worstEye)));
}

void PskBlocksTest::coarseAfc_data()
{
    QTest::addColumn<int>("power");
    QTest::addColumn<double>("offsetHz");
    QTest::addColumn<double>("rangeHz");
    QTest::addColumn<double>("noiseDb");   // per sample at 500 Hz, against the carrier
    QTest::addColumn<bool>("found");
    QTest::newRow("BPSK on tune") << 2 << 0.0 << 25.0 << -10.0 << true;
    QTest::newRow("BPSK +7.3 Hz") << 2 << 7.3 << 25.0 << -10.0 << true;
    QTest::newRow("BPSK -18.6 Hz") << 2 << -18.6 << 25.0 << -10.0 << true;
    QTest::newRow("BPSK +23 Hz, weak") << 2 << 23.0 << 25.0 << 0.0 << true;
    QTest::newRow("QPSK +4.4 Hz") << 4 << 4.4 << 25.0 << -10.0 << true;
    QTest::newRow("QPSK -21.1 Hz") << 4 << -21.1 << 25.0 << -10.0 << true;
    QTest::newRow("BPSK beyond the range") << 2 << 45.0 << 25.0 << -10.0 << false;
    QTest::newRow("noise alone") << 2 << 0.0 << 25.0 << 200.0 << false;
    QTest::newRow("noise alone, QPSK") << 4 << 0.0 << 25.0 << 200.0 << false;
}

// The search names the carrier's offset well inside what the carrier loop pulls in (a
// hertz at 31.25 baud) within three blocks, and says nothing of a signal outside its range
// or of noise.
void PskBlocksTest::coarseAfc()
{
    QFETCH(int, power);
    QFETCH(double, offsetHz);
    QFETCH(double, rangeHz);
    QFETCH(double, noiseDb);
    QFETCH(bool, found);
    int atBlock = 0;
    const auto reported = firstReport(power, offsetHz, rangeHz, noiseDb, found ? 3 : 40, atBlock);
    QCOMPARE(reported.has_value(), found);
    if (!reported)
        return;
    qInfo("%+.2f Hz after %d blocks", *reported, atBlock);
    QVERIFY2(std::abs(*reported - offsetHz) <= 1.0, qPrintable(QString::number(*reported)));
}

void PskBlocksTest::snrReadout_data()
{
    QTest::addColumn<bool>("quadrature");
    QTest::addColumn<double>("snrDb");
    QTest::addColumn<double>("spreadDb");   // the standard deviation allowed the readings
    QTest::newRow("BPSK 20 dB") << false << 20.0 << 1.0;
    QTest::newRow("BPSK 10 dB") << false << 10.0 << 1.0;
    QTest::newRow("BPSK 5 dB") << false << 5.0 << 1.5;
    QTest::newRow("QPSK 15 dB") << true << 15.0 << 1.0;
    QTest::newRow("QPSK 6 dB") << true << 6.0 << 1.5;
}

// The M2M4 readout of a known symbol S/N, read every second (32 symbols) once its average
// has filled: right on the mean (within 0.3 dB), and steady enough to read a level off
// and to hold the squelch.
void PskBlocksTest::snrReadout()
{
    QFETCH(bool, quadrature);
    QFETCH(double, snrDb);
    QFETCH(double, spreadDb);
    digimode::SignalQuality quality(quadrature);
    const auto symbols = receivedSymbols(quadrature, 16384, snrDb, 0.0, 21);
    double sum = 0.0, squares = 0.0;
    int looks = 0;
    for (std::size_t k = 0; k < symbols.size(); ++k) {
        quality.observe(symbols[k], symbols[k]);
        if (k >= 256 && k % 32 == 0) {
            sum += quality.symbolSnrDb();
            squares += quality.symbolSnrDb() * quality.symbolSnrDb();
            ++looks;
        }
    }
    const double mean = sum / looks;
    const double spread = std::sqrt(std::max(0.0, squares / looks - mean * mean));
    qInfo("mean readout %.2f dB, standard deviation %.2f dB", mean, spread);
    QVERIFY2(std::abs(mean - snrDb) <= 0.3, qPrintable(QString::number(mean)));
    QVERIFY2(spread <= spreadDb, qPrintable(QString::number(spread)));
}

void PskBlocksTest::squelch_data()
{
    QTest::addColumn<bool>("quadrature");
    QTest::addColumn<double>("snrDb");   // of the symbols while the signal is on
    QTest::addColumn<int>("signalSymbols");
    QTest::addColumn<int>("opensWithin");   // -1: must stay shut
    QTest::newRow("BPSK 10 dB") << false << 10.0 << 400 << 32;
    QTest::newRow("BPSK 5 dB") << false << 5.0 << 400 << 96;
    QTest::newRow("QPSK 10 dB") << true << 10.0 << 400 << 32;
    QTest::newRow("BPSK noise alone") << false << -100.0 << 0 << -1;
    QTest::newRow("QPSK noise alone") << true << -100.0 << 0 << -1;
}

// Noise alone never opens the squelch. A strong signal opens it within a second of its
// start; a weaker one, whose rise does not stand out of the noise at once, within three
// (the moments must first forget the noise before it). Once open it stays open, and the
// signal's end shuts it within 8 symbols.
void PskBlocksTest::squelch()
{
    QFETCH(bool, quadrature);
    QFETCH(double, snrDb);
    QFETCH(int, signalSymbols);
    QFETCH(int, opensWithin);
    constexpr int kNoiseBefore = 200, kNoiseAfter = 200;
    const int total = kNoiseBefore + signalSymbols + kNoiseAfter + (signalSymbols == 0 ? 3000 : 0);
    const auto signal = receivedSymbols(quadrature, std::size_t(total), snrDb, 0.0, 31);
    synthetic::Noise noise(1.0, 41);
    digimode::SignalQuality quality(quadrature);
    const int end = kNoiseBefore + signalSymbols;
    int opened = -1, shut = -1, openWhileOn = 0;
    for (int k = 0; k < total; ++k) {
        const bool on = k >= kNoiseBefore && k < kNoiseBefore + signalSymbols;
        // The noise stays the same power throughout: the symbols' S/N is set by the signal.
        const std::complex<float> y = on ? signal[std::size_t(k)] * float(std::sqrt(synthetic::fromDb(snrDb)))
                                         : noise();
        quality.observe(y, y);
        quality.updateSquelch(0.0, true);
        if (quality.squelchOpen() && opened < 0)
            opened = k;
        if (k >= end && shut < 0 && !quality.squelchOpen())
            shut = k;
        if (opened >= 0 && k < end)
            openWhileOn += quality.squelchOpen();
    }
    if (opensWithin < 0) {
        QCOMPARE(opened, -1);
        return;
    }
    qInfo("opened after %d symbols, open for %d of the %d after", opened - kNoiseBefore, openWhileOn, end - opened);
    QVERIFY2(opened >= kNoiseBefore && opened <= kNoiseBefore + opensWithin, qPrintable(QString::number(opened)));
    QVERIFY2(openWhileOn >= (end - opened) * 95 / 100, qPrintable(QString::number(openWhileOn)));
    QVERIFY2(shut >= end && shut <= end + 8, qPrintable(QString::number(shut)));
}

void PskBlocksTest::stepFrequency_data()
{
    QTest::addColumn<bool>("quadrature");
    QTest::addColumn<double>("radPerSymbol");
    QTest::addColumn<double>("snrDb");
    QTest::newRow("BPSK +0.3 rad") << false << 0.3 << 10.0;
    QTest::newRow("BPSK -1.0 rad") << false << -1.0 << 10.0;
    QTest::newRow("BPSK +0.1 rad, 8 dB") << false << 0.1 << 8.0;
    QTest::newRow("QPSK +0.2 rad") << true << 0.2 << 12.0;
    QTest::newRow("QPSK -0.5 rad") << true << -0.5 << 12.0;
}

// A frequency error shows in the phase steps whatever the keying: within 0.05 rad per
// symbol (a quarter hertz at 31.25 baud), which the carrier loop then holds.
void PskBlocksTest::stepFrequency()
{
    QFETCH(bool, quadrature);
    QFETCH(double, radPerSymbol);
    QFETCH(double, snrDb);
    digimode::SignalQuality quality(quadrature);
    for (const auto &y : receivedSymbols(quadrature, 256, snrDb, radPerSymbol, 51))
        quality.observe(y, y);
    double measured = 0.0;
    QVERIFY(quality.stepFrequency(measured));
    QVERIFY2(std::abs(measured - radPerSymbol) <= 0.05, qPrintable(QString::number(measured)));
}

QTEST_GUILESS_MAIN(PskBlocksTest)
#include "tst_blocks_psk.moc"
