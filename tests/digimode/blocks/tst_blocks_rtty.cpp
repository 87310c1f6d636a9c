// The RTTY receiver's blocks on known inputs: the mark and space detectors, the
// start-stop framer and its clock readout, and the tone spectrum behind AFC and S/N.
#include "FskDiscriminator.h"
#include "StartStopFramer.h"
#include "Synthetic.h"
#include "ToneSpectrum.h"

#include <QTest>

#include <random>

using synthetic::kPi;

namespace {

// The receiver's working rate after decimation, the standard 45.45 baud, 170 Hz shift.
constexpr double kRate = 11025.0 / 8.0;
constexpr double kBaud = 45.45;
constexpr double kShift = 170.0;
constexpr unsigned kLetters = 31;

std::vector<bool> randomBits(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::bernoulli_distribution coin(0.5);
    std::vector<bool> bits(count);
    for (std::size_t i = 0; i < count; ++i)
        bits[i] = coin(random);
    return bits;
}

// Continuous-phase FSK at baseband, mark above the centre: each level lasts `lengths[i]`
// samples (fractions carry over).
struct Keying {
    std::vector<bool> marks;
    std::vector<double> lengths;
};

std::vector<std::complex<float>> fsk(const Keying &keying, double offsetHz, double markGain, double noisePower,
                                     unsigned seed)
{
    synthetic::Noise noise(noisePower, seed);
    std::vector<std::complex<float>> out;
    double phase = 0.0, end = 0.0;
    for (std::size_t i = 0; i < keying.marks.size(); ++i) {
        end += keying.lengths[i];
        const bool mark = keying.marks[i];
        const double hz = offsetHz + (mark ? kShift / 2.0 : -kShift / 2.0);
        while (double(out.size()) < end) {
            out.push_back(std::complex<float>(std::polar(mark ? markGain : 1.0, phase)) + noise());
            phase = std::fmod(phase + 2.0 * kPi * hz / kRate, 2.0 * kPi);
        }
    }
    return out;
}

Keying plainBits(const std::vector<bool> &bits, double samplesPerBit)
{
    return {bits, std::vector<double>(bits.size(), samplesPerBit)};
}

// Characters back to back (or with idle mark between them): a space start bit, five data
// bits first bit first, and the stop bits in mark.
Keying characters(const std::vector<unsigned> &codes, double samplesPerBit, double stopBits, double idleBits)
{
    Keying keying;
    auto key = [&](bool mark, double bits) {
        keying.marks.push_back(mark);
        keying.lengths.push_back(bits * samplesPerBit);
    };
    key(true, 10.0);
    for (unsigned code : codes) {
        key(false, 1.0);
        for (int b = 0; b < 5; ++b)
            key((code >> b) & 1u, 1.0);
        key(true, stopBits + idleBits);
    }
    key(true, 10.0);
    return keying;
}

std::vector<unsigned> randomCodes(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<unsigned> pick(0, 31);
    std::vector<unsigned> codes(count);
    for (auto &c : codes)
        c = pick(random);
    return codes;
}

// The detectors' soft decisions: a keyed +-1 summed over one bit (a matched filter), as
// the discriminator gives them, plus noise.
std::vector<float> softDecisions(const Keying &keying, double samplesPerBit, double noisePower, unsigned seed)
{
    synthetic::Noise noise(2.0 * noisePower, seed);
    std::vector<double> levels;
    double end = 0.0;
    for (std::size_t i = 0; i < keying.marks.size(); ++i) {
        end += keying.lengths[i];
        while (double(levels.size()) < end)
            levels.push_back((keying.marks[i] ? 1.0 : -1.0) + noise().real());
    }
    const auto length = std::size_t(std::lround(samplesPerBit));
    std::vector<float> soft;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        double sum = 0.0;
        for (std::size_t j = i + 1 - std::min(i + 1, length); j <= i; ++j)
            sum += levels[j];
        soft.push_back(float(sum / double(length)));
    }
    return soft;
}

// Characters lost, added or misread: the edit distance between what was sent and read.
int wrongCharacters(const std::vector<unsigned> &sent, const std::vector<unsigned> &read)
{
    std::vector<int> row(read.size() + 1);
    for (std::size_t j = 0; j <= read.size(); ++j)
        row[j] = int(j);
    for (std::size_t i = 1; i <= sent.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (std::size_t j = 1; j <= read.size(); ++j) {
            const int substitute = diagonal + (sent[i - 1] != read[j - 1]);
            diagonal = row[j];
            row[j] = std::min({substitute, row[j] + 1, row[j - 1] + 1});
        }
    }
    return row[read.size()];
}

} // namespace

class RttyBlocksTest : public QObject {
    Q_OBJECT
private slots:
    void discriminatorDecisions_data();
    void discriminatorDecisions();
    void discriminatorTuningError_data();
    void discriminatorTuningError();
    void framer_data();
    void framer();
    void toneCentre_data();
    void toneCentre();
    void signalToNoise_data();
    void signalToNoise();
};

void RttyBlocksTest::discriminatorDecisions_data()
{
    QTest::addColumn<double>("offsetHz");
    QTest::addColumn<double>("markFadeDb");
    QTest::addColumn<double>("noiseDb");   // per sample, against the unfaded tone
    QTest::addColumn<int>("maxErrors");    // of the last 1000 bits
    QTest::newRow("clean") << 0.0 << 0.0 << -40.0 << 0;
    QTest::newRow("tuned 10 Hz off") << 10.0 << 0.0 << -40.0 << 0;
    QTest::newRow("noisy") << 0.0 << 0.0 << 3.0 << 10;
    QTest::newRow("mark faded 12 dB") << 0.0 << 12.0 << -40.0 << 0;
    QTest::newRow("mark faded 12 dB, noisy") << 0.0 << 12.0 << -3.0 << 10;
}

// One bit after its leading edge the decision shows the bit: a tuning error, noise or a
// faded tone (the threshold follows the tones' levels) cost few or no bits.
void RttyBlocksTest::discriminatorDecisions()
{
    QFETCH(double, offsetHz);
    QFETCH(double, markFadeDb);
    QFETCH(double, noiseDb);
    QFETCH(int, maxErrors);
    const double samplesPerBit = kRate / kBaud;
    const auto bits = randomBits(1500, 61);
    const auto input = fsk(plainBits(bits, samplesPerBit), offsetHz, std::pow(10.0, -markFadeDb / 20.0),
                           synthetic::fromDb(noiseDb), 62);
    digimode::rtty::FskDiscriminator discriminator;
    discriminator.configure(kRate, kBaud, kShift / 2.0, -kShift / 2.0);
    std::vector<float> soft;
    for (const auto &x : input)
        soft.push_back(discriminator.process(x));
    int errors = 0;
    for (std::size_t k = bits.size() - 1000; k + 1 < bits.size(); ++k) {
        const auto end = std::size_t(std::lround(double(k + 1) * samplesPerBit)) - 1;
        errors += (soft[end] >= 0.0f) != bits[k];
    }
    qInfo("%d bit errors", errors);
    QVERIFY2(errors <= maxErrors, qPrintable(QString::number(errors)));
}

void RttyBlocksTest::discriminatorTuningError_data()
{
    QTest::addColumn<double>("offsetHz");
    QTest::addColumn<double>("noiseDb");
    QTest::newRow("on tune") << 0.0 << -20.0;
    QTest::newRow("+3 Hz") << 3.0 << -20.0;
    QTest::newRow("+6 Hz") << 6.0 << -20.0;
    QTest::newRow("-11.5 Hz") << -11.5 << -20.0;
    QTest::newRow("+9 Hz, noisy") << 9.0 << 0.0;
}

// Within the 12 Hz where it steers the AFC, the keyed tone's turn reads the tuning error
// with the right sign and at least three quarters of its size (the AFC takes 0.3 of the
// reading a time, so it settles without overshoot and not much slower than designed), and
// reads no error on tune.
void RttyBlocksTest::discriminatorTuningError()
{
    QFETCH(double, offsetHz);
    QFETCH(double, noiseDb);
    const auto bits = plainBits(randomBits(200, 71), kRate / kBaud);
    const auto input = fsk(bits, offsetHz, 1.0, synthetic::fromDb(noiseDb), 72);
    digimode::rtty::FskDiscriminator discriminator;
    discriminator.configure(kRate, kBaud, kShift / 2.0, -kShift / 2.0);
    for (const auto &x : input)
        discriminator.process(x);
    const auto error = discriminator.takeFrequencyError();
    QVERIFY(error.has_value());
    qInfo("%+.2f Hz", *error);
    if (offsetHz == 0.0)
        QVERIFY2(std::abs(*error) <= 0.3, qPrintable(QString::number(*error)));
    else
        QVERIFY2(*error / offsetHz >= 0.75 && *error / offsetHz <= 1.1, qPrintable(QString::number(*error)));
}

void RttyBlocksTest::framer_data()
{
    QTest::addColumn<double>("stopBits");
    QTest::addColumn<double>("idleBits");
    QTest::addColumn<double>("ppm");
    QTest::addColumn<double>("noise");   // power per sample of the keyed +-1 before the bit sum
    QTest::addColumn<int>("maxWrong");   // of 400 characters
    QTest::addColumn<bool>("clockJudged");
    QTest::newRow("1.5 stop bits") << 1.5 << 0.0 << 0.0 << 0.0 << 0 << true;
    QTest::newRow("1 stop bit") << 1.0 << 0.0 << 0.0 << 0.0 << 0 << true;
    QTest::newRow("2 stop bits") << 2.0 << 0.0 << 0.0 << 0.0 << 0 << true;
    QTest::newRow("sender +400 ppm") << 1.5 << 0.0 << 400.0 << 0.0 << 0 << true;
    QTest::newRow("sender -1500 ppm") << 1.5 << 0.0 << -1500.0 << 0.0 << 0 << true;
    QTest::newRow("pauses between characters") << 1.5 << 3.3 << 0.0 << 0.0 << 0 << false;
    QTest::newRow("noisy, +250 ppm") << 1.5 << 0.0 << 250.0 << 1.0 << 0 << true;
    // Bit errors alone (3 in 1000 at this noise) spoil about 9 characters; framing may
    // add as many again, no more.
    QTest::newRow("bit errors, +250 ppm") << 1.5 << 0.0 << 250.0 << 4.0 << 18 << false;
    // Here 1.3 % of the bits are wrong, about 25 characters. The noisy edges make many a
    // spacing half a bit short or long; two in a row must not talk the framer into
    // another stop length, which then drifts it half a bit per character.
    QTest::newRow("many bit errors, +250 ppm") << 1.5 << 0.0 << 250.0 << 6.0 << 45 << false;
}

// Every character is framed and read (in noise, all the bits allow), and back-to-back
// characters measure the sender's clock within 50 ppm.
void RttyBlocksTest::framer()
{
    QFETCH(double, stopBits);
    QFETCH(double, idleBits);
    QFETCH(double, ppm);
    QFETCH(double, noise);
    QFETCH(int, maxWrong);
    QFETCH(bool, clockJudged);
    const double nominal = kRate / kBaud;
    const double sent = nominal * (1.0 + ppm * 1e-6);
    const auto codes = randomCodes(400, 81);
    const auto soft = softDecisions(characters(codes, sent, stopBits, idleBits), sent, noise, 82);
    digimode::rtty::StartStopFramer framer;
    framer.configure(nominal);
    std::vector<unsigned> read;
    for (float v : soft)
        if (const auto code = framer.push(v))
            read.push_back(*code);
    // When the sender stops, the rhythm places one more character in the idle mark: it
    // reads as LTRS, which prints nothing.
    if (read.size() > codes.size() && read.back() == kLetters)
        read.pop_back();
    const int wrong = wrongCharacters(codes, read);
    qInfo("%zu characters read, %d wrong; clock readout %+.1f ppm", read.size(), wrong, framer.clockErrorPpm());
    QVERIFY2(wrong <= maxWrong, qPrintable(QString::number(wrong)));
    if (clockJudged)
        QVERIFY2(std::abs(framer.clockErrorPpm() - ppm) <= 50.0, qPrintable(QString::number(framer.clockErrorPpm())));
}

void RttyBlocksTest::toneCentre_data()
{
    QTest::addColumn<double>("offsetHz");
    QTest::addColumn<QString>("sending");   // "bits", "mark" (idling) or "nothing"
    QTest::addColumn<double>("noiseDb");    // per sample, against the tone
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("toleranceHz");
    QTest::newRow("on tune") << 0.0 << "bits" << -10.0 << true << 1.5;
    QTest::newRow("+31.7 Hz") << 31.7 << "bits" << -10.0 << true << 1.5;
    QTest::newRow("-58.2 Hz") << -58.2 << "bits" << -10.0 << true << 1.5;
    QTest::newRow("+44 Hz, -7.6 dB in 2500 Hz") << 44.0 << "bits" << 5.0 << true << 4.0;
    QTest::newRow("idling on mark") << 20.0 << "mark" << -10.0 << false << 0.0;
    QTest::newRow("noise alone") << 0.0 << "nothing" << 0.0 << false << 0.0;
}

// A keyed tone pair is placed within the AFC's reach (110 Hz), well inside the 12 Hz
// from which the detectors' own measure steers (the spectrum of random keying leans a
// little toward the busier tone); a lone tone, which fits a pair either side of it, and
// noise place none.
void RttyBlocksTest::toneCentre()
{
    QFETCH(double, offsetHz);
    QFETCH(QString, sending);
    QFETCH(double, noiseDb);
    QFETCH(bool, found);
    QFETCH(double, toleranceHz);
    const double samplesPerBit = kRate / kBaud;
    const std::size_t bits = 300;
    const Keying keying = sending == "bits" ? plainBits(randomBits(bits, 91), samplesPerBit)
                                            : Keying{{true}, {double(bits) * samplesPerBit}};
    const double gain = sending == "nothing" ? 0.0 : 1.0;
    const auto input = fsk(keying, offsetHz, gain, synthetic::fromDb(noiseDb), 92);
    digimode::rtty::ToneSpectrum spectrum;
    spectrum.configure(kRate, kShift, kBaud);
    for (const auto &x : input)
        spectrum.push(x);
    const auto centre = spectrum.toneCentre(0.5 * kShift + 25.0);
    QCOMPARE(centre.has_value(), found);
    if (!centre)
        return;
    qInfo("%+.2f Hz", *centre);
    QVERIFY2(std::abs(*centre - offsetHz) <= toleranceHz, qPrintable(QString::number(*centre)));
}

void RttyBlocksTest::signalToNoise_data()
{
    QTest::addColumn<double>("snrDb");   // in 2500 Hz
    QTest::addColumn<double>("toleranceDb");
    // Hard keying spreads sidebands beyond the bins counted as signal; a strong signal's
    // sidebands then count as noise.
    QTest::newRow("20 dB") << 20.0 << 2.5;
    QTest::newRow("10 dB") << 10.0 << 1.5;
    QTest::newRow("0 dB") << 0.0 << 1.5;
    QTest::newRow("-6 dB") << -6.0 << 1.5;
}

// The readout of a known S/N (in 2500 Hz, as receivers state it): within 1.5 dB where an
// operator compares weak signals.
void RttyBlocksTest::signalToNoise()
{
    QFETCH(double, snrDb);
    QFETCH(double, toleranceDb);
    // Complex noise of power p per sample at the working rate has p / kRate per hertz.
    const double noisePower = kRate / 2500.0 / synthetic::fromDb(snrDb);
    const auto input = fsk(plainBits(randomBits(300, 101), kRate / kBaud), 12.0, 1.0, noisePower, 102);
    digimode::rtty::ToneSpectrum spectrum;
    spectrum.configure(kRate, kShift, kBaud);
    for (const auto &x : input)
        spectrum.push(x);
    const double readout = spectrum.signalToNoiseDb(12.0);
    qInfo("%.2f dB", readout);
    QVERIFY2(std::abs(readout - snrDb) <= toleranceDb, qPrintable(QString::number(readout)));
}

QTEST_GUILESS_MAIN(RttyBlocksTest)
#include "tst_blocks_rtty.moc"
