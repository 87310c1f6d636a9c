#include "PskProbe.h"

#include "Demodulator.h"

#include <fftw3.h>
#include <liquid/liquid.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace digimode {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr unsigned kLowPassTaps = 8 * 8 + 1;
// The band kept around the carrier for each speed: the main lobe (a symbol rate either
// side) and the few hertz the search may be off.
constexpr double kMarginHz = 5.0;
// How far a line must stand above its surroundings (power ratio). Noise alone tops ~5 in
// the hundred-odd bins of the keying's line, rarely 5 in the few of the symbol rate's; a
// PSK signal near -10 dB S/N gives hundreds in the one, ten or so in the other.
constexpr double kEnvelopeLine = 5.0;
constexpr double kPowerLine = 40.0;
// The envelope line's swing over the mean power: reversals take a PSK signal's power to
// zero, a swing of 1 while idle, half that in text, a third at -10 dB S/N.
constexpr double kDepth = 0.15;
// The speed's envelope line over every other speed's.
constexpr double kOneSpeed = 2.0;
// BPSK's square line stands about as high as its fourth power's (noise spreads the fourth
// power wider, over a band twice as wide); QPSK's text keeps a remnant in the square (its
// idle is reversals), a quarter of the fourth's.
constexpr double kQuadratureRatio = 1.0 / 0.45;

} // namespace

PskProbe::PskProbe()
    : baseband_(kSize)
    , work_(dsp::fftwBuffer<std::complex<float>>(kSize))
    , spectrum_(dsp::fftwBuffer<std::complex<float>>(kSize))
    , lowPass_(kLowPassTaps)
{
    auto *work = reinterpret_cast<fftwf_complex *>(work_.get());
    auto *spectrum = reinterpret_cast<fftwf_complex *>(spectrum_.get());
    forward_ = fftwf_plan_dft_1d(kSize, work, spectrum, FFTW_FORWARD, FFTW_ESTIMATE);
    inverse_ = fftwf_plan_dft_1d(kSize, spectrum, work, FFTW_BACKWARD, FFTW_ESTIMATE);
    // Passes the widest speed's lobe with the search's error; the rest of the decimated
    // band is cut again, per speed, in the spectrum.
    liquid_firdes_kaiser(kLowPassTaps, float(0.5 / kDecimation), 60.0f, 0.0f, lowPass_.data());
    float sum = 0.0f;
    for (float t : lowPass_)
        sum += t;
    for (float &t : lowPass_)
        t /= sum;
}

bool PskProbe::read(const float *audio, std::size_t count, double nearHz, PskReading &reading)
{
    lines_ = {};
    if (count > kSamples) {
        audio += count - kSamples;
        count = kSamples;
    }
    if (count < kLowPassTaps * 4)
        return false;
    toBaseband(audio, count, nearHz);

    // A PSK signal shows the line of its symbol rate in the envelope, and a line of its
    // keying stripped: the square's for BPSK, the fourth power's for QPSK (and BPSK).
    for (int i = 0; i < 3; ++i) {
        keepBand(kSpeeds[i] + kMarginHz);
        lines_.envelope[i] = envelopeLine(kSpeeds[i], lines_.depth[i]);
    }
    const double *envelope = lines_.envelope;
    const int best = int(std::max_element(envelope, envelope + 3) - envelope);
    // One speed's line, clearly, and deep: FSK modes and clicks show weak lines at every
    // speed, and the beat of two FSK tones barely moves the envelope.
    if (envelope[best] <= kEnvelopeLine || lines_.depth[best] <= kDepth)
        return false;
    for (int i = 0; i < 3; ++i)
        if (i != best && envelope[best] <= kOneSpeed * envelope[i])
            return false;

    // The search may be off by half a symbol rate: a station's idle reversals are two
    // lines that far either side of the carrier. A line at the edge of that reach belongs
    // to something beyond it. (Both idle lines must be in the band kept, or one alone
    // passes for a carrier.)
    const double baud = kSpeeds[best];
    const double reach = std::max(kReachHz, 0.6 * baud);
    keepBand(baud + kMarginHz);
    double squareOffset = 0.0, fourthOffset = 0.0;
    lines_.square = powerLine(2, reach, squareOffset);
    lines_.fourth = powerLine(4, reach, fourthOffset);
    // BPSK's square holds a line as strong as its fourth power's (noise weakens the fourth
    // power more); QPSK's square only during the reversals of a preamble.
    if (lines_.square > kPowerLine && lines_.square * kQuadratureRatio >= lines_.fourth
        && std::abs(squareOffset) < 0.95 * reach)
        reading = {nearHz + squareOffset, baud, false};
    else if (lines_.fourth > kPowerLine && std::abs(fourthOffset) < 0.95 * reach)
        reading = {nearHz + fourthOffset, baud, true};
    else
        return false;
    return true;
}

// Mixed down from nearHz and decimated to 1378 Hz, then transformed.
void PskProbe::toBaseband(const float *audio, std::size_t count, double nearHz)
{
    mixed_.resize(count);
    const double w = -2.0 * kPi * nearHz / kSampleRate;
    std::complex<double> phasor{1.0, 0.0};
    const std::complex<double> step{std::cos(w), std::sin(w)};
    for (std::size_t i = 0; i < count; ++i) {
        mixed_[i] = std::complex<float>(float(audio[i] * phasor.real()), float(audio[i] * phasor.imag()));
        phasor *= step;
        if (i % 1024 == 1023)
            phasor /= std::abs(phasor);
    }
    length_ = std::min<std::size_t>((count - kLowPassTaps) / kDecimation, kSize);
    for (std::size_t n = 0; n < length_; ++n) {
        std::complex<float> sum{};
        const std::complex<float> *x = mixed_.data() + n * kDecimation;
        for (unsigned k = 0; k < kLowPassTaps; ++k)
            sum += lowPass_[k] * x[k];
        work_[n] = sum;
    }
    for (std::size_t n = length_; n < std::size_t(kSize); ++n)
        work_[n] = 0.0f;
    fftwf_execute(forward_);
    std::copy(spectrum_.get(), spectrum_.get() + kSize, baseband_.begin());

    window_.resize(length_);
    for (std::size_t n = 0; n < length_; ++n)
        window_[n] = float(0.5 - 0.5 * std::cos(2.0 * kPi * double(n) / double(length_)));
}

// narrow_ becomes the baseband signal within +-halfWidthHz of the carrier.
void PskProbe::keepBand(double halfWidthHz)
{
    keptHz_ = halfWidthHz;
    const double binHz = kSampleRate / kDecimation / kSize;
    const int reach = int(halfWidthHz / binHz);
    for (int k = 0; k < kSize; ++k) {
        const int f = k < kSize / 2 ? k : k - kSize;
        spectrum_[k] = std::abs(f) <= reach ? baseband_[std::size_t(k)] : 0.0f;
    }
    fftwf_execute(inverse_);
    narrow_.assign(work_.get(), work_.get() + length_);
}

// The symbol-rate line of the squared envelope over its surroundings, and (depth) the
// line's swing over the mean power. PSK's amplitude dips at every phase reversal, and with
// raised-cosine keying |z|^2 holds the symbol rate and no harmonic of it, so each speed's
// line stands alone.
double PskProbe::envelopeLine(double baud, double &depth)
{
    double mean = 0.0;
    for (const auto &z : narrow_)
        mean += std::norm(z);
    mean /= double(std::max<std::size_t>(length_, 1));
    for (std::size_t n = 0; n < length_; ++n)
        work_[n] = float((std::norm(narrow_[n]) - mean) * window_[n]);
    std::fill(work_.get() + length_, work_.get() + kSize, std::complex<float>{});
    fftwf_execute(forward_);

    const double binHz = kSampleRate / kDecimation / kSize;
    const int centre = int(std::lround(baud / binHz));
    double line = 0.0;
    for (int k = centre - 2; k <= centre + 2; ++k)
        line = std::max(line, double(std::norm(spectrum_[k])));
    double windowSum = 0.0;
    for (float w : window_)
        windowSum += w;
    depth = mean > 0.0 ? 2.0 * std::sqrt(line) / (windowSum * mean) : 0.0;
    double around = 0.0;
    int bins = 0;
    for (int k = int(0.4 * centre); k <= int(1.6 * centre); ++k) {
        if (std::abs(k - centre) <= 4)
            continue;
        around += std::norm(spectrum_[k]);
        ++bins;
    }
    return bins > 0 && around > 0.0 ? line / (around / bins) : 0.0;
}

// The line of z^M/|z|^(M-1) within M times reachHz of the mixer: the keying stripped, it
// is the carrier at M times its offset. Its height over the mean bin of its band;
// offsetHz the interpolated carrier offset.
double PskProbe::powerLine(int power, double reachHz, double &offsetHz)
{
    double total = 0.0;
    for (std::size_t n = 0; n < length_; ++n) {
        const std::complex<float> z = narrow_[n];
        const float magnitude = std::abs(z);
        std::complex<float> stripped{};
        if (magnitude > 1e-20f) {
            const std::complex<float> unit = z / magnitude;
            std::complex<float> p = unit;
            for (int i = 1; i < power; ++i)
                p *= unit;
            stripped = p * magnitude;
        }
        work_[n] = stripped * window_[n];
    }
    std::fill(work_.get() + length_, work_.get() + kSize, std::complex<float>{});
    fftwf_execute(forward_);
    auto at = [this](int k) { return double(std::norm(spectrum_[(k + kSize) % kSize])); };

    // The mean over the band the power spreads the kept band to: noise and clicks fill it
    // evenly, so their highest bin stands a few times over it, a carrier hundreds.
    const double binHz = kSampleRate / kDecimation / kSize;
    const int band = std::min(kSize / 2 - 1, int(power * keptHz_ / binHz));
    for (int k = -band; k <= band; ++k)
        total += at(k);
    const double mean = total / (2 * band + 1);

    const int reach = int(power * reachHz / binHz);
    int best = 0;
    for (int k = -reach; k <= reach; ++k)
        if (at(k) > at(best))
            best = k;
    const double left = at(best - 1), peak = at(best), right = at(best + 1);
    const double denominator = left - 2.0 * peak + right;
    const double fraction = denominator < 0.0 ? 0.5 * (left - right) / denominator : 0.0;
    offsetHz = (best + fraction) * binHz / power;
    return mean > 0.0 ? peak / mean : 0.0;
}

} // namespace digimode
