// From one symbol's tone energies to its soft bits, shared by the receiver's own reading
// and the readings beside it.
#pragma once

#include "MfskMode.h"

namespace digimode::mfsk {

// energy: the tones' energies from the lowest up, stride points apart; gain: twice the
// signal's tone amplitude over the noise energy per point, which turns an amplitude into
// the argument of the likelihood. bits: -1 sure zero .. +1 sure one.
void softBits(const MfskMode &mode, const double *energy, int stride, double gain, float *bits);

} // namespace digimode::mfsk
