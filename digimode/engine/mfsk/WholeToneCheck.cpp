#include "WholeToneCheck.h"

#include "ToneDecision.h"

#include <algorithm>

namespace digimode::mfsk {

namespace {
// How much more of the code a neighbour's reading must explain to move the tuning: on noise
// the agreements of the three readings stray by a few hundredths.
constexpr double kMoveMargin = 0.1;
} // namespace

void WholeToneCheck::configure(const MfskMode &mode)
{
    mode_ = mode;
    for (auto &decoder : neighbours_)
        decoder.configure(mode);
    bits_.assign(std::size_t(mode.bitsPerSymbol), 0.0f);
}

void WholeToneCheck::reset()
{
    for (auto &decoder : neighbours_)
        decoder.reset();
}

void WholeToneCheck::push(const double *energy, double scale, float clarity)
{
    const auto ignore = [](unsigned char) {};
    for (std::size_t i = 0; i < neighbours_.size(); ++i) {
        // The lower neighbour reads the set from the tone below it, the upper from the second tone.
        softBits(mode_, energy + 2 * i, scale, bits_.data());
        neighbours_[i].push(bits_.data(), clarity, ignore);
    }
}

int WholeToneCheck::move(double ownAgreement) const
{
    const double lower = neighbours_[0].agreement(), upper = neighbours_[1].agreement();
    if (std::max(lower, upper) < ownAgreement + kMoveMargin)
        return 0;
    return lower > upper ? -1 : 1;
}

bool WholeToneCheck::outdone(double ownAgreement) const
{
    return std::max(neighbours_[0].agreement(), neighbours_[1].agreement()) > ownAgreement;
}

} // namespace digimode::mfsk
