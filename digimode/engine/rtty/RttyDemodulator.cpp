#include "RttyDemodulator.h"

#include <complex>
#include <liquid/liquid.h>

#include <algorithm>
#include <cmath>

namespace digimode {

namespace {

constexpr double kShiftHz = 170.0;
constexpr std::size_t kDecimation = 8;
constexpr double kRate = kSampleRate / double(kDecimation); // 1378.125 Hz
constexpr unsigned kDecimatorTaps = 143;
// The AFC pulls a signal from this far off the set carrier: a click on the mark or the
// space tone, and a little beyond it, still finds the pair.
constexpr double kAfcRangeHz = 0.5 * kShiftHz + 25.0;
// Within this many bauds of the tones the fine measure steers the AFC.
constexpr double kFineAfcBauds = 0.25;
// Speeds the decimated band can carry with the tone pair and its keying sidebands.
constexpr double kMinBaud = 10.0;
constexpr double kMaxBaud = 150.0;
// How long a character decoded with the squelch shut waits for it to open: the S/N of
// a signal at the limit of decoding passes the squelch's level within half a second.
// Longer, and the noise decoded just before a signal would be shown with it.
constexpr double kSquelchWaitSeconds = 0.6;
// What is kept for framing again once the tone pair is found: the pair shows in the
// spectrum within a second of a clear signal, a weak one within two or three.
constexpr double kReplaySeconds = 4.0;
// A signal the squelch lets through but whose pair the spectrum cannot place (too weak
// to stand out in its bins) is read where the operator put it, after this many frames.
constexpr int kUnplacedFrames = 5;
// After this many spectrum frames (about two seconds) with the squelch shut the signal
// has gone: the next one is searched for and read from its own start.
constexpr int kLostFrames = 11;
// Receive band-pass half widths beyond the tones, in bauds: 0 widest .. 3 narrowest.
// The narrowest still passes the first keying sidebands of both tones.
constexpr std::array<double, 4> kBandPassBauds = {3.0, 2.0, 1.4, 1.0};
// A character was keyed when its tone stood on average at least this far from the noise
// toward its keyed level: a signal at the decoding limit reads about 1, the noise after it
// about 0.1 to 0.2 while the levels (which follow over seconds) still hold the signal's.
constexpr double kHeardPresence = 0.5;

double radiansPerSample(double hz, double rate)
{
    return 2.0 * M_PI * hz / rate;
}

} // namespace

RttyDemodulator::RttyDemodulator(Sideband sideband) : sideband_(sideband)
{
    mixer_ = nco_crcf_create(LIQUID_NCO);
    afcMixer_ = nco_crcf_create(LIQUID_NCO);
    // Flat to beyond 550 Hz (where the noise is measured), and at least 60 dB down from
    // 828 Hz, the lowest frequency that folds back into that band.
    std::vector<float> h(kDecimatorTaps);
    liquid_firdes_kaiser(kDecimatorTaps, float(689.0 / kSampleRate), 60.0f, 0.0f, h.data());
    float gain = 0.0f;
    for (float c : h)
        gain += c;
    for (float &c : h)
        c /= gain;
    decimator_ = firdecim_crcf_create(kDecimation, h.data(), kDecimatorTaps);
    configure();
}

void RttyDemodulator::setCarrier(double hz)
{
    if (!std::isfinite(hz))
        return;
    carrier_ = std::clamp(hz, 0.0, kSampleRate / 2.0);
    afcOffset_ = 0.0;
    nco_crcf_set_frequency(mixer_, float(radiansPerSample(carrier_, kSampleRate)));
    nco_crcf_set_frequency(afcMixer_, 0.0f);
    spectrum_.reset();
    open_ = false;
    // What was heard at the old carrier is not framed again at the new one.
    acquired_ = false;
    replayFrom_ = now_ + 1;
    verdicts_.clear();
    sighted_.reset();
    openWhileSearching_ = 0;
}

void RttyDemodulator::setSpeed(double baud)
{
    if (!std::isfinite(baud))
        return;
    const double clamped = std::clamp(baud, kMinBaud, kMaxBaud);
    if (clamped == baud_ && bandPass_)
        return;
    baud_ = clamped;
    configure();
}

void RttyDemodulator::setFilter(int index)
{
    filter_ = std::clamp(index, 0, int(kBandPassBauds.size()) - 1);
    designBandPass();
}

void RttyDemodulator::designBandPass()
{
    // A low-pass at baseband is a band-pass centred on the carrier in the audio.
    const double halfWidth = 0.5 * kShiftHz + kBandPassBauds[std::size_t(filter_)] * baud_;
    // Transition about half a baud wide, so the narrow settings stay selective.
    const double transition = std::max(0.5 * baud_, 15.0) / kRate;
    const auto taps = unsigned(std::clamp(int(std::ceil(52.0 / (14.36 * transition))) | 1, 31, 301));
    bandPass_ = firfilt_crcf_create_kaiser(taps, float(halfWidth / kRate), 60.0f, 0.0f);
    bandPassTaps_ = taps;
    firfilt_crcf_set_scale(bandPass_, 2.0f * float(halfWidth / kRate));
}

void RttyDemodulator::configure()
{
    const double mark = sideband_ == Sideband::Upper ? kShiftHz / 2.0 : -kShiftHz / 2.0;
    discriminator_.configure(kRate, baud_, mark, -mark);
    framer_.configure(kRate / baud_);
    spectrum_.configure(kRate, kShiftHz, baud_);
    setCarrier(carrier_);
    designBandPass();
    reset();
}

void RttyDemodulator::reset()
{
    afcOffset_ = 0.0;
    nco_crcf_reset(mixer_);
    nco_crcf_set_frequency(mixer_, float(radiansPerSample(carrier_, kSampleRate)));
    nco_crcf_reset(afcMixer_);
    firdecim_crcf_reset(decimator_);
    pendingCount_ = 0;
    firfilt_crcf_reset(bandPass_);
    spectrum_.reset();
    discriminator_.reset();
    clearPresence();
    framer_.reset();
    decoder_.reset();
    open_ = gate_ = false;
    framer_.setSignalHeard(false);
    held_.clear();
    verdicts_.clear();
    history_.assign(std::size_t(kReplaySeconds * kRate), {0.0f, 0.0f});
    now_ = 0;
    replayFrom_ = 0;
    acquired_ = false;
    sighted_.reset();
    openWhileSearching_ = 0;
    shutFrames_ = 0;
    warmUp_ = warmUpSamples();
}

std::size_t RttyDemodulator::warmUpSamples() const
{
    return bandPassTaps_ + std::size_t(std::ceil(kRate / baud_)) + kDecimatorTaps / kDecimation;
}

void RttyDemodulator::process(const float *samples, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        // Non-finite input would poison every filter state; treat it as silence.
        const float x = std::isfinite(samples[i]) ? samples[i] : 0.0f;
        std::complex<float> z;
        nco_crcf_mix_down(mixer_, std::complex<float>(x, 0.0f), &z);
        nco_crcf_step(mixer_);
        pending_[pendingCount_++] = z;
        if (pendingCount_ == kDecimation) {
            pendingCount_ = 0;
            std::complex<float> y;
            firdecim_crcf_execute(decimator_, pending_.data(), &y);
            processDecimated(y);
        }
    }
}

void RttyDemodulator::processDecimated(std::complex<float> y)
{
    ++now_;
    history_[std::size_t(now_) % history_.size()] = y;
    if (spectrum_.push(y)) {
        followTones();
        decideSquelch();
    }
    // Without AFC the operator's tuning is where the pair is.
    if (!acquired_ && !afc_)
        acquire(afcOffset_);
    if (acquired_)
        read(y, now_);
}

void RttyDemodulator::read(std::complex<float> y, long at)
{
    std::complex<float> corrected;
    nco_crcf_mix_down(afcMixer_, y, &corrected);
    nco_crcf_step(afcMixer_);
    std::complex<float> filtered;
    firfilt_crcf_push(bandPass_, corrected);
    firfilt_crcf_execute(bandPass_, &filtered);

    const float v = discriminator_.process(filtered);
    notePresence(discriminator_.keyedPresence());
    // Until the filters have filled, their output is a transient, not a signal.
    if (warmUp_ > 0) {
        --warmUp_;
        return;
    }
    if (const auto code = framer_.push(v)) {
        // The framer keeps the rhythm through a noisy start or stop bit, so it frames the
        // noise that follows a signal's end too, before the squelch's slower average
        // notices; what its detectors held there was no keyed tone.
        if (squelch() && !characterHeard())
            return;
        if (const auto c = decoder_.decode(*code); c && *c != '\a')
            onCharacter(static_cast<unsigned char>(*c), at);
    }
}

void RttyDemodulator::notePresence(double presence)
{
    const float p = std::isfinite(presence) ? float(std::clamp(presence, -1.0, 2.0)) : 0.0f;
    presenceSum_ += double(p) - double(presence_[presenceSlot_]);
    presence_[presenceSlot_] = p;
    presenceSlot_ = (presenceSlot_ + 1) % presence_.size();
}

bool RttyDemodulator::characterHeard() const
{
    return presenceSum_ >= kHeardPresence * double(presence_.size());
}

void RttyDemodulator::clearPresence()
{
    // A character's seven bits, the start and at least one stop bit.
    presence_.assign(std::size_t(std::max(1L, std::lround(7.0 * kRate / baud_))), 1.0f);
    presenceSum_ = double(presence_.size());
    presenceSlot_ = 0;
}

void RttyDemodulator::onCharacter(unsigned char c, long at)
{
    if ((gate_ || !squelch()) && held_.empty())
        emitChar(c);
    else
        held_.push_back({c, at});
}

void RttyDemodulator::decideSquelch()
{
    open_ = Demodulator::squelchOpen();
    verdicts_.push_back({now_, open_});
    // One verdict from before the history stays: it is in force where a replay starts.
    const long oldest = now_ - long(history_.size());
    while (verdicts_.size() > 1 && verdicts_[1].at <= oldest)
        verdicts_.pop_front();
    shutFrames_ = open_ ? 0 : shutFrames_ + 1;
    if (acquired_ && afc_ && squelch() && shutFrames_ == kLostFrames) {
        acquired_ = false;
        replayFrom_ = now_ + 1;
    }
    applyVerdict(open_, now_);
}

void RttyDemodulator::applyVerdict(bool open, long at)
{
    gate_ = open;
    framer_.setSignalHeard(open);
    if (open || !squelch()) {
        for (const Held &h : held_)
            emitChar(h.c);
        held_.clear();
        return;
    }
    const long wait = long(kSquelchWaitSeconds * kRate);
    while (!held_.empty() && held_.front().at + wait < at)
        held_.pop_front();
}

void RttyDemodulator::followTones()
{
    const auto residual = discriminator_.takeFrequencyError();
    if (!afc_)
        return;
    const auto centre = spectrum_.toneCentre(kAfcRangeHz);
    if (!acquired_) {
        search(centre);
        return;
    }
    // Far off, the spectrum finds the tone pair; close in, the detectors' own phase turn
    // is the finer measure (the spectrum of keyed tones leans toward the busier tone).
    if (centre && std::abs(*centre - afcOffset_) > closeInHz())
        afcOffset_ += 0.5 * (*centre - afcOffset_);
    else if (residual)
        afcOffset_ += 0.3 * *residual;
    else
        return;
    afcOffset_ = std::clamp(afcOffset_, -kAfcRangeHz, kAfcRangeHz);
    nco_crcf_set_frequency(afcMixer_, float(radiansPerSample(afcOffset_, kRate)));
}

double RttyDemodulator::closeInHz() const
{
    return std::max(kFineAfcBauds * baud_, 12.0);
}

void RttyDemodulator::search(std::optional<double> centre)
{
    // Two spectra in a row that place the pair alike place it; a weak signal that opens
    // the squelch but never shows its pair is read at the operator's tuning.
    if (centre && sighted_ && std::abs(*centre - *sighted_) <= closeInHz()) {
        acquire(*centre);
        return;
    }
    sighted_ = centre;
    openWhileSearching_ = open_ ? openWhileSearching_ + 1 : 0;
    if (openWhileSearching_ >= kUnplacedFrames)
        acquire(afcOffset_);
}

void RttyDemodulator::acquire(double offset)
{
    afcOffset_ = std::clamp(offset, -kAfcRangeHz, kAfcRangeHz);
    acquired_ = true;
    sighted_.reset();
    openWhileSearching_ = 0;
    replay();
}

void RttyDemodulator::replay()
{
    // Frame what was kept from its start, at the tuning found, through the squelch's
    // verdicts of the time; then the newest samples follow live.
    nco_crcf_reset(afcMixer_);
    nco_crcf_set_frequency(afcMixer_, float(radiansPerSample(afcOffset_, kRate)));
    firfilt_crcf_reset(bandPass_);
    discriminator_.reset();
    clearPresence();
    framer_.reset();
    decoder_.reset();
    warmUp_ = warmUpSamples();
    const long kept = long(history_.size());
    const long from = std::max({replayFrom_, now_ - kept + 1, 1L});
    std::size_t next = 0;
    gate_ = false;
    framer_.setSignalHeard(false);
    for (long n = from; n < now_; ++n) {
        for (; next < verdicts_.size() && verdicts_[next].at <= n; ++next)
            applyVerdict(verdicts_[next].open, n);
        read(history_[std::size_t(n) % history_.size()], n);
    }
    for (; next < verdicts_.size(); ++next)
        applyVerdict(verdicts_[next].open, now_);
}

double RttyDemodulator::signalToNoiseDb() const
{
    return spectrum_.signalToNoiseDb(afcOffset_);
}

std::unique_ptr<Demodulator> makeRttyDemodulator(Sideband sideband)
{
    return std::make_unique<RttyDemodulator>(sideband);
}

} // namespace digimode
