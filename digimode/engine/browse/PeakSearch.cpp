#include "PeakSearch.h"

#include <algorithm>
#include <cmath>

namespace digimode {
namespace {

// The mean of the last second of frames (16 a second): long enough for a weak signal to
// stand out of the noise's ripple, short enough to see a new one soon, and a station
// that stopped is gone from it a second later, however loud it was.
constexpr std::size_t kFramesAveraged = 16;
// The power is summed over +-16 Hz, the body of a PSK31 signal (its idle is two lines
// 31 Hz apart), and a peak must be the highest within +-27 Hz, so stations 60 Hz apart
// are two peaks.
constexpr double kBodyHz = 16.0;
constexpr double kApartHz = 27.0;
// Twice the noise in the same width: the noise's own ripple after a second's averaging
// stays within a few tenths of it. (A PSK31 signal at -10 dB S/N in 2500 Hz stands about
// 9 dB above the noise in its width.)
constexpr double kAboveNoise = 2.0;
// Signals fill much of a busy band; the noise is read where they are not, at the
// quietest quarter of the bins.
constexpr double kNoiseQuantile = 0.25;
constexpr double kDynamicRangeDb = 50.0;

} // namespace

void PeakSearch::reset()
{
    frames_.clear();
    next_ = 0;
}

void PeakSearch::addFrame(const std::vector<float> &frameDb, double binHz)
{
    if (binHz != binHz_ || (!frames_.empty() && frames_.front().size() != frameDb.size()))
        reset();
    binHz_ = binHz;
    std::vector<double> power(frameDb.size());
    for (std::size_t k = 0; k < frameDb.size(); ++k)
        power[k] = std::pow(10.0, frameDb[k] / 10.0);
    if (frames_.size() < kFramesAveraged) {
        frames_.push_back(std::move(power));
    } else {
        frames_[next_] = std::move(power);
        next_ = (next_ + 1) % kFramesAveraged;
    }
}

std::vector<Peak> PeakSearch::peaks() const
{
    std::vector<Peak> found;
    if (frames_.empty())
        return found;
    std::vector<double> average(frames_.front().size(), 0.0);
    for (const auto &frame : frames_)
        for (std::size_t k = 0; k < frame.size(); ++k)
            average[k] += frame[k] / double(frames_.size());
    const int last = int(average.size()) - 1;
    const int lo = std::clamp(int(std::ceil(kLowHz / binHz_)), 0, last);
    const int hi = std::clamp(int(std::floor(kHighHz / binHz_)), lo, last);
    const int body = std::max(1, int(std::lround(kBodyHz / binHz_)));
    const int apart = std::max(body, int(std::lround(kApartHz / binHz_)));
    if (hi - lo < 4 * apart)
        return found;

    std::vector<double> sorted(average.begin() + lo, average.begin() + hi + 1);
    auto quantile = sorted.begin() + std::ptrdiff_t(kNoiseQuantile * double(sorted.size()));
    std::nth_element(sorted.begin(), quantile, sorted.end());
    // A sound card's own spurs and the images of its rate conversion stand 60 dB and more
    // below the loudest signal: nothing that far down is taken for a station.
    const double loudest = *std::max_element(average.begin() + lo, average.begin() + hi + 1);
    const double noise = std::max(*quantile, loudest * std::pow(10.0, -kDynamicRangeDb / 10.0));
    if (!(noise > 0.0))
        return found;

    std::vector<double> summed(average.size(), 0.0);
    for (int k = lo + body; k <= hi - body; ++k)
        for (int j = k - body; j <= k + body; ++j)
            summed[std::size_t(k)] += average[std::size_t(j)];
    const double threshold = kAboveNoise * noise * (2 * body + 1);
    for (int k = lo + body; k <= hi - body; ++k) {
        const double here = summed[std::size_t(k)];
        if (here <= threshold)
            continue;
        bool highest = true;
        for (int j = std::max(lo + body, k - apart); j <= std::min(hi - body, k + apart) && highest; ++j)
            highest = summed[std::size_t(j)] < here || (summed[std::size_t(j)] == here && j >= k);
        if (!highest)
            continue;
        // The centre of the power above the noise, finer than a bin.
        double weight = 0.0, moment = 0.0;
        for (int j = k - body; j <= k + body; ++j) {
            const double w = std::max(average[std::size_t(j)] - noise, 0.0);
            weight += w;
            moment += w * j;
        }
        found.push_back({(weight > 0.0 ? moment / weight : k) * binHz_,
                         10.0 * std::log10(here / (noise * (2 * body + 1)))});
    }
    std::sort(found.begin(), found.end(), [](const Peak &a, const Peak &b) { return a.aboveNoiseDb > b.aboveNoiseDb; });
    return found;
}

} // namespace digimode
