// Coarse frequency search for the PSK modes: raising the baseband signal to the power
// of the constellation (2 for BPSK, 4 for QPSK) strips the keying and leaves a line at
// that multiple of the frequency error, which an FFT finds even in heavy noise.
#pragma once

#include "DspHandle.h"

#include <complex>
#include <vector>

namespace digimode {

class CoarseAfc {
public:
    CoarseAfc(int power, double sampleRate);

    // Samples a block of the search; it needs two blocks to show a line in one place.
    static constexpr int blockSize() { return kSize; }
    // Searches offsets (signal minus mixer) between lowHz and highHz.
    void setRange(double lowHz, double highHz)
    {
        low_ = lowHz;
        high_ = highHz;
    }
    // Feeds one baseband sample; returns true with the frequency error in Hz (signal
    // minus mixer) when a block is complete and its spectrum shows a clear line.
    bool push(std::complex<float> z, double &offsetHz);
    // The averaged spectrum where a line at this offset would stand.
    double powerAt(double offsetHz) const;
    // Forgets the averaged spectra (call after retuning), and skips the next samples
    // that were still mixed at the old frequency.
    void restart(int skip = 0);

private:
    int binOf(double offsetHz) const;

    static constexpr int kSize = 256;
    static constexpr int kHop = kSize / 2;
    const int power_;
    const double sampleRate_;
    double low_ = -50.0;
    double high_ = 50.0;
    std::vector<float> window_;
    std::vector<float> average_;
    int averaged_ = 0;
    std::vector<std::complex<float>> history_;   // the last block's samples, a ring
    long written_ = 0;
    int skip_ = 0;
    static constexpr int kNoCandidate = 1 << 20;
    // The peak bins of the last two blocks, awaiting confirmation.
    int candidate_ = kNoCandidate;
    int earlier_ = kNoCandidate;
    dsp::FftwBuffer<std::complex<float>> in_;
    dsp::FftwBuffer<std::complex<float>> out_;
    dsp::FftwPlan plan_;
};

} // namespace digimode
