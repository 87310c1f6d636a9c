// From one symbol's tone energies to its soft bits, shared by the receiver's own reading
// and the readings a whole tone beside it.
#pragma once

#include "MfskMode.h"

#include <algorithm>
#include <cmath>

namespace digimode::mfsk {

// energy: the tones' energies from the lowest up, stride points apart; scale: from a
// difference of tone amplitudes to a soft bit (-1 sure zero .. +1 sure one). For each bit,
// the strongest tone that says one against the strongest that says zero: the max-log
// likelihood of incoherent detection in white noise.
inline void softBits(const MfskMode &mode, const double *energy, int stride, double scale, float *bits)
{
    for (int j = 0; j < mode.bitsPerSymbol; ++j) {
        const int mask = 1 << (mode.bitsPerSymbol - 1 - j);
        double one = 0.0, zero = 0.0;
        for (int t = 0; t < mode.tones; ++t) {
            const double a = std::sqrt(energy[t * stride]);
            double &side = (bitsOfTone(t) & mask) ? one : zero;
            side = std::max(side, a);
        }
        bits[j] = float(std::clamp(scale * (one - zero), -1.0, 1.0));
    }
}

} // namespace digimode::mfsk
