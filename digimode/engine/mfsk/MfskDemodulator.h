// MFSK8, MFSK16 and MFSK32: incoherent multi-tone FSK with a K=7 rate 1/2 code, IZ8BLY's
// diagonal interleaver and the MFSK varicode. The tones are found by one transform per
// symbol, taken at the symbol timing that the tones themselves reveal. Finding the timing
// and the tone set takes a few seconds of signal; the receiver keeps what it heard
// meanwhile and reads it again once both are known, so a transmission is read from its
// first character wherever on its trace the operator clicked.
#pragma once

#include "Demodulator.h"
#include "DspHandle.h"
#include "MfskDecoder.h"
#include "MfskMode.h"
#include "SymbolSync.h"
#include "ToneSetAfc.h"
#include "ToneOffsetCheck.h"

#include <complex>
#include <cstdint>
#include <optional>
#include <vector>

namespace digimode {

class MfskDemodulator : public Demodulator {
public:
    explicit MfskDemodulator(Sideband sideband);

    void setCarrier(double hz) override;
    double carrier() const override { return carrier_ + afcHz_; }
    void setSpeed(double baud) override;
    double speed() const override { return mode_.baud; }
    void setAfc(bool on) override;
    void setFilter(int index) override;
    void process(const float *samples, std::size_t count) override;
    double signalToNoiseDb() const override;
    double clockErrorPpm() const override { return sync_.clockErrorPpm(); }
    void reset() override;

private:
    void configure();
    void designBandPass();
    void retune();
    void processResampled(std::complex<float> baseband);
    bool analyse(std::complex<float> baseband, std::int64_t index);
    void transform(const std::vector<std::complex<float>> &ring);
    double power(int bin) const { return std::norm(spectrum_[std::size_t(((bin % fftSize_) + fftSize_) % fftSize_)]); }
    double measureTones();
    // A decided symbol: the gain from tone amplitude to likelihood (see softBits), and how
    // far its strongest tone stands above the noise (nothing while the timing is unknown).
    struct Reading {
        double gain;
        float clarity;
    };
    Reading decideSymbol();
    void decode(const double *energy, Reading reading);
    void followAcquisition();
    void replay();
    // The symbols kept for reading again, as read at the present tuning and timing.
    struct Kept {
        std::vector<double> energies; // toneEnergy_ of each symbol in turn
        std::vector<Reading> readings;
        std::size_t start = 0; // the first symbol of the signal
    };
    Kept readKept();
    double keptFraction(const Kept &kept) const;
    std::size_t signalStart(const std::vector<float> &clarity) const;
    void measureSignal();
    double detectionNoise() const;
    double detectionAmplitude() const;
    void followTones();
    void moveTuning(double basebandHz);

    Sideband sideband_;
    mfsk::MfskMode mode_{};
    double carrier_ = 1500.0;
    double afcHz_ = 0.0;
    bool tracking_ = true; // the AFC is on
    int filter_ = 0;

    dsp::Oscillator mixer_; // to the operator's carrier
    dsp::Oscillator shift_; // on by what the AFC found
    dsp::ComplexResampler resampler_;
    dsp::FirFilter bandPass_;
    std::vector<std::complex<float>> resampled_;

    // The baseband at the operator's carrier, for reading again: the last symbols heard,
    // by the count of samples since the reset.
    std::vector<std::complex<float>> history_;
    std::int64_t samples_ = 0;
    std::int64_t replayFrom_ = 0; // nothing before it is read again
    bool acquired_ = false;       // timing and tone set known: symbols go to the decoder
    int unlockedSymbols_ = 0;

    // The last symbol's samples, band-passed for the tones and raw for the noise beside.
    std::vector<std::complex<float>> filtered_;
    std::vector<std::complex<float>> raw_;
    std::size_t write_ = 0;
    int hop_ = 4;
    int fftSize_ = 128; // twice the symbol: half-bin points between the tones
    std::vector<float> window_;
    double windowEnergy_ = 1.0;
    std::vector<std::complex<float>> fftIn_;
    std::vector<std::complex<float>> spectrum_;
    dsp::FftPlan plan_;
    // At the transform's points from the check's reach below the lowest tone to as far
    // above the highest.
    std::vector<double> toneEnergy_;

    mfsk::SymbolSync sync_;
    mfsk::ToneSetAfc afc_;
    int loudest_ = 0; // tone of the last decided symbol
    mfsk::MfskDecoder decoder_;
    mfsk::ToneOffsetCheck toneCheck_;
    std::vector<float> softBits_;

    // Averages over symbols of signal and noise per point (S/N).
    double signal_ = 0.0;
    double noise_ = 0.0;
    int measured_ = 0;
};

} // namespace digimode
