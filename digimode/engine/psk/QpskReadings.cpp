#include "QpskReadings.h"

#include <algorithm>
#include <optional>

namespace digimode {
namespace {

// Near the decoding threshold (about -12 dB in 2500 Hz at 31.25 baud) the wrong reading
// pays some 16 more a symbol than the right one, give or take 30: this much evidence
// comes in 30 to 40 symbols, about the decoder's delay, so no more than the first text
// bits come from the wrong reading; at that S/N the right one did not gather it once in
// a day's worth of symbols. The idle before a text costs both alike and cannot tip it.
constexpr std::int64_t kEvidenceToChange = 500;

} // namespace

void QpskReadings::push(std::complex<float> step, bool signalPresent, const BitSink &sink)
{
    std::array<std::optional<bool>, 2> bits;
    decoders_[0].push(pairCosts(step), [&](bool b) { bits[0] = b; });
    decoders_[1].push(pairCosts(std::conj(step)), [&](bool b) { bits[1] = b; });

    if (signalPresent) {
        const int other = 1 - reading_;
        evidence_ = std::max<std::int64_t>(0, evidence_ + std::int64_t(decoders_[std::size_t(reading_)].lastCost())
                                                  - std::int64_t(decoders_[std::size_t(other)].lastCost()));
        if (evidence_ > kEvidenceToChange) {
            reading_ = other;
            evidence_ = 0;
        }
    }

    if (bits[std::size_t(reading_)])
        sink(*bits[std::size_t(reading_)]);
}

void QpskReadings::reset()
{
    for (auto &d : decoders_)
        d.reset();
    evidence_ = 0;
    reading_ = 0;
}

} // namespace digimode
