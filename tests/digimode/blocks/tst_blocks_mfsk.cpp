// The MFSK receiver's blocks on known inputs: the symbol timing with its clock readout,
// and the AFC that places the tone set.
#include "MfskMode.h"
#include "SymbolSync.h"
#include "Synthetic.h"
#include "ToneSetAfc.h"

#include <QTest>

#include <random>

using synthetic::kPi;

namespace {

constexpr int kPhases = 16;

// MFSK tones at baseband: tone t lies (t - (tones - 1) / 2 + offset) spacings from the
// centre, each symbol `period` samples long, the first starting at `start`. The phase runs
// on from symbol to symbol, as a transmitter keys it.
class ToneSequence {
public:
    ToneSequence(const digimode::mfsk::MfskMode &mode, double period, double start, unsigned seed)
        : mode_(mode), period_(period), start_(start), random_(seed), pick_(0, mode.tones - 1)
    {
    }
    // Tuning offset in spacings for the samples from now on.
    void setOffset(double spacings) { offset_ = spacings; }
    // A steady tone instead of data, as a preamble or a carrier shows.
    void holdTone(int tone) { held_ = tone; }
    std::complex<float> next()
    {
        const auto symbol = long(std::floor((double(sample_) - start_) / period_));
        if (symbol != symbol_) {
            symbol_ = symbol;
            tone_ = held_ >= 0 ? held_ : pick_(random_);
        }
        ++sample_;
        const double spacings = tone_ - 0.5 * (mode_.tones - 1) + offset_;
        phase_ = std::fmod(phase_ + 2.0 * kPi * spacings / mode_.symbolSamples, 2.0 * kPi);
        return std::complex<float>(std::polar(1.0, phase_));
    }

private:
    digimode::mfsk::MfskMode mode_;
    double period_;
    double start_;
    std::mt19937 random_;
    std::uniform_int_distribution<int> pick_;
    long sample_ = 0;
    long symbol_ = -1000;
    int tone_ = 0;
    int held_ = -1;
    double offset_ = 0.0;
    double phase_ = 0.0;
};

// e^(-j 2 pi k / size) for k = 0 .. size - 1.
std::vector<std::complex<float>> turns(std::size_t size)
{
    std::vector<std::complex<float>> out(size);
    for (std::size_t k = 0; k < size; ++k)
        out[k] = std::complex<float>(std::polar(1.0, -2.0 * kPi * double(k) / double(size)));
    return out;
}

// The transform of one symbol's samples padded to twice the length: the tone bins and
// the half-spacing points between them, as the receiver analyses a symbol.
std::vector<std::complex<float>> transform(const std::vector<std::complex<float>> &samples, bool windowed)
{
    const std::size_t n = samples.size();
    const auto turn = turns(2 * n);
    std::vector<std::complex<float>> weighted(samples);
    for (std::size_t i = 0; windowed && i < n; ++i)
        weighted[i] *= float(0.5 - 0.5 * std::cos(2.0 * kPi * (double(i) + 0.5) / double(n)));
    std::vector<std::complex<float>> out(2 * n);
    for (std::size_t k = 0; k < 2 * n; ++k) {
        std::complex<float> sum;
        for (std::size_t i = 0; i < n; ++i)
            sum += weighted[i] * turn[(k * i) % (2 * n)];
        out[k] = sum;
    }
    return out;
}

// The strongest tone's energy over the last symbol's samples (newest: where the last
// one was written in the ring): the timing measure.
double strongestTone(const digimode::mfsk::MfskMode &mode, const std::vector<std::complex<float>> &ring,
                     std::size_t newest)
{
    const std::size_t n = ring.size();
    // Tones lie at odd multiples of half a spacing: twice the length holds them all.
    static thread_local std::vector<std::complex<float>> turn;
    if (turn.size() != 2 * n)
        turn = turns(2 * n);
    double strongest = 0.0;
    for (int t = 0; t < mode.tones; ++t) {
        const auto halfSpacings = std::size_t(2 * t - (mode.tones - 1) + 2 * int(n));
        std::complex<float> sum;
        std::size_t at = 0;
        for (std::size_t i = 0; i < n; ++i) {
            sum += ring[(newest + 1 + i) % n] * turn[at];
            at = (at + halfSpacings) % (2 * n);
        }
        strongest = std::max(strongest, double(std::norm(sum)));
    }
    return strongest;
}

} // namespace

class MfskBlocksTest : public QObject {
    Q_OBJECT
private slots:
    void symbolSync_data();
    void symbolSync();
    void toneSetAfc_data();
    void toneSetAfc();
};

void MfskBlocksTest::symbolSync_data()
{
    QTest::addColumn<double>("baud");
    QTest::addColumn<double>("start");      // samples to the first symbol boundary
    QTest::addColumn<double>("ppm");
    QTest::addColumn<double>("noiseDb");    // per sample, against a tone
    QTest::newRow("MFSK16 on time") << 15.625 << 0.0 << 0.0 << -30.0;
    QTest::newRow("MFSK16 half a symbol late") << 15.625 << 30.0 << 0.0 << -30.0;
    QTest::newRow("MFSK16 +300 ppm") << 15.625 << 13.0 << 300.0 << -30.0;
    QTest::newRow("MFSK16 -1000 ppm") << 15.625 << 41.0 << -1000.0 << -30.0;
    QTest::newRow("MFSK16 +200 ppm in noise") << 15.625 << 7.0 << 200.0 << 3.0;
    QTest::newRow("MFSK8 -400 ppm") << 7.8125 << 100.0 << -400.0 << -30.0;
    QTest::newRow("MFSK32 +700 ppm") << 31.25 << 50.0 << 700.0 << -30.0;
}

// The decisions fall within a sixteenth of a symbol of the symbol ends once locked (by 40
// symbols), and stay there while the clocks drift apart; the drift is read within 30 ppm.
void MfskBlocksTest::symbolSync()
{
    QFETCH(double, baud);
    QFETCH(double, start);
    QFETCH(double, ppm);
    QFETCH(double, noiseDb);
    const auto mode = digimode::mfsk::mfskMode(baud);
    const int n = mode.symbolSamples;
    const int hop = n / kPhases;
    const double period = n * (1.0 + ppm * 1e-6);
    ToneSequence tones(mode, period, start, 111);
    synthetic::Noise noise(synthetic::fromDb(noiseDb), 112);
    digimode::mfsk::SymbolSync sync;
    sync.configure(kPhases);
    std::vector<std::complex<float>> ring(static_cast<std::size_t>(n));
    constexpr long kSymbols = 600;
    int firstLock = -1;
    long decisions = 0;
    double worst = 0.0;   // samples from a symbol end, after the first 40 symbols
    for (long i = 0; i < long(period * kSymbols); ++i) {
        ring[std::size_t(i % n)] = tones.next() + noise();
        if ((i + 1) % hop != 0)
            continue;
        if (!sync.push(strongestTone(mode, ring, std::size_t(i % n))))
            continue;
        ++decisions;
        if (sync.locked() && firstLock < 0)
            firstLock = int(decisions);
        if (decisions > 40) {
            const double fromEnd = std::remainder(double(i + 1) - start, period);
            worst = std::max(worst, std::abs(fromEnd));
        }
    }
    qInfo("locked after %d symbols, worst %.1f samples off, clock readout %+.1f ppm", firstLock, worst,
          sync.clockErrorPpm());
    QVERIFY(firstLock > 0 && firstLock <= 40);
    QVERIFY(sync.locked());
    QVERIFY2(worst <= hop, qPrintable(QString::number(worst)));
    QVERIFY2(std::abs(sync.clockErrorPpm() - ppm) <= 30.0, qPrintable(QString::number(sync.clockErrorPpm())));
}

void MfskBlocksTest::toneSetAfc_data()
{
    QTest::addColumn<double>("baud");
    QTest::addColumn<double>("offset");     // spacings the tones lie above the tuning
    QTest::addColumn<double>("stepTo");     // and after 200 symbols
    QTest::addColumn<bool>("steady");       // one tone held throughout (a carrier)
    QTest::addColumn<double>("noiseDb");    // per sample, against a tone
    QTest::newRow("MFSK16 on tune") << 15.625 << 0.0 << 0.0 << false << -3.0;
    QTest::newRow("MFSK16 0.3 tone above") << 15.625 << 0.3 << 0.3 << false << -3.0;
    QTest::newRow("MFSK16 0.4 tone below") << 15.625 << -0.4 << -0.4 << false << -3.0;
    QTest::newRow("MFSK16 5 tones above") << 15.625 << 5.0 << 5.0 << false << -3.0;
    QTest::newRow("MFSK16 7.6 tones below") << 15.625 << -7.6 << -7.6 << false << -3.0;
    QTest::newRow("MFSK16 step of 3.2 tones") << 15.625 << 0.0 << 3.2 << false << -3.0;
    QTest::newRow("MFSK8 11 tones above") << 7.8125 << 11.0 << 11.0 << false << -3.0;
    QTest::newRow("MFSK16 steady tone") << 15.625 << 2.0 << 2.0 << true << -3.0;
}

// The tuning ends within a tenth of a spacing of the tone set (a symbol's tone then
// keeps nearly all its energy in its bin) within 150 symbols of a start or a step; a
// steady tone, which fits the set anywhere, moves it by no whole tone.
void MfskBlocksTest::toneSetAfc()
{
    QFETCH(double, baud);
    QFETCH(double, offset);
    QFETCH(double, stepTo);
    QFETCH(bool, steady);
    QFETCH(double, noiseDb);
    const auto mode = digimode::mfsk::mfskMode(baud);
    const int n = mode.symbolSamples;
    ToneSequence tones(mode, n, 0.0, 121);
    if (steady)
        tones.holdTone(3);
    synthetic::Noise noise(synthetic::fromDb(noiseDb), 122);
    digimode::mfsk::ToneSetAfc afc;
    afc.configure(mode, 2 * n);
    double tuned = 0.0;   // Hz the tuning has moved on its own
    std::vector<std::complex<float>> symbol(static_cast<std::size_t>(n));
    double worst = 0.0;   // spacings off, 150 symbols after the start and after the step
    for (int s = 0; s < 350; ++s) {
        const double truth = s < 200 ? offset : stepTo;
        tones.setOffset(truth - tuned / mode.baud);
        for (auto &x : symbol)
            x = tones.next() + noise();
        const auto rectangular = transform(symbol, false);
        int loudest = 0;
        for (int t = 1; t < mode.tones; ++t) {
            auto at = [&](int tone) {
                return std::norm(rectangular[std::size_t((digimode::mfsk::toneBin(mode, tone) + 2 * n) % (2 * n))]);
            };
            if (at(t) > at(loudest))
                loudest = t;
        }
        afc.addLean(rectangular, loudest);
        afc.addProfile(transform(symbol, true));
        if (const auto move = afc.step(tuned))
            tuned += move->hz;
        if (steady)
            QVERIFY2(std::abs(tuned) < 0.5 * mode.baud, qPrintable(QString::number(tuned)));
        else if (s == 149 || s == 349)
            worst = std::max(worst, std::abs(truth - tuned / mode.baud));
    }
    qInfo("tuning %+.3f spacings, worst %.3f off", tuned / mode.baud, worst);
    QVERIFY2(worst <= 0.1, qPrintable(QString::number(worst)));
}

QTEST_GUILESS_MAIN(MfskBlocksTest)
#include "tst_blocks_mfsk.moc"
