// The rate converter on known tones: every sound-card and WAV rate comes out at the
// engine's rate with the tone where it was (a wrong ratio would read as a clock error),
// at its level, and what cannot be represented at 11025 Hz does not fold back. The
// resamplers handed out as copies of one design work sample for sample as liquid's own
// freshly designed ones.
#include "Demodulator.h"
#include "DspHandle.h"
#include "RateConverter.h"
#include "Resamplers.h"
#include "Synthetic.h"

#include <QTest>

#include <complex>
#include <liquid/liquid.h>
#include <random>

using synthetic::kPi;

namespace {

constexpr double kAmplitude = 0.5;

// The tone at hz in the samples from `from` on: its amplitude, and the frequency its phase
// shows from the first half to the second.
struct Tone {
    double amplitude;
    double hz;
};

Tone measure(const std::vector<float> &samples, std::size_t from, double hz)
{
    const double rate = digimode::kSampleRate;
    const std::size_t half = (samples.size() - from) / 2;
    auto correlate = [&](std::size_t first) {
        std::complex<double> sum;
        for (std::size_t i = first; i < first + half; ++i)
            sum += double(samples[i]) * std::polar(1.0, -2.0 * kPi * hz * double(i) / rate);
        return sum * (2.0 / double(half));
    };
    const auto early = correlate(from), late = correlate(from + half);
    // The phase turned by the frequency error over half the span.
    const double turn = std::arg(late * std::conj(early));
    return {std::abs(early), hz + turn / (2.0 * kPi * double(half) / rate)};
}

std::vector<float> convert(double rate, double hz, double seconds)
{
    std::vector<float> input(std::size_t(rate * seconds));
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = float(kAmplitude * std::sin(2.0 * kPi * hz * double(i) / rate));
    // In blocks of every size, as a sound card delivers them.
    digimode::RateConverter converter(rate);
    std::mt19937 random(131);
    std::uniform_int_distribution<std::size_t> size(1, 3000);
    std::vector<float> out;
    for (std::size_t at = 0; at < input.size();) {
        const std::size_t count = std::min(size(random), input.size() - at);
        converter.convert(input.data() + at, count, out);
        at += count;
    }
    return out;
}

} // namespace

class RateConverterTest : public QObject {
    Q_OBJECT
private slots:
    void tone_data();
    void tone();
    void noFoldBack_data();
    void noFoldBack();
    void resamplerCopiesActAsDesigned_data();
    void resamplerCopiesActAsDesigned();
};

void RateConverterTest::tone_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("hz");
    QTest::addColumn<double>("toleranceDb");
    QTest::newRow("8000 Hz, 1 kHz tone") << 8000.0 << 1000.0 << 0.1;
    QTest::newRow("11025 Hz, 1 kHz tone") << 11025.0 << 1000.0 << 0.1;
    QTest::newRow("16000 Hz, 3 kHz tone") << 16000.0 << 3000.0 << 0.1;
    QTest::newRow("12000 Hz, 3 kHz tone") << 12000.0 << 3000.0 << 0.1;
    QTest::newRow("22050 Hz, 2.2 kHz tone") << 22050.0 << 2200.0 << 0.1;
    QTest::newRow("44100 Hz, 3 kHz tone") << 44100.0 << 3000.0 << 0.1;
    QTest::newRow("48000 Hz, 700 Hz tone") << 48000.0 << 700.0 << 0.1;
    QTest::newRow("48000 Hz, 3 kHz tone") << 48000.0 << 3000.0 << 0.1;
    QTest::newRow("96000 Hz, 1.5 kHz tone") << 96000.0 << 1500.0 << 0.1;
    QTest::newRow("44100 Hz, 4 kHz tone") << 44100.0 << 4000.0 << 1.0;
    QTest::newRow("16000 Hz, 4 kHz tone") << 16000.0 << 4000.0 << 1.0;
}

// The output has as many samples as the input's time at 11025 Hz; a tone keeps its
// frequency within 10 ppm (well under a receiver's clock tolerance) and its level: within
// 0.1 dB over a voice channel (to 3 kHz), within 1 dB at its top (4 kHz).
void RateConverterTest::tone()
{
    QFETCH(double, rate);
    QFETCH(double, hz);
    QFETCH(double, toleranceDb);
    constexpr double kSeconds = 2.0;
    const auto out = convert(rate, hz, kSeconds);
    QVERIFY2(std::abs(double(out.size()) - kSeconds * digimode::kSampleRate) <= 64.0,
             qPrintable(QString::number(out.size())));
    const Tone tone = measure(out, std::size_t(0.1 * digimode::kSampleRate), hz);
    qInfo("%.5f Hz at %.4f", tone.hz, tone.amplitude);
    QVERIFY2(std::abs(tone.hz - hz) <= hz * 10e-6, qPrintable(QString::number(tone.hz, 'f', 5)));
    QVERIFY2(std::abs(20.0 * std::log10(tone.amplitude / kAmplitude)) <= toleranceDb,
             qPrintable(QString::number(tone.amplitude)));
}

void RateConverterTest::noFoldBack_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("hz");
    QTest::newRow("48000 Hz, 7.1 kHz tone") << 48000.0 << 7100.0;
    QTest::newRow("44100 Hz, 7.1 kHz tone") << 44100.0 << 7100.0;
    QTest::newRow("44100 Hz, 8 kHz tone") << 44100.0 << 8000.0;
    QTest::newRow("22050 Hz, 7.1 kHz tone") << 22050.0 << 7100.0;
    QTest::newRow("16000 Hz, 7.1 kHz tone") << 16000.0 << 7100.0;
    QTest::newRow("96000 Hz, 9 kHz tone") << 96000.0 << 9000.0;
}

// A tone the engine's rate cannot carry does not fold back into the band the decoders
// work in (below 4 kHz): at least 50 dB down where it would land. (Between 4 kHz and
// 5.5 kHz only the waterfall looks.)
void RateConverterTest::noFoldBack()
{
    QFETCH(double, rate);
    QFETCH(double, hz);
    const auto out = convert(rate, hz, 1.0);
    const double alias = std::abs(std::remainder(hz, digimode::kSampleRate));
    QVERIFY(alias < 4000.0);
    const Tone folded = measure(out, std::size_t(0.1 * digimode::kSampleRate), alias);
    qInfo("%.1f dB at %.0f Hz", 20.0 * std::log10(folded.amplitude / kAmplitude + 1e-12), alias);
    QVERIFY2(folded.amplitude <= kAmplitude * std::pow(10.0, -50.0 / 20.0),
             qPrintable(QString::number(folded.amplitude)));
}

void RateConverterTest::resamplerCopiesActAsDesigned_data()
{
    QTest::addColumn<float>("rate");
    QTest::newRow("PSK31 channel") << float(16.0 * 31.25 / digimode::kSampleRate);
    QTest::newRow("down by four") << 0.25f;
    QTest::newRow("48000 Hz card") << float(digimode::kSampleRate / 48000.0);
    QTest::newRow("up by two") << 2.0f;
}

// Asked for twice, so the second is surely a copy of the kept design; both must give what a
// design of liquid's own gives, through a block boundary and after a reset.
void RateConverterTest::resamplerCopiesActAsDesigned()
{
    QFETCH(float, rate);
    std::mt19937 random(7);
    std::normal_distribution<float> noise;
    std::vector<std::complex<float>> in(3001);
    std::vector<float> realIn(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = {noise(random), noise(random)};
        realIn[i] = noise(random);
    }
    // The output in two blocks, then again from the start after a reset, one after the other.
    auto run = [&](msresamp_crcf_s *r) {
        std::vector<std::complex<float>> out(2 * std::size_t(rate * float(in.size())) + 64);
        unsigned first = 0, second = 0;
        msresamp_crcf_execute(r, in.data(), 1000, out.data(), &first);
        msresamp_crcf_execute(r, in.data() + 1000, unsigned(in.size()) - 1000, out.data() + first, &second);
        out.resize(first + second);
        msresamp_crcf_reset(r);
        unsigned again = 0;
        std::vector<std::complex<float>> afterReset(out.size() + 64);
        msresamp_crcf_execute(r, in.data(), unsigned(in.size()), afterReset.data(), &again);
        afterReset.resize(again);
        out.insert(out.end(), afterReset.begin(), afterReset.end());
        return out;
    };
    auto runReal = [&](msresamp_rrrf_s *r) {
        std::vector<float> out(2 * std::size_t(rate * float(realIn.size())) + 64);
        unsigned produced = 0;
        msresamp_rrrf_execute(r, realIn.data(), unsigned(realIn.size()), out.data(), &produced);
        out.resize(produced);
        return out;
    };

    digimode::dsp::ComplexResampler own, first, second;
    own = msresamp_crcf_create(rate, 60.0f);
    first = digimode::dsp::newComplexResampler(rate, 60.0f);
    second = digimode::dsp::newComplexResampler(rate, 60.0f);
    const auto expected = run(own);
    QVERIFY(!expected.empty());
    QCOMPARE(run(first), expected);
    QCOMPARE(run(second), expected);

    digimode::dsp::RealResampler realOwn, realFirst, realSecond;
    realOwn = msresamp_rrrf_create(rate, 60.0f);
    realFirst = digimode::dsp::newRealResampler(rate, 60.0f);
    realSecond = digimode::dsp::newRealResampler(rate, 60.0f);
    const auto realExpected = runReal(realOwn);
    QCOMPARE(runReal(realFirst), realExpected);
    QCOMPARE(runReal(realSecond), realExpected);
}

QTEST_GUILESS_MAIN(RateConverterTest)
#include "tst_blocks_rateconverter.moc"
