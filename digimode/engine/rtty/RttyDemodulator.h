// RTTY receiver: 170 Hz shift FSK, 1 start bit, 5 data bits, 1 to 2 stop bits, ITA2.
// The operator clicks anywhere on the signal's trace, mark and space included: the tone
// pair around the click is found first, and what was heard meanwhile is kept and framed
// once the pair is known, so a transmission is read from its first character.
#pragma once

#include "Baudot.h"
#include "Demodulator.h"
#include "DspHandle.h"
#include "FskDiscriminator.h"
#include "StartStopFramer.h"
#include "ToneSpectrum.h"

#include <array>
#include <complex>
#include <deque>
#include <optional>
#include <vector>

namespace digimode {

class RttyDemodulator : public Demodulator {
public:
    explicit RttyDemodulator(Sideband sideband);

    void setCarrier(double hz) override;
    double carrier() const override { return carrier_ + afcOffset_; }
    void setSpeed(double baud) override;
    double speed() const override { return baud_; }
    void setAfc(bool on) override { afc_ = on; }
    void setFilter(int index) override;
    void process(const float *samples, std::size_t count) override;
    double signalToNoiseDb() const override;
    double clockErrorPpm() const override { return framer_.clockErrorPpm(); }
    void reset() override;
    // Decided at each spectrum frame by the shared rule on the spectrum's S/N.
    bool squelchOpen() const override { return open_; }

private:
    void configure();
    void designBandPass();
    std::size_t warmUpSamples() const;
    void processDecimated(std::complex<float> y);
    void read(std::complex<float> y, long at);
    void followTones();
    double closeInHz() const;
    void search(std::optional<double> centre);
    void acquire(double offset);
    void replay();
    void decideSquelch();
    void applyVerdict(bool open, long at);
    void onCharacter(unsigned char c, long at);
    void notePresence(double presence);
    bool characterHeard() const;
    void clearPresence();

    Sideband sideband_;
    double carrier_ = 1500.0;
    double afcOffset_ = 0.0;
    double baud_ = 45.45;
    bool afc_ = true;
    int filter_ = 0;

    dsp::Oscillator mixer_;     // audio carrier to zero
    dsp::FirDecimator decimator_;
    std::array<std::complex<float>, 8> pending_{};
    std::size_t pendingCount_ = 0;
    dsp::Oscillator afcMixer_;  // the AFC's correction, at the decimated rate
    dsp::FirFilter bandPass_;
    std::size_t bandPassTaps_ = 0;
    std::size_t warmUp_ = 0;
    // The keyed tone's presence over the last character's length, a ring and its sum.
    std::vector<float> presence_;
    std::size_t presenceSlot_ = 0;
    double presenceSum_ = 0.0;

    rtty::ToneSpectrum spectrum_;
    rtty::FskDiscriminator discriminator_;
    rtty::StartStopFramer framer_;
    baudot::Decoder decoder_;

    // Acquisition. The decimated baseband at the operator's carrier (before the AFC's
    // correction), by decimated sample index; nothing before replayFrom_ is framed again.
    std::vector<std::complex<float>> history_;
    long now_ = 0; // index of the newest decimated sample
    long replayFrom_ = 0;
    bool acquired_ = false;         // the tone pair is placed: characters are framed
    std::optional<double> sighted_; // the pair's centre in the last spectrum, to be confirmed
    int openWhileSearching_ = 0;    // spectrum frames with the squelch open and no pair placed
    int shutFrames_ = 0;            // spectrum frames in a row with the squelch shut

    // The squelch. The spectrum's S/N rises over a few frames after a signal starts:
    // characters decoded while it is shut wait to see whether it opens. Its verdicts are
    // kept for the history, so a character framed again meets the verdicts it would have
    // met when it was heard.
    bool open_ = false; // the newest verdict
    bool gate_ = false; // the verdict in force where the framing is
    struct Verdict {
        long at;
        bool open;
    };
    std::deque<Verdict> verdicts_;
    struct Held {
        unsigned char c;
        long at; // decimated sample it was decoded at
    };
    std::deque<Held> held_;
};

} // namespace digimode
