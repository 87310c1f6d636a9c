#include "ToneOffsetCheck.h"

#include "ToneDecision.h"

namespace digimode::mfsk {

namespace {
// How much more of the code another reading must explain to move the tuning: a reading a
// tone off still explains about four in five code bits, the right one nine in ten.
constexpr double kMoveMargin = 0.1;
// How much more another reading must explain for the receiver's own to be silenced: the
// agreements start level, and while they part, the right reading's may trail by chance;
// a wider margin lets the first characters read off the tones through before the move.
constexpr double kShowMargin = 0.02;

int offsetOf(std::size_t reading)
{
    const int i = int(reading) - ToneOffsetCheck::kReach;
    return i < 0 ? i : i + 1;
}
} // namespace

void ToneOffsetCheck::configure(const MfskMode &mode)
{
    mode_ = mode;
    readings_ = std::vector<MfskDecoder>(std::size_t(2 * kReach));
    for (auto &decoder : readings_)
        decoder.configure(mode);
    bits_.assign(std::size_t(mode.bitsPerSymbol), 0.0f);
}

void ToneOffsetCheck::reset()
{
    for (auto &decoder : readings_)
        decoder.reset();
}

void ToneOffsetCheck::push(const double *energy, double gain, float clarity)
{
    const auto ignore = [](unsigned char) {};
    for (std::size_t i = 0; i < readings_.size(); ++i) {
        softBits(mode_, energy + kReach + offsetOf(i), 2, gain, bits_.data());
        readings_[i].push(bits_.data(), clarity, ignore);
    }
}

int ToneOffsetCheck::best() const
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < readings_.size(); ++i)
        if (readings_[i].agreement() > readings_[best].agreement())
            best = i;
    return int(best);
}

int ToneOffsetCheck::move(double ownAgreement) const
{
    const auto i = std::size_t(best());
    return readings_[i].agreement() >= ownAgreement + kMoveMargin ? offsetOf(i) : 0;
}

bool ToneOffsetCheck::outdone(double ownAgreement) const
{
    return readings_[std::size_t(best())].agreement() > ownAgreement + kShowMargin;
}

} // namespace digimode::mfsk
