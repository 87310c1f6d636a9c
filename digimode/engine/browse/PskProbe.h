// Tells what a spectral peak is: whether a PSK signal sits there, at which speed, BPSK or
// QPSK, and its carrier to a fraction of a hertz, from a stretch of the audio around it.
#pragma once

#include "DspHandle.h"

#include <complex>
#include <cstddef>
#include <vector>

namespace digimode {

struct PskReading {
    double carrierHz = 0.0;
    double baud = 0.0;
    bool quadrature = false;
};

class PskProbe {
public:
    PskProbe();

    // The speeds it tells apart: the PSK31 family up to 125 baud.
    static constexpr double kSpeeds[] = {31.25, 62.5, 125.0};
    // Audio it wants (at the engine's rate): three seconds, 93 symbols at the slowest speed.
    static constexpr std::size_t kSamples = 32768;
    // How far from nearHz the carrier may be found: this, or 0.6 symbol rates if more.
    static constexpr double kReachHz = 10.0;

    // Looks at the signal near nearHz in the last kSamples of audio (fewer are read as
    // they are). True, with the reading, only when a PSK signal is clearly there.
    bool read(const float *audio, std::size_t count, double nearHz, PskReading &reading);

    // The measures behind a reading, for the tests: how far the lines stand out.
    struct Lines {
        double envelope[3] = {};   // symbol-rate line of |z|^2, per speed in kSpeeds,
        double depth[3] = {};      // and its swing over the mean of |z|^2
        double square = 0.0;       // line of z^2 at twice the carrier offset (BPSK), at the
        double fourth = 0.0;       // speed found; of z^4 at four times it (QPSK and BPSK)
    };
    const Lines &lines() const { return lines_; }

private:
    void toBaseband(const float *audio, std::size_t count, double nearHz);
    void keepBand(double halfWidthHz);
    double envelopeLine(double baud, double &depth);
    double powerLine(int power, double reachHz, double &offsetHz);

    static constexpr int kDecimation = 8;
    static constexpr int kSize = 4096;
    std::size_t length_ = 0;   // baseband samples in use
    double keptHz_ = 0.0;      // half the band keepBand kept
    std::vector<std::complex<float>> baseband_;   // the decimated signal, transformed
    dsp::FftwBuffer<std::complex<float>> work_;
    dsp::FftwBuffer<std::complex<float>> spectrum_;
    dsp::FftwPlan forward_;
    dsp::FftwPlan inverse_;
    std::vector<std::complex<float>> mixed_;
    std::vector<std::complex<float>> narrow_;
    std::vector<float> window_;   // over the baseband samples in use
    std::vector<float> lowPass_;
    Lines lines_;
};

} // namespace digimode
