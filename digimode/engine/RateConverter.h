// Converts audio at any sample rate to the engine's 11025 Hz (liquid's multi-stage
// resampler), for WAV files and for sound cards that will not deliver 11025 Hz.
#pragma once

#include "DspHandle.h"

#include <cstddef>
#include <vector>

namespace digimode {

class RateConverter {
public:
    explicit RateConverter(double inputRate);

    double inputRate() const { return inputRate_; }
    // Appends the converted samples to out.
    void convert(const float *samples, std::size_t count, std::vector<float> &out);

private:
    double inputRate_;
    dsp::RealResampler resampler_;   // null when the rate is already right
    dsp::RealFirFilter antiAlias_;   // null unless the input can hold what would fold
    std::vector<float> input_;
};

} // namespace digimode
