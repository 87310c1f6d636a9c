#include "RateConverter.h"

#include "Demodulator.h"
#include "Resamplers.h"

#include <complex>
#include <liquid/liquid.h>

#include <cmath>
#include <vector>

namespace digimode {
namespace {

// liquid's multi-stage resampler leaves a wide transition band below the engine's Nyquist
// frequency: from 44.1 kHz a tone at 8 kHz came through at 3 kHz only 36 dB down. A
// low-pass at the input rate first passes the band up to 4.4 kHz and stops from 7 kHz, so
// nothing folds into the band below 4 kHz where signals are decoded.
constexpr double kPassHz = 4400.0;
constexpr double kStopHz = 7000.0;
constexpr double kStopDb = 60.0;

firfilt_rrrf antiAliasFilter(double inputRate)
{
    const double transition = (kStopHz - kPassHz) / inputRate;
    const unsigned taps = unsigned(std::ceil((kStopDb - 8.0) / (14.36 * transition))) | 1u;
    std::vector<float> h(taps);
    liquid_firdes_kaiser(taps, float(0.5 * (kPassHz + kStopHz) / inputRate), float(kStopDb), 0.0f, h.data());
    float sum = 0.0f;
    for (float t : h)
        sum += t;
    for (float &t : h)
        t /= sum;
    return firfilt_rrrf_create(h.data(), taps);
}

} // namespace

RateConverter::RateConverter(double inputRate)
    : inputRate_(inputRate)
{
    if (std::abs(inputRate - kSampleRate) <= 1e-6)
        return;
    resampler_ = dsp::newRealResampler(float(kSampleRate / inputRate), 60.0f);
    // Below twice the stop band's edge nothing the input can hold folds below 4 kHz.
    if (inputRate > 2.0 * kStopHz)
        antiAlias_ = antiAliasFilter(inputRate);
}

void RateConverter::convert(const float *samples, std::size_t count, std::vector<float> &out)
{
    if (!resampler_) {
        out.insert(out.end(), samples, samples + count);
        return;
    }
    input_.assign(samples, samples + count);
    if (antiAlias_)
        firfilt_rrrf_execute_block(antiAlias_, input_.data(), unsigned(count), input_.data());
    const std::size_t start = out.size();
    out.resize(start + msresamp_rrrf_get_num_output(resampler_, unsigned(count)) + 8);
    unsigned produced = 0;
    msresamp_rrrf_execute(resampler_, input_.data(), unsigned(count), out.data() + start, &produced);
    out.resize(start + produced);
}

} // namespace digimode
