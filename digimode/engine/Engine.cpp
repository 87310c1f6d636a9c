/*
 * Joins a receiver, PSK signal browsing, a sound card input and a WAV reader into one engine,
 * found through a process-wide handle table. Audio from either source goes through feed to both
 * decoders; card samples are dropped while a recording plays. A recording runs on a timer and, at
 * its end, both decoders are drained and the card restarts if the engine is active. Receiver
 * characters and spectrum frames come back through sinks and leave as Qt signals; a device error
 * is reported only when its message differs from the last one.
 */
#include "Engine.h"

#include "SignalBrowsing.h"
#include "SignalSpan.h"

#include "SoundCardInput.h"
#include "WaveReader.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

QHash<int, TMMVARI *> &registry()
{
    // The table does not own engines; each engine removes its own entry in its destructor.
    static QHash<int, TMMVARI *> engines;
    return engines;
}

// A clock measurement every 32 spectrum frames, i.e. every two seconds.
constexpr long kFramesPerTiming = 32;
// A recording played in real time goes in 50 ms steps; otherwise in big ones.
constexpr int kWaveStepMs = 50;
constexpr std::size_t kFastWaveChunk = 16384;

} // namespace

// Handles start at 1 and only increase, so the handle of a destroyed engine finds nothing.
int TMMVARI::nextHandle_ = 1;

TMMVARI::TMMVARI(QObject *parent)
    : QObject(parent)
    , handle_(nextHandle_++)
    , soundCard_(std::make_unique<digimode::SoundCardInput>())
    , wave_(std::make_unique<digimode::WaveReader>())
    , browsing_(std::make_unique<SignalBrowsing>())
{
    registry().insert(handle_, this);
    receiver_.setCharSink([this](unsigned char c) {
        // The byte becomes one QChar of the same value, so 128..255 map to the Latin-1 code
        // points.
        const QString text = QString(QChar(char16_t(c)));
        emit OnRxChar(0, text, int(c));
    });
    receiver_.setFrameSink([this] { onFrame(); });
    soundCard_->setSink([this](const float *samples, std::size_t count) {
        // Card samples are dropped while a recording plays, so the two sources never mix.
        if (!isPlayingWaveFile())
            feed(samples, count);
    });
    connect(soundCard_.get(), &digimode::SoundCardInput::failed, this, &TMMVARI::reportError);
    // A card that was missing may have been plugged in: try again (a failure that is
    // the same as before is not reported twice).
    connect(soundCard_.get(), &digimode::SoundCardInput::devicesChanged, this, [this] {
        if (active_ && !soundCard_->isRunning() && !isPlayingWaveFile())
            startSoundCard();
    });
    connect(&waveTimer_, &QTimer::timeout, this, &TMMVARI::playWaveChunk);
}

TMMVARI::~TMMVARI()
{
    registry().remove(handle_);
}

TMMVARI *TMMVARI::fromHandle(int handle)
{
    return registry().value(handle, nullptr);
}

void TMMVARI::setBActive(bool on)
{
    if (on == active_)
        return;
    active_ = on;
    if (!on) {
        soundCard_->stop();
        return;
    }
    // During a recording the card stays off; playWaveChunk starts it once the recording ends.
    if (!isPlayingWaveFile())
        startSoundCard();
}

void TMMVARI::startSoundCard()
{
    // Only a successful start clears the remembered error, so a failure with the same message is
    // reported again after a working start.
    if (soundCard_->start(soundId_))
        lastError_.clear();
}

void TMMVARI::reportError(const QString &message)
{
    // Once per trouble: a device that keeps failing must not flood the operator.
    if (message == lastError_)
        return;
    lastError_ = message;
    emit OnDeviceError(message);
}

int TMMVARI::wModeMax() const
{
    return int(digimode::modeList().size());
}

QString TMMVARI::ModeNameAt(int i) const
{
    if (i < 0 || i >= wModeMax())
        return {};
    return QString::fromStdString(digimode::modeList()[std::size_t(i)].name);
}

QString TMMVARI::ChannelMode(int ch) const
{
    return ch == 0 ? QString::fromStdString(receiver_.mode()) : QString();
}

void TMMVARI::setChannelMode(int ch, const QString &mode)
{
    if (ch != 0 || mode.toStdString() == receiver_.mode())
        return;
    // The speed is compared before and after the change, and OnSpeed goes out only if the new mode
    // reads back another speed.
    const double before = receiver_.demodulator().speed();
    if (!receiver_.setMode(mode.toStdString()))
        return;
    const double after = receiver_.demodulator().speed();
    if (after != before)
        emit OnSpeed(0, after);
}

double TMMVARI::ChannelSpeed(int ch) const
{
    return ch == 0 ? receiver_.demodulator().speed() : 0.0;
}

void TMMVARI::setChannelSpeed(int ch, double baud)
{
    // NaN, infinite, zero and negative rates never reach the demodulator.
    if (ch != 0 || !std::isfinite(baud) || baud <= 0.0)
        return;
    const double before = receiver_.demodulator().speed();
    receiver_.demodulator().setSpeed(baud);
    const double after = receiver_.demodulator().speed();
    // OnSpeed reports the speed read back from the demodulator, not the one asked for, and only
    // when it changed.
    if (after != before)
        emit OnSpeed(0, after);
}

double TMMVARI::ChannelSpan(int ch) const
{
    return ch == 0 ? digimode::signalSpanHz(receiver_.mode(), receiver_.demodulator().speed()) : 0.0;
}

int TMMVARI::ChannelCarrier(int ch) const
{
    if (ch != 0)
        return 0;
    const double hz = receiver_.demodulator().carrier();
    return std::isfinite(hz) ? int(std::lround(hz)) : 0;
}

void TMMVARI::setChannelCarrier(int ch, int hz)
{
    if (ch != 0)
        return;
    // Example: -50 becomes 0, and 6000 becomes 5512.5, half of the 11025 Hz rate.
    receiver_.demodulator().setCarrier(std::clamp(double(hz), 0.0, digimode::kSampleRate / 2.0));
}

int TMMVARI::ChannelSignalToNoise(int ch) const
{
    if (ch != 0)
        return 0;
    const double db = receiver_.demodulator().signalToNoiseDb();
    return std::isfinite(db) ? int(std::lround(db)) : 0;
}

int TMMVARI::ChannelAfc(int ch) const
{
    return ch == 0 && receiver_.afc() ? 1 : 0;
}

void TMMVARI::setChannelAfc(int ch, int on)
{
    if (ch == 0)
        receiver_.setAfc(on != 0);
}

int TMMVARI::nBPF() const
{
    return receiver_.filter();
}

void TMMVARI::setNBPF(int index)
{
    receiver_.setFilter(index);
}

void TMMVARI::setStrSoundID(const QString &id)
{
    if (id == soundId_)
        return;
    soundId_ = id;
    // A new device gets its first error reported even if the text matches the last one.
    lastError_.clear();
    if (active_ && !isPlayingWaveFile())
        startSoundCard();
}

double TMMVARI::sampleRate() const
{
    return digimode::kSampleRate;
}

void TMMVARI::setSampleRate(double hz)
{
    if (hz != digimode::kSampleRate)
        reportError(QStringLiteral("The decoder engine works at 11025 Hz; %1 Hz cannot be set. The sound system "
                                   "converts the card's own rate.")
                        .arg(hz));
}

bool TMMVARI::openWaveFile(const QString &path, bool realTime)
{
    QString error;
    if (!wave_->open(path, &error)) {
        reportError(error);
        return false;
    }
    // The card is stopped only after the file has opened, so a failed open leaves live input
    // running.
    soundCard_->stop();
    waveRealTime_ = realTime;
    waveTimer_.start(realTime ? kWaveStepMs : 0);
    return true;
}

void TMMVARI::playWaveChunk()
{
    // In real time, 11025 × 50 / 1000 = 551.25, which truncates to 551 samples per tick; otherwise
    // 16384.
    const std::size_t wanted = waveRealTime_ ? std::size_t(digimode::kSampleRate * kWaveStepMs / 1000) : kFastWaveChunk;
    waveBuffer_.clear();
    const bool more = wave_->read(wanted, waveBuffer_);
    // The final read may return a short chunk or none at all; whatever it returns is fed before
    // the end is handled.
    if (!waveBuffer_.empty())
        feed(waveBuffer_.data(), waveBuffer_.size());
    if (more)
        return;
    waveTimer_.stop();
    wave_->close();
    // Both decoders are drained before OnWaveFileEnd, so whatever that emits comes first.
    receiver_.drain();
    browsing_->drain();
    emit OnWaveFileEnd();
    if (active_)
        startSoundCard();
}

void TMMVARI::feed(const float *samples, std::size_t count)
{
    receiver_.process(samples, count);
    browsing_->feed(samples, count);
}

void TMMVARI::onFrame()
{
    const std::vector<float> &frame = receiver_.spectrum().frameDb();
    emit OnDrawFFT(int(frame.size()), QVector<float>(frame.begin(), frame.end()));
    // The counter resets on the 32nd frame, so one OnTiming goes out for every 32 frames.
    if (++framesSinceTiming_ >= kFramesPerTiming) {
        framesSinceTiming_ = 0;
        emit OnTiming(0, int(std::lround(receiver_.clockErrorPpm())), 0);
    }
}

const std::vector<float> &TMMVARI::spectrumDb() const
{
    return receiver_.spectrum().frameDb();
}

double TMMVARI::spectrumBinHz() const
{
    return digimode::Spectrum::binHz();
}

double TMMVARI::inputLevel() const
{
    return receiver_.inputLevel();
}
