#include "CoarseAfc.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace digimode {
namespace {

// A line this far above the mean bin counts as a signal when the next blocks show it in
// the same place: noise alone rarely tops ~7x in 256 bins once blocks are averaged (the
// fourth power spreads noise wider), and a preamble's side lines (its reversals at the
// symbol rate) seldom win every time.
float lineRatio(int power) { return power > 2 ? 16.0f : 9.0f; }
constexpr float kAveraging = 0.5f;

} // namespace

CoarseAfc::CoarseAfc(int power, double sampleRate)
    : power_(power)
    , sampleRate_(sampleRate)
    , window_(kSize)
    , average_(kSize, 0.0f)
    , history_(kSize)
{
    for (int i = 0; i < kSize; ++i)
        window_[std::size_t(i)] = float(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / kSize));
    in_ = dsp::fftwBuffer<std::complex<float>>(kSize);
    out_ = dsp::fftwBuffer<std::complex<float>>(kSize);
    plan_ = fftwf_plan_dft_1d(kSize, reinterpret_cast<fftwf_complex *>(in_.get()),
                              reinterpret_cast<fftwf_complex *>(out_.get()), FFTW_FORWARD, FFTW_ESTIMATE);
}

int CoarseAfc::binOf(double offsetHz) const
{
    constexpr int kEdge = kSize / 2 - 2;
    return std::clamp(int(std::lround(power_ * offsetHz * kSize / sampleRate_)), -kEdge, kEdge);
}

double CoarseAfc::powerAt(double offsetHz) const
{
    return average_[std::size_t((binOf(offsetHz) + kSize) % kSize)];
}

void CoarseAfc::restart(int skip)
{
    skip_ = skip;
    std::fill(average_.begin(), average_.end(), 0.0f);
    averaged_ = 0;
    written_ = 0;
    candidate_ = kNoCandidate;
    earlier_ = kNoCandidate;
}

bool CoarseAfc::push(std::complex<float> z, double &offsetHz)
{
    if (skip_ > 0) {
        --skip_;
        return false;
    }
    // z^M / |z|^(M-1): the keying goes, the magnitude stays that of z, so single loud
    // noise samples do not dominate the line.
    const float magnitude = std::abs(z);
    std::complex<float> stripped = 0.0f;
    if (magnitude > 1e-20f) {
        const std::complex<float> unit = z / magnitude;
        std::complex<float> p = unit;
        for (int i = 1; i < power_; ++i)
            p *= unit;
        stripped = p * magnitude;
    }
    // Blocks overlap by half: a preamble of a second holds two or three whole blocks
    // rather than one. Its line must show in three blocks in a row, the first and the
    // last of which share no sample: two overlapping blocks share half their noise, and
    // a noise peak in it often wins both.
    history_[std::size_t(written_ % kSize)] = stripped;
    ++written_;
    if (written_ < kSize || written_ % kHop != 0)
        return false;
    for (int i = 0; i < kSize; ++i)
        in_[i] = history_[std::size_t((written_ + i) % kSize)] * window_[std::size_t(i)];

    fftwf_execute(plan_);
    const float weight = averaged_ == 0 ? 1.0f : kAveraging;
    for (int k = 0; k < kSize; ++k)
        average_[std::size_t(k)] += weight * (std::norm(out_[k]) - average_[std::size_t(k)]);
    ++averaged_;

    auto at = [this](int k) { return average_[std::size_t((k + kSize) % kSize)]; };
    const int first = binOf(low_), last = binOf(high_);
    if (first > last)
        return false;
    int best = first;
    for (int k = first; k <= last; ++k)
        if (at(k) > at(best))
            best = k;
    const float peak = at(best);
    const float mean = std::accumulate(average_.begin(), average_.end(), 0.0f) / kSize;
    if (!(mean > 0.0f) || peak < lineRatio(power_) * mean) {
        earlier_ = candidate_;
        candidate_ = kNoCandidate;
        return false;
    }
    const bool confirmed = std::abs(best - candidate_) <= 1 && std::abs(best - earlier_) <= 1;
    earlier_ = candidate_;
    candidate_ = best;
    if (!confirmed)
        return false;

    // Parabolic interpolation between the neighbouring bins.
    const float left = average_[std::size_t((best - 1 + kSize) % kSize)];
    const float right = average_[std::size_t((best + 1 + kSize) % kSize)];
    const float denominator = left - 2.0f * peak + right;
    const double fraction = denominator < 0.0f ? 0.5 * (left - right) / denominator : 0.0;
    offsetHz = (best + fraction) * (sampleRate_ / kSize) / power_;
    return std::isfinite(offsetHz);
}

} // namespace digimode
