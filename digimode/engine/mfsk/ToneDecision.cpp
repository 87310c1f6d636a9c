#include "ToneDecision.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace digimode::mfsk {

namespace {
// Log-likelihoods beyond this many nats count as certain for the Viterbi decoder.
constexpr double kCertainNats = 6.0;

// ln I0(x), the log of the modified Bessel function, by the polynomial approximations of
// Abramowitz and Stegun (9.8.1, 9.8.2), good to a few parts in ten million.
double logBesselI0(double x)
{
    if (x < 3.75) {
        const double t = (x / 3.75) * (x / 3.75);
        return std::log(1.0 + t * (3.5156229 + t * (3.0899424 + t * (1.2067492
                                                                     + t * (0.2659732 + t * (0.0360768 + t * 0.0045813))))));
    }
    const double t = 3.75 / x;
    const double p = 0.39894228 + t * (0.01328592 + t * (0.00225319 + t * (-0.00157565 + t * (0.00916281
                     + t * (-0.02057706 + t * (0.02635537 + t * (-0.01647633 + t * 0.00392377)))))));
    return x - 0.5 * std::log(x) + std::log(p);
}

// ln(e^a + e^b) without overflow.
double logSum(double a, double b)
{
    const double high = std::max(a, b), low = std::min(a, b);
    return high + std::log1p(std::exp(low - high));
}
} // namespace

void softBits(const MfskMode &mode, const double *energy, int stride, double gain, float *bits)
{
    // A tone of amplitude a in white noise is the one sent with a likelihood in
    // proportion to I0(gain a); a bit's log-likelihood ratio sums that over the tones that
    // say one against those that say zero. (The strongest tone of each side alone costs
    // some tenths of a decibel near the decoding limit.)
    std::array<double, 32> tone{};
    for (int t = 0; t < mode.tones; ++t)
        tone[std::size_t(t)] = logBesselI0(gain * std::sqrt(std::max(energy[t * stride], 0.0)));
    for (int j = 0; j < mode.bitsPerSymbol; ++j) {
        const int mask = 1 << (mode.bitsPerSymbol - 1 - j);
        double one = -INFINITY, zero = -INFINITY;
        for (int t = 0; t < mode.tones; ++t) {
            double &side = (bitsOfTone(t) & mask) ? one : zero;
            side = logSum(side, tone[std::size_t(t)]);
        }
        const double llr = std::isfinite(one - zero) ? one - zero : 0.0;
        bits[j] = float(std::clamp(llr / kCertainNats, -1.0, 1.0));
    }
}

} // namespace digimode::mfsk
