#include "MfskDemodulator.h"

#include "Resamplers.h"
#include "ToneDecision.h"

#include <complex>
#include <liquid/liquid.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace digimode {

namespace {

// Transforms per symbol: the timing is found to a sixteenth of a symbol.
constexpr int kPhases = 16;
// Band-pass half widths beyond the outer tones, in tone spacings: 0 widest .. 3 narrowest.
constexpr std::array<double, 4> kBandPassSpacings = {6.0, 3.0, 2.0, 1.25};
// The S/N estimate forgets over about a hundred symbols.
constexpr double kSignalWeight = 0.02;
constexpr double kNoiseBandwidthHz = 2500.0;
constexpr std::size_t kBlock = 512;
// Symbols kept for reading again: the time to place the tone set (a profile of fifty to
// seventy symbols), to find the timing again after a move (some twenty), with room
// for a weak signal and the interleaver's span before it.
constexpr int kReplaySymbols = 192;
// Symbols that show where a signal begins.
constexpr std::size_t kStartSymbols = 8;
// How far beside the tones the check reads, in half spacings.
constexpr int kReach = mfsk::ToneOffsetCheck::kReach;
// A tuning further off the tones than this share of a spacing is mended before what was
// kept is read again.
constexpr double kRefineFraction = 0.1;
// Symbols without timing after which the signal is gone; a short fade keeps it.
constexpr int kLostSymbols = 48;

} // namespace

MfskDemodulator::MfskDemodulator(Sideband sideband) : sideband_(sideband)
{
    mixer_ = nco_crcf_create(LIQUID_NCO);
    shift_ = nco_crcf_create(LIQUID_NCO);
    mode_ = mfsk::mfskMode(15.625);
    configure();
}

void MfskDemodulator::setCarrier(double hz)
{
    if (!std::isfinite(hz))
        return;
    carrier_ = std::clamp(hz, 0.0, kSampleRate / 2.0);
    afcHz_ = 0.0;
    afc_.reset();
    // What was heard at the old carrier is not read again at the new one.
    acquired_ = false;
    replayFrom_ = samples_;
    retune();
}

void MfskDemodulator::retune()
{
    nco_crcf_set_frequency(mixer_, float(2.0 * M_PI * carrier_ / kSampleRate));
    // The baseband is mirrored on the lower sideband; so is the AFC's move in it.
    const double baseband = sideband_ == Sideband::Upper ? afcHz_ : -afcHz_;
    nco_crcf_set_frequency(shift_, float(2.0 * M_PI * baseband / mode_.sampleRate));
}

void MfskDemodulator::setSpeed(double baud)
{
    const auto mode = mfsk::mfskMode(baud);
    if (mode.baud == mode_.baud && resampler_)
        return;
    mode_ = mode;
    configure();
}

void MfskDemodulator::setFilter(int index)
{
    filter_ = std::clamp(index, 0, int(kBandPassSpacings.size()) - 1);
    designBandPass();
}

void MfskDemodulator::designBandPass()
{
    const double spacing = mode_.baud;
    const double halfWidth = (0.5 * (mode_.tones - 1) + kBandPassSpacings[std::size_t(filter_)]) * spacing;
    // One tone spacing from pass to stop band.
    const double transition = spacing / mode_.sampleRate;
    const auto taps = unsigned(std::clamp(int(std::ceil(52.0 / (14.36 * transition))) | 1, 31, 511));
    bandPass_ = firfilt_crcf_create_kaiser(taps, float(halfWidth / mode_.sampleRate), 60.0f, 0.0f);
    firfilt_crcf_set_scale(bandPass_, 2.0f * float(halfWidth / mode_.sampleRate));
}

void MfskDemodulator::configure()
{
    resampler_ = dsp::newComplexResampler(float(mode_.sampleRate / kSampleRate), 60.0f);
    resampled_.resize(std::size_t(std::ceil(kBlock * mode_.sampleRate / kSampleRate)) + 16);

    const int n = mode_.symbolSamples;
    filtered_.assign(std::size_t(n), {0.0f, 0.0f});
    raw_.assign(std::size_t(n), {0.0f, 0.0f});
    hop_ = n / kPhases;
    fftSize_ = 2 * n;
    fftIn_.assign(std::size_t(fftSize_), {0.0f, 0.0f});
    spectrum_.assign(std::size_t(fftSize_), {0.0f, 0.0f});
    plan_ = fft_create_plan(unsigned(fftSize_), fftIn_.data(), spectrum_.data(), LIQUID_FFT_FORWARD, 0);

    toneEnergy_.assign(std::size_t(2 * (mode_.tones - 1 + kReach) + 1), 0.0);
    window_.resize(std::size_t(n));
    windowEnergy_ = 0.0;
    for (int i = 0; i < n; ++i) {
        window_[std::size_t(i)] = float(0.5 - 0.5 * std::cos(2.0 * M_PI * (i + 0.5) / n));
        windowEnergy_ += double(window_[std::size_t(i)]) * window_[std::size_t(i)];
    }
    softBits_.assign(std::size_t(mode_.bitsPerSymbol), 0.0f);
    history_.assign(std::size_t(kReplaySymbols * n), {0.0f, 0.0f});
    afc_.configure(mode_, fftSize_);
    sync_.configure(kPhases);
    decoder_.configure(mode_);
    toneCheck_.configure(mode_);
    designBandPass();
    reset();
}

void MfskDemodulator::reset()
{
    afcHz_ = 0.0;
    nco_crcf_reset(mixer_);
    nco_crcf_reset(shift_);
    retune();
    msresamp_crcf_reset(resampler_);
    firfilt_crcf_reset(bandPass_);
    std::fill(filtered_.begin(), filtered_.end(), std::complex<float>(0.0f, 0.0f));
    std::fill(raw_.begin(), raw_.end(), std::complex<float>(0.0f, 0.0f));
    write_ = 0;
    std::fill(history_.begin(), history_.end(), std::complex<float>(0.0f, 0.0f));
    samples_ = 0;
    replayFrom_ = 0;
    acquired_ = false;
    unlockedSymbols_ = 0;
    sync_.reset();
    decoder_.reset();
    toneCheck_.reset();
    afc_.reset();
    signal_ = noise_ = 0.0;
    measured_ = 0;
}

void MfskDemodulator::process(const float *samples, std::size_t count)
{
    std::array<std::complex<float>, kBlock> block;
    while (count > 0) {
        const std::size_t n = std::min(count, kBlock);
        for (std::size_t i = 0; i < n; ++i) {
            // Non-finite input would poison every filter state; treat it as silence.
            const float x = std::isfinite(samples[i]) ? samples[i] : 0.0f;
            std::complex<float> z;
            nco_crcf_mix_down(mixer_, std::complex<float>(x, 0.0f), &z);
            nco_crcf_step(mixer_);
            // On the lower sideband the tones run downward in audio: mirror them.
            block[i] = sideband_ == Sideband::Upper ? z : std::conj(z);
        }
        unsigned produced = 0;
        msresamp_crcf_execute(resampler_, block.data(), unsigned(n), resampled_.data(), &produced);
        for (unsigned i = 0; i < produced; ++i)
            processResampled(resampled_[i]);
        samples += n;
        count -= n;
    }
}

void MfskDemodulator::processResampled(std::complex<float> baseband)
{
    history_[std::size_t(samples_ % std::int64_t(history_.size()))] = baseband;
    if (!analyse(baseband, samples_++))
        return;
    transform(filtered_);
    if (!sync_.push(measureTones()))
        return;
    const Reading reading = decideSymbol();
    if (acquired_)
        decode(toneEnergy_.data(), reading);
    if (tracking_)
        afc_.addLean(spectrum_, loudest_);
    measureSignal();
    if (tracking_) {
        afc_.addProfile(spectrum_);
        followTones();
    }
    followAcquisition();
}

bool MfskDemodulator::analyse(std::complex<float> baseband, std::int64_t index)
{
    std::complex<float> shifted, filtered;
    nco_crcf_mix_down(shift_, baseband, &shifted);
    nco_crcf_step(shift_);
    firfilt_crcf_push(bandPass_, shifted);
    firfilt_crcf_execute(bandPass_, &filtered);
    raw_[write_] = shifted;
    filtered_[write_] = filtered;
    write_ = (write_ + 1) % filtered_.size();
    return (index + 1) % hop_ == 0;
}

double MfskDemodulator::measureTones()
{
    const int lowest = mfsk::toneBin(mode_, 0) - kReach;
    for (std::size_t k = 0; k < toneEnergy_.size(); ++k)
        toneEnergy_[k] = power(lowest + int(k));
    // The timing is found from the strongest point, on a tone or between two: read off
    // their bins, the tones would show the symbol edges only faintly.
    return *std::max_element(toneEnergy_.begin(), toneEnergy_.end());
}

void MfskDemodulator::followAcquisition()
{
    if (!sync_.locked()) {
        // Gone for good: whatever comes next is a new transmission, read from its start.
        if (acquired_ && ++unlockedSymbols_ >= kLostSymbols) {
            acquired_ = false;
            replayFrom_ = samples_;
        }
        return;
    }
    unlockedSymbols_ = 0;
    if (!acquired_ && (afc_.placed() || !tracking_)) {
        acquired_ = true;
        replay();
    }
}

void MfskDemodulator::replay()
{
    Kept kept = readKept();
    // The fine AFC, still pulling toward the tones, or just moved onto them by half
    // spacings, may have left them a third of a spacing off: that many symbols measure
    // how far, and what was kept is read at the tuning they say.
    if (tracking_) {
        const double fraction = keptFraction(kept);
        if (std::abs(fraction) > kRefineFraction) {
            moveTuning(fraction * mode_.baud);
            kept = readKept();
        }
    }
    decoder_.reset();
    toneCheck_.reset();
    for (std::size_t i = 0; i < kept.readings.size(); ++i) {
        // Before the signal began there was only noise, and its symbols count as unread.
        if (i < kept.start)
            kept.readings[i].clarity = 0.0f;
        decode(kept.energies.data() + i * toneEnergy_.size(), kept.readings[i]);
    }
}

MfskDemodulator::Kept MfskDemodulator::readKept()
{
    // Read again what was kept, now at the timing and tuning found: decided at the steps a
    // whole number of symbols before the last decision.
    firfilt_crcf_reset(bandPass_);
    std::fill(filtered_.begin(), filtered_.end(), std::complex<float>(0.0f, 0.0f));
    std::fill(raw_.begin(), raw_.end(), std::complex<float>(0.0f, 0.0f));
    // The S/N that scales the soft decisions is measured again too: measured before a
    // move, part of the tone set lay where the noise is measured, and the signal read as
    // nothing would make every symbol read again an erasure.
    signal_ = noise_ = 0.0;
    measured_ = 0;
    const auto size = std::int64_t(history_.size());
    const std::int64_t from = std::max({replayFrom_, samples_ - size, std::int64_t(0)});
    const std::int64_t last = sync_.lastDecision();
    Kept kept;
    std::vector<float> clarity;
    for (std::int64_t n = from; n < samples_; ++n) {
        if (!analyse(history_[std::size_t(n % size)], n))
            continue;
        const std::int64_t step = (n + 1) / hop_ - 1;
        if ((last - step) % sync_.phases() != 0)
            continue;
        transform(filtered_);
        measureTones();
        measureSignal();
        kept.readings.push_back(decideSymbol());
        clarity.push_back(kept.readings.back().clarity);
        kept.energies.insert(kept.energies.end(), toneEnergy_.begin(), toneEnergy_.end());
    }
    kept.start = signalStart(clarity);
    return kept;
}

double MfskDemodulator::keptFraction(const Kept &kept) const
{
    // The points half a spacing either side of a tone a fraction f of a spacing above its
    // bin hold amplitudes in the ratio (1/2 + f) : (1/2 - f), as the transform is not
    // windowed. Each symbol's strongest tone weighs by its energy, as noise's rarely wins.
    double sum = 0.0, weight = 0.0;
    for (std::size_t i = kept.start; i < kept.readings.size(); ++i) {
        const double *energy = kept.energies.data() + i * toneEnergy_.size() + kReach;
        int loudest = 0;
        for (int t = 1; t < mode_.tones; ++t)
            if (energy[2 * t] > energy[2 * loudest])
                loudest = t;
        const double below = std::sqrt(energy[2 * loudest - 1]), above = std::sqrt(energy[2 * loudest + 1]);
        if (below + above > 0.0) {
            sum += energy[2 * loudest] * 0.5 * (above - below) / (above + below);
            weight += energy[2 * loudest];
        }
    }
    return weight > 0.0 ? sum / weight : 0.0;
}

std::size_t MfskDemodulator::signalStart(const std::vector<float> &clarity) const
{
    // The first symbol of a run whose strongest tones stand clear of the noise on average.
    const double clear = mfsk::MfskDecoder::shownClarity(mode_);
    for (std::size_t i = 0; i + kStartSymbols <= clarity.size(); ++i) {
        double sum = 0.0;
        for (std::size_t k = i; k < i + kStartSymbols; ++k)
            sum += std::min(double(clarity[k]), 2.0 * clear);
        if (sum >= clear * kStartSymbols)
            return i;
    }
    return 0;
}

void MfskDemodulator::transform(const std::vector<std::complex<float>> &ring)
{
    // The symbol's samples in time order, then zeros: the transform of twice the length
    // gives the tone bins and the half-bin points between them.
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i)
        fftIn_[i] = ring[(write_ + i) % n];
    std::fill(fftIn_.begin() + std::ptrdiff_t(n), fftIn_.end(), std::complex<float>(0.0f, 0.0f));
    fft_execute(plan_);
}

void MfskDemodulator::decode(const double *energy, Reading reading)
{
    mfsk::softBits(mode_, energy + kReach, 2, reading.gain, softBits_.data());
    decoder_.push(softBits_.data(), reading.clarity, [this](unsigned char c) {
        // Read a tone off, the text would be nonsense; once the tuning has moved onto the
        // tones, it is read again from what was kept.
        if (!tracking_ || !toneCheck_.outdone(decoder_.agreement()))
            emitChar(c);
    });
    if (tracking_)
        toneCheck_.push(energy, reading.gain, reading.clarity);
}

MfskDemodulator::Reading MfskDemodulator::decideSymbol()
{
    const double noise = detectionNoise();
    auto tone = [&](int t) { return toneEnergy_[std::size_t(kReach + 2 * t)]; };
    loudest_ = 0;
    for (int t = 1; t < mode_.tones; ++t)
        if (tone(t) > tone(loudest_))
            loudest_ = t;
    const double gain = 2.0 * detectionAmplitude() / noise;
    // Nothing while the timing is unknown, as then the transforms straddle symbols.
    const double clarity = sync_.locked() ? tone(loudest_) / noise : 0.0;
    return {gain, float(clarity)};
}

// The S/N transform is windowed, the tone transform is not; a tone bin of the latter
// holds the symbol length times the noise per sample, and a tone's amplitude times the
// symbol length.
double MfskDemodulator::detectionNoise() const
{
    return noise_ > 0.0 ? noise_ * mode_.symbolSamples / windowEnergy_ : 1.0;
}

double MfskDemodulator::detectionAmplitude() const
{
    const double power = std::max(signal_, 0.0) / (double(fftSize_) * windowEnergy_);
    return std::sqrt(power) * mode_.symbolSamples;
}

void MfskDemodulator::measureSignal()
{
    // A windowed transform of the unfiltered symbol: its leakage stays out of the bins
    // beside the tone set, where the noise is measured.
    const std::size_t n = raw_.size();
    for (std::size_t i = 0; i < n; ++i)
        fftIn_[i] = raw_[(write_ + i) % n] * window_[i];
    std::fill(fftIn_.begin() + std::ptrdiff_t(n), fftIn_.end(), std::complex<float>(0.0f, 0.0f));
    fft_execute(plan_);

    const int edge = mode_.tones + 4; // half-bins from the centre to beyond the outer tones
    const int inner = mode_.tones + 8;
    const int outer = (3 * mode_.symbolSamples) / 4;
    double sum = 0.0;
    int count = 0;
    for (int k = inner; k <= outer; ++k) {
        sum += power(k) + power(-k);
        count += 2;
    }
    const double noise = sum / count;
    double signal = 0.0;
    for (int k = -edge; k <= edge; ++k)
        signal += power(k) - noise;
    ++measured_;
    const double weight = std::max(kSignalWeight, 1.0 / measured_);
    signal_ += weight * (signal - signal_);
    noise_ += weight * (noise - noise_);
}

double MfskDemodulator::signalToNoiseDb() const
{
    if (measured_ == 0)
        return -30.0;
    // Every half-bin point holds its share of the noise: the noise in 2500 Hz is the
    // noise of as many points as fit in 2500 Hz.
    const double pointHz = mode_.sampleRate / fftSize_;
    const double signalPower = signal_;
    const double noisePower = noise_ * kNoiseBandwidthHz / pointHz;
    if (!(noisePower > 0.0) || !std::isfinite(noisePower))
        return signal_ > 0.0 ? 60.0 : -30.0;
    const double ratio = std::max(signalPower / noisePower, 1e-3);
    return std::clamp(10.0 * std::log10(ratio), -30.0, 60.0);
}

void MfskDemodulator::setAfc(bool on)
{
    if (on && !tracking_)
        afc_.reset();
    tracking_ = on;
}

void MfskDemodulator::followTones()
{
    // The AFC works in the baseband, which the lower sideband mirrors.
    const double audio = sideband_ == Sideband::Upper ? 1.0 : -1.0;
    if (const auto move = afc_.step(audio * afcHz_)) {
        moveTuning(move->hz);
        // Symbols read whole tones off decode to nonsense: read them again at the new
        // tuning, at a timing found there too (the set may have lain partly beyond the
        // points that show the symbol edges, and the timing found can be a few steps wrong).
        if (move->wholeTones) {
            acquired_ = false;
            sync_.restart();
        }
        return;
    }
    if (!acquired_)
        return;
    const int halfSpacings = toneCheck_.move(decoder_.agreement());
    const double hz = 0.5 * halfSpacings * mode_.baud;
    if (halfSpacings == 0 || std::abs(audio * afcHz_ + hz) > afc_.rangeHz())
        return;
    afc_.follow(halfSpacings);
    moveTuning(hz);
    // What was read off the tones is read again at once: the points beside the tones
    // showed the symbol edges, and the timing found from them holds.
    acquired_ = false;
}

void MfskDemodulator::moveTuning(double basebandHz)
{
    const double audio = sideband_ == Sideband::Upper ? 1.0 : -1.0;
    afcHz_ = std::clamp(afcHz_ + audio * basebandHz, -afc_.rangeHz(), afc_.rangeHz());
    retune();
}

std::unique_ptr<Demodulator> makeMfskDemodulator(Sideband sideband)
{
    return std::make_unique<MfskDemodulator>(sideband);
}

} // namespace digimode
