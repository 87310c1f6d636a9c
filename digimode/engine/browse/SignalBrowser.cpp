#include "SignalBrowser.h"

#include <algorithm>
#include <cmath>

namespace digimode {
namespace {

// A new channel reads again the audio of this long ago: the search needs a second or two
// to be sure of a strong signal, and ten for a weak one beside a strong neighbour; the
// station's preamble and first words came meanwhile.
constexpr double kReplaySeconds = 12.0;
// The narrowest receive filter: stations sit as close as two symbol rates.
constexpr int kChannelFilter = 3;
// A peak within this share of a channel's symbol rate is that channel's signal.
constexpr double kSameSignalShare = 0.8;
constexpr double kSideLobeShare = 1.7;
// A channel that sees its signal but cannot read it is looked at again this often: a
// QPSK station shows as BPSK during its preamble's reversals.
constexpr double kProbeAgainSeconds = 2.0;
constexpr double kSettleSeconds = 10.0;
// A peak that was no PSK signal is not probed again for a while.
constexpr double kRejectedSeconds = 2.0;
constexpr double kRejectedHz = 5.0;

} // namespace

struct SignalBrowser::Channel {
    int id = 0;
    std::unique_ptr<Demodulator> demodulator;
    LineEnds lineEnds;
    double baud = 0.0;
    bool quadrature = false;
    long long seenAt = 0;     // sample count when its peak was last in the spectrum
    long long readAt = 0;     // ... when its squelch was last open
    long long probedAt = 0;
    long long foundAt = 0;
    bool confirmed = false;   // its receiver has read it
    std::string text;
};

SignalBrowser::SignalBrowser()
{
    recent_.setCapacity(std::size_t(kReplaySeconds * kSampleRate));
}

SignalBrowser::~SignalBrowser() = default;

void SignalBrowser::reset()
{
    for (const auto &channel : channels_)
        if (channel->confirmed && sinks_.gone)
            sinks_.gone(describe(*channel));
    channels_.clear();
    peaks_.reset();
    recent_.clear();
    rejected_.clear();
    framesSinceSearch_ = 0;
}

void SignalBrowser::process(const float *samples, std::size_t count)
{
    recent_.append(samples, count);
    samples_ += (long long)count;
    for (const auto &channel : channels_) {
        channel->demodulator->process(samples, count);
        noteReading(*channel);
    }
}

// A channel is a signal for the browser's users once its receiver has read it: noise and
// clicks that the probe took for a signal for a moment never open a squelch.
void SignalBrowser::noteReading(Channel &channel)
{
    if (!channel.demodulator->squelchOpen())
        return;
    channel.readAt = samples_;
    if (channel.confirmed)
        return;
    channel.confirmed = true;
    if (sinks_.found)
        sinks_.found(describe(channel));
}

void SignalBrowser::listen(const float *samples, std::size_t count)
{
    if (!spectrum_)
        spectrum_ = std::make_unique<Spectrum>();
    // In spectrum hops, as the engine feeds it, so that signals are found as they come.
    for (std::size_t done = 0; done < count; done += Spectrum::kHop) {
        const std::size_t n = std::min<std::size_t>(Spectrum::kHop, count - done);
        process(samples + done, n);
        spectrum_->push(samples + done, n, [this] { addSpectrumFrame(spectrum_->frameDb(), Spectrum::binHz()); });
    }
}

void SignalBrowser::drain()
{
    const std::vector<float> quiet(std::size_t(4.0 * kSampleRate), 0.0f);
    for (const auto &channel : channels_)
        channel->demodulator->process(quiet.data(), quiet.size());
}

void SignalBrowser::addSpectrumFrame(const std::vector<float> &frameDb, double binHz)
{
    peaks_.addFrame(frameDb, binHz);
    if (++framesSinceSearch_ < kFramesPerSearch)
        return;
    framesSinceSearch_ = 0;
    search();
}

SignalBrowser::Channel *SignalBrowser::nearest(double hz)
{
    Channel *best = nullptr;
    for (const auto &channel : channels_) {
        const double distance = std::abs(channel->demodulator->carrier() - hz);
        if (distance < kSameSignalShare * channel->baud
            && (!best || distance < std::abs(best->demodulator->carrier() - hz)))
            best = channel.get();
    }
    return best;
}

// Already followed, or the skirt of a wider signal: a fast station's spectrum shows
// side lobes a symbol rate and a half out, which read as slower signals of their own.
bool SignalBrowser::covered(const PskReading &reading) const
{
    return std::any_of(channels_.begin(), channels_.end(), [&reading](const auto &channel) {
        const double distance = std::abs(channel->demodulator->carrier() - reading.carrierHz);
        return distance < kSameSignalShare * channel->baud
            || (channel->baud > reading.baud && distance < kSideLobeShare * channel->baud);
    });
}

bool SignalBrowser::recentlyRejected(double hz) const
{
    return std::any_of(rejected_.begin(), rejected_.end(),
                       [hz](const Rejected &r) { return std::abs(r.hz - hz) < kRejectedHz; });
}

void SignalBrowser::search()
{
    const long long probeAgain = (long long)(kProbeAgainSeconds * kSampleRate);
    std::erase_if(rejected_, [this](const Rejected &r) { return samples_ - r.at > (long long)(kRejectedSeconds * kSampleRate); });
    const std::vector<float> audio = recent_.last(PskProbe::kSamples);
    PskReading reading;
    for (const Peak &peak : peaks_.peaks()) {
        if (Channel *channel = nearest(peak.hz)) {
            channel->seenAt = samples_;
            // Young, or seen but not read: perhaps another mode or speed than it was
            // taken for (a QPSK station's preamble looks like BPSK).
            const bool young = samples_ - channel->foundAt < (long long)(kSettleSeconds * kSampleRate);
            if ((young || samples_ - channel->readAt > probeAgain) && samples_ - channel->probedAt > probeAgain) {
                channel->probedAt = samples_;
                if (probe_.read(audio.data(), audio.size(), channel->demodulator->carrier(), reading)
                    && (reading.baud != channel->baud || reading.quadrature != channel->quadrature)) {
                    tune(*channel, reading);
                    channel->text.clear();
                    if (channel->confirmed && sinks_.found)
                        sinks_.found(describe(*channel));
                    replay(*channel);
                }
            }
            continue;
        }
        if (recentlyRejected(peak.hz))
            continue;
        if (!probe_.read(audio.data(), audio.size(), peak.hz, reading) || covered(reading)) {
            rejected_.push_back({peak.hz, samples_});
            continue;
        }
        auto channel = std::make_unique<Channel>();
        channel->id = nextId_++;
        channel->seenAt = channel->probedAt = channel->foundAt = samples_;
        Channel &added = *channel;
        channels_.push_back(std::move(channel));
        tune(added, reading);
        replay(added);
    }

    const long long forget = (long long)(kForgetSeconds * kSampleRate);
    for (auto it = channels_.begin(); it != channels_.end();) {
        Channel &channel = **it;
        // Two channels that followed one signal to the same place: the younger goes.
        const bool twin = std::any_of(channels_.begin(), it, [&channel](const auto &older) {
            return std::abs(older->demodulator->carrier() - channel.demodulator->carrier()) < 0.5 * channel.baud;
        });
        if (twin || samples_ - std::max(channel.seenAt, channel.readAt) > forget) {
            if (channel.confirmed && sinks_.gone)
                sinks_.gone(describe(channel));
            it = channels_.erase(it);
        } else {
            ++it;
        }
    }
}

// A fresh decoder for what the probe read.
void SignalBrowser::tune(Channel &channel, const PskReading &reading)
{
    channel.baud = reading.baud;
    channel.quadrature = reading.quadrature;
    channel.demodulator = makePskDemodulator(reading.quadrature);
    channel.demodulator->setSpeed(reading.baud);
    channel.demodulator->setFilter(kChannelFilter);
    // The probe has found the carrier within a fraction of a hertz, and the receiver's own
    // correction follows a quarter symbol rate either way. Its AFC would search further
    // and, on a crowded band, pull the channel onto a neighbour or a preamble's side line.
    channel.demodulator->setAfc(false);
    channel.demodulator->setCarrier(reading.carrierHz);
    channel.lineEnds.reset();
    Channel *self = &channel;
    channel.demodulator->setCharSink([this, self](unsigned char byte) {
        self->lineEnds.push(byte, [this, self](unsigned char c) {
            noteReading(*self);
            if (c == 8) {
                if (!self->text.empty())
                    self->text.pop_back();
            } else {
                self->text.push_back(char(c));
                if (self->text.size() > kKeptText)
                    self->text.erase(0, self->text.size() - kKeptText);
            }
            if (sinks_.character)
                sinks_.character(describe(*self, false), c);
        });
    });
}

// The recent audio read again, so that the station's first words are not lost to the
// search.
void SignalBrowser::replay(Channel &channel)
{
    const std::vector<float> again = recent_.last(recent_.size());
    channel.demodulator->process(again.data(), again.size());
    noteReading(channel);
}

BrowsedSignal SignalBrowser::describe(const Channel &channel, bool withText) const
{
    BrowsedSignal s;
    s.id = channel.id;
    s.carrierHz = channel.demodulator ? channel.demodulator->carrier() : 0.0;
    s.baud = channel.baud;
    s.quadrature = channel.quadrature;
    s.snrDb = channel.demodulator ? channel.demodulator->signalToNoiseDb() : 0.0;
    if (withText)
        s.text = channel.text;
    return s;
}

std::vector<BrowsedSignal> SignalBrowser::followed() const
{
    std::vector<BrowsedSignal> all;
    for (const auto &channel : channels_)
        if (channel->confirmed)
            all.push_back(describe(*channel));
    std::sort(all.begin(), all.end(), [](const BrowsedSignal &a, const BrowsedSignal &b) { return a.carrierHz < b.carrierHz; });
    return all;
}

} // namespace digimode
